// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// rondelix_pixelgen: decodes pictures when the program is built and writes
// their pixels as C++ arrays, so that the program never decodes them while
// it starts.
//
//   rondelix_pixelgen <output.cpp> <resource path>=<file> ...
//
// Each picture is written exactly as QImage reads it (format, colour table,
// bytes per line); the bytes past a line's last pixel are zero, so that the
// output depends on nothing but the pictures. A picture with "<name>@2x.png"
// beside its file names that resource as its @2x one, which the program
// then finds without looking through its resources.
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>

#include <cstdio>
#include <string>

namespace pixelgen {
namespace {

void appendBytes(std::string& out, const QImage& image)
{
    const auto used = static_cast<qsizetype>((image.width() * image.depth() + 7) / 8);
    int column = 0;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (qsizetype x = 0; x < image.bytesPerLine(); ++x) {
            out += std::to_string(x < used ? line[x] : 0);
            out += ',';
            if (++column == 32) {
                out += '\n';
                column = 0;
            }
        }
    }
    out += '\n';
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

}  // namespace
}  // namespace pixelgen

int main(int argc, char* argv[])
{
    using namespace pixelgen;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output.cpp> <resource path>=<file> ...\n", argv[0]);
        return 2;
    }
    std::string arrays;
    std::string table;
    for (int i = 2; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        if (eq <= 0) {
            std::fprintf(stderr, "rondelix_pixelgen: %s is not <resource path>=<file>\n", argv[i]);
            return 2;
        }
        const QString path = arg.left(eq);
        const QString file = arg.mid(eq + 1);
        const QImage image(file);
        if (image.isNull()) {
            std::fprintf(stderr, "rondelix_pixelgen: cannot read %s\n", qPrintable(file));
            return 1;
        }
        const std::string n = std::to_string(i - 2);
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
        table += "    {" + cString(path) + ", " + hiRes + ", " + std::to_string(image.width()) + ", " +
                 std::to_string(image.height()) + ", " + std::to_string(image.bytesPerLine()) + ", " +
                 std::to_string(int(image.format())) + ", kPixels" + n + ", " + colours + ", " +
                 std::to_string(colourTable.size()) + "},\n";
    }
    std::string out = "// Made by rondelix_pixelgen when the program was built: do not edit.\n"
                      "#include \"embeddedpictures.h\"\n\n"
                      "namespace rondelix {\nnamespace {\n\n";
    out += arrays;
    out += "\n}  // namespace\n\nconst EmbeddedPicture kEmbeddedPictures[] = {\n";
    out += table;
    out += "};\nconst std::size_t kEmbeddedPictureCount = " + std::to_string(argc - 2) + ";\n\n";
    out += "}  // namespace rondelix\n";

    QFile output(QString::fromLocal8Bit(argv[1]));
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        output.write(out.data(), qint64(out.size())) != qint64(out.size()) || !output.flush()) {
        std::fprintf(stderr, "rondelix_pixelgen: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
