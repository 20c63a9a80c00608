// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// rondelix_pixelgen: decodes pictures when the program is built and writes
// their pixels as C++ arrays, so that the program never decodes them while
// it starts.
//
//   rondelix_pixelgen <output.cpp> <resource path>=<file> ...
//   rondelix_pixelgen --cues <output.cpp> <name>=<file> ...
//
// Each picture is written exactly as QImage reads it (format, colour table,
// bytes per line); the bytes past a line's last pixel are zero, so that the
// output depends on nothing but the pictures. A picture with "<name>@2x.png"
// beside its file names that resource as its @2x one, which the program
// then finds without looking through its resources.
//
// With --cues the files (the sound cues) are written byte for byte: the
// player reads them in place, without a lookup in the program's resources
// (which reads every resource tree, and with it pages of pictures that
// nothing draws) and without unpacking them.
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>

#include <cstdio>
#include <cstring>
#include <string>

namespace pixelgen {
namespace {

// An array's bytes, 32 to a line.
class ByteWriter {
public:
    explicit ByteWriter(std::string& out) : out_(out) {}
    ~ByteWriter() { out_ += '\n'; }
    ByteWriter(const ByteWriter&) = delete;
    ByteWriter& operator=(const ByteWriter&) = delete;

    void add(unsigned char byte)
    {
        out_ += std::to_string(byte);
        out_ += ',';
        if (++column_ == 32) {
            out_ += '\n';
            column_ = 0;
        }
    }

private:
    std::string& out_;
    int column_ = 0;
};

void appendBytes(std::string& out, const QImage& image)
{
    const auto used = static_cast<qsizetype>((image.width() * image.depth() + 7) / 8);
    ByteWriter writer(out);
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (qsizetype x = 0; x < image.bytesPerLine(); ++x)
            writer.add(x < used ? line[x] : 0);
    }
}

void appendBytes(std::string& out, const QByteArray& bytes)
{
    ByteWriter writer(out);
    for (const char c : bytes)
        writer.add(static_cast<unsigned char>(c));
}

std::string cString(const QString& text)
{
    std::string out = "\"";
    for (const char c : text.toStdString()) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// "<name>=<file>", split; false when it is not.
bool splitArgument(const char* argument, QString* name, QString* file)
{
    const QString arg = QString::fromLocal8Bit(argument);
    const qsizetype eq = arg.indexOf(QLatin1Char('='));
    if (eq <= 0) {
        std::fprintf(stderr, "rondelix_pixelgen: %s is not <name>=<file>\n", argument);
        return false;
    }
    *name = arg.left(eq);
    *file = arg.mid(eq + 1);
    return true;
}

bool writeOutput(const char* path, const std::string& out)
{
    QFile output(QString::fromLocal8Bit(path));
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        output.write(out.data(), qint64(out.size())) != qint64(out.size()) || !output.flush()) {
        std::fprintf(stderr, "rondelix_pixelgen: cannot write %s\n", path);
        return false;
    }
    return true;
}

// The generated file: the arrays, then the table of them under its name.
std::string Source(const char* header, const std::string& arrays, const char* tableType, const char* table,
                   const std::string& rows, const char* countName, int count)
{
    std::string out = "// Made by rondelix_pixelgen when the program was built: do not edit.\n"
                      "#include \"";
    out += header;
    out += "\"\n\nnamespace rondelix {\nnamespace {\n\n";
    out += arrays;
    out += "\n}  // namespace\n\nconst " + std::string(tableType) + " " + table + "[] = {\n";
    out += rows;
    out += "};\nconst std::size_t " + std::string(countName) + " = " + std::to_string(count) + ";\n\n";
    out += "}  // namespace rondelix\n";
    return out;
}

int writeCues(int count, char* arguments[], const char* output)
{
    std::string arrays;
    std::string rows;
    for (int i = 0; i < count; ++i) {
        QString name, file;
        if (!splitArgument(arguments[i], &name, &file))
            return 2;
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "rondelix_pixelgen: cannot read %s\n", qPrintable(file));
            return 1;
        }
        const QByteArray bytes = in.readAll();
        const std::string n = std::to_string(i);
        arrays += "const unsigned char kBytes" + n + "[] = {\n";
        appendBytes(arrays, bytes);
        arrays += "};\n";
        rows += "    {" + cString(name) + ", kBytes" + n + ", " + std::to_string(bytes.size()) + "},\n";
    }
    const std::string out = Source("embeddedcues.h", arrays, "EmbeddedCueFile", "kEmbeddedCueFiles", rows,
                                   "kEmbeddedCueFileCount", count);
    return writeOutput(output, out) ? 0 : 1;
}

int writePictures(int count, char* arguments[], const char* output)
{
    std::string arrays;
    std::string rows;
    for (int i = 0; i < count; ++i) {
        QString path, file;
        if (!splitArgument(arguments[i], &path, &file))
            return 2;
        const QImage image(file);
        if (image.isNull()) {
            std::fprintf(stderr, "rondelix_pixelgen: cannot read %s\n", qPrintable(file));
            return 1;
        }
        const std::string n = std::to_string(i);
        arrays += "alignas(16) const unsigned char kPixels" + n + "[] = {\n";
        appendBytes(arrays, image);
        arrays += "};\n";
        std::string colours = "nullptr";
        const QList<QRgb> colourTable = image.colorTable();
        if (!colourTable.isEmpty()) {
            arrays += "const unsigned int kColours" + n + "[] = {\n";
            for (const QRgb c : colourTable)
                arrays += std::to_string(c) + "u,\n";
            arrays += "};\n";
            colours = "kColours" + n;
        }
        std::string hiRes = "nullptr";
        const QFileInfo info(file);
        if (info.suffix() == QLatin1String("png") &&
            QFileInfo::exists(info.path() + QLatin1Char('/') + info.completeBaseName() +
                              QLatin1String("@2x.png")) &&
            path.endsWith(QLatin1String(".png")))
            hiRes = cString(path.chopped(4) + QLatin1String("@2x.png"));
        rows += "    {" + cString(path) + ", " + hiRes + ", " + std::to_string(image.width()) + ", " +
                std::to_string(image.height()) + ", " + std::to_string(image.bytesPerLine()) + ", " +
                std::to_string(int(image.format())) + ", kPixels" + n + ", " + colours + ", " +
                std::to_string(colourTable.size()) + "},\n";
    }
    const std::string out = Source("embeddedpictures.h", arrays, "EmbeddedPicture", "kEmbeddedPictures", rows,
                                   "kEmbeddedPictureCount", count);
    return writeOutput(output, out) ? 0 : 1;
}

}  // namespace
}  // namespace pixelgen

int main(int argc, char* argv[])
{
    using namespace pixelgen;
    if (argc >= 3 && std::strcmp(argv[1], "--cues") == 0)
        return writeCues(argc - 3, argv + 3, argv[2]);
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: %s <output.cpp> <resource path>=<file> ...\n"
                     "       %s --cues <output.cpp> <name>=<file> ...\n",
                     argv[0], argv[0]);
        return 2;
    }
    return writePictures(argc - 2, argv + 2, argv[1]);
}
