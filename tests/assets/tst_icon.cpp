// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The program icon: the ICO bytes compiled into the program, the PNG of the
// same picture, and the desktop theme's icons drawn from the same emblem.
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTest>
#include <QXmlStreamReader>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The standard 16-colour palette, in its Windows order.
const QRgb kVga[16] = {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
                       qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
                       qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
                       qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};

// Works from the last byte down to the first, so the first lands in the lowest bits: bytes 0x28
// 0x01 give 0x128, or 296. The caller must make sure that `at + bytes` lies inside `b`, and
// `bytes` may not exceed 4.
uint32_t LittleEndian(const QByteArray& b, qsizetype at, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | uint8_t(b[at + i]);
    return v;
}

// The icon as read from the bytes: palette index per pixel (top row
// first) and the mask (true = transparent).
struct Icon {
    std::vector<int> index;
    std::vector<bool> clear;
    std::vector<QRgb> palette;
};

// On a mismatch it sets `error` and returns an empty Icon. On success it leaves `error` as it was,
// so callers pass in an empty string and test that rather than the result.
Icon ParseIco(const QByteArray& b, QString& error)
{
    Icon icon;
    const auto fail = [&](const QString& why) {
        error = why;
        return Icon{};
    };
    // The file header takes 6 bytes and one directory entry 16, together 22. The length is tested
    // first because the reads after it depend on it.
    if (b.size() < 22 || LittleEndian(b, 0, 2) != 0 || LittleEndian(b, 2, 2) != 1 ||
        LittleEndian(b, 4, 2) != 1)
        return fail(QStringLiteral("not an icon file with one image"));
    if (uint8_t(b[6]) != 32 || uint8_t(b[7]) != 32 || uint8_t(b[8]) != 16 || LittleEndian(b, 12, 2) != 4)
        return fail(QStringLiteral("directory entry is not 32 x 32 in 16 colours"));
    const uint32_t size = LittleEndian(b, 14, 4), offset = LittleEndian(b, 18, 4);
    if (offset + size > uint32_t(b.size()))
        return fail(QStringLiteral("image runs past the end of the file"));
    const qsizetype h = offset;
    // The header gives the height as 64 for a 32-pixel icon because the colour bitmap and the mask
    // are counted as one stacked bitmap.
    if (LittleEndian(b, h, 4) != 40 || LittleEndian(b, h + 4, 4) != 32 || LittleEndian(b, h + 8, 4) != 64 ||
        LittleEndian(b, h + 12, 2) != 1 || LittleEndian(b, h + 14, 2) != 4 || LittleEndian(b, h + 16, 4) != 0)
        return fail(QStringLiteral("bitmap header is not an uncompressed 4-bit 32 x (2 x 32) bitmap"));
    // In a 4-bit bitmap a count of 0 stands for the full 16 colours, so both spellings are
    // accepted.
    const uint32_t used = LittleEndian(b, h + 32, 4);
    if (used != 0 && used != 16)
        return fail(QStringLiteral("palette of %1 entries").arg(used));
    // Three blocks follow the 40-byte header: 16 palette entries of 4 bytes, 32 colour rows of 16
    // bytes and 32 mask rows of 4 bytes. An image therefore needs 40 + 64 + 512 + 128 = 744 bytes.
    const qsizetype pal = h + 40, xorAt = pal + 16 * 4, andAt = xorAt + 32 * 16;
    if (andAt + 32 * 4 > offset + size)
        return fail(QStringLiteral("image too short for its bitmaps"));
    // Palette entries are stored blue, green, red and a spare byte, hence the reversed offsets.
    // qRgb sets alpha to 255, as in kVga, so whole values can be compared.
    for (int i = 0; i < 16; ++i)
        icon.palette.push_back(
            qRgb(uint8_t(b[pal + 4 * i + 2]), uint8_t(b[pal + 4 * i + 1]), uint8_t(b[pal + 4 * i])));
    icon.index.assign(32 * 32, 0);
    icon.clear.assign(32 * 32, false);
    for (int row = 0; row < 32; ++row) {
        const int y = 31 - row;  // bottom-up
        for (int x = 0; x < 32; ++x) {
            // Two pixels share a byte, the left one in the high half: x = 5 reads the low half of
            // byte 2.
            const uint8_t byte = uint8_t(b[xorAt + row * 16 + x / 2]);
            icon.index[size_t(y * 32 + x)] = (x % 2 == 0) ? byte >> 4 : byte & 15;
            // Eight pixels share a mask byte, the leftmost in the top bit: x = 10 reads bit 5 of
            // byte 1.
            const uint8_t mask = uint8_t(b[andAt + row * 4 + x / 8]);
            icon.clear[size_t(y * 32 + x)] = (mask >> (7 - x % 8)) & 1;
        }
    }
    return icon;
}

// A resource that cannot be opened comes back as an empty array, which ParseIco then rejects as
// too short.
QByteArray Resource(const QString& name)
{
    QFile f(QStringLiteral(":/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// The checks form a chain: the ICO is held against kVga and the emblem's geometry, the PNG against
// the parsed ICO, Qt's reading of the ICO and the theme icons against the PNG, and the SVG against
// the 64-pixel theme icon. A wrong ICO or PNG can therefore make later tests fail too.
class TestIcon : public QObject {
    Q_OBJECT

private slots:
    void icoLayoutAndColours();
    void icoRejectsDamage_data();
    void icoRejectsDamage();
    void pngIsTheSamePicture();
    void qtReadsTheIco();
    void themeIcons_data();
    void themeIcons();
    void scalableIcon();
};

void TestIcon::icoLayoutAndColours()
{
    QString error;
    const Icon icon = ParseIco(Resource(QStringLiteral("mainicon.ico")), error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    for (int i = 0; i < 16; ++i)
        QCOMPARE(icon.palette[size_t(i)], kVga[i]);
    int red = 0, yellow = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const size_t i = size_t(y * 32 + x);
            // Distance from the pixel's centre to the icon's centre at (16, 16): about 15.5 for
            // pixel (0, 15) and 21.9 for the corner (0, 0). Between 14.5 and 16.3 a pixel may be
            // clear or opaque, which leaves room for the stepped edge of the circle.
            const double d = std::hypot(x + 0.5 - 16, y + 0.5 - 16);
            if (icon.clear[i]) {
                // See-through pixels are black under the mask, as Windows
                // draws them; only outside the round emblem.
                QCOMPARE(icon.index[i], 0);
                QVERIFY2(d > 14.5, qPrintable(QStringLiteral("hole at %1,%2").arg(x).arg(y)));
                continue;
            }
            QVERIFY2(d < 16.3,
                     qPrintable(QStringLiteral("opaque outside the circle at %1,%2").arg(x).arg(y)));
            // In kVga, 9 is pure red and 11 pure yellow.
            QVERIFY2(icon.index[i] == 9 || icon.index[i] == 11,
                     qPrintable(QStringLiteral("colour %1 at %2,%3").arg(icon.index[i]).arg(x).arg(y)));
            red += icon.index[i] == 9;
            yellow += icon.index[i] == 11;
            // A red circle: its rim is red all round.
            if (d > 14.2)
                QVERIFY2(icon.index[i] == 9,
                         qPrintable(QStringLiteral("rim not red at %1,%2").arg(x).arg(y)));
        }
    // The checks on single pixels would also pass an all-red disc; these totals demand a fair
    // amount of both colours.
    QVERIFY(red > 150 && yellow > 250);
    // The yellow fields are parted by red lines: several separate regions.
    std::vector<int> seen(32 * 32, 0);
    int regions = 0;
    for (int s = 0; s < 32 * 32; ++s) {
        if (seen[size_t(s)] || icon.clear[size_t(s)] || icon.index[size_t(s)] != 11)
            continue;
        ++regions;
        // A flood fill with its own stack. Pixels are marked when pushed, not when popped, so none
        // is pushed twice.
        std::vector<int> stack{s};
        seen[size_t(s)] = 1;
        while (!stack.empty()) {
            const int p = stack.back();
            stack.pop_back();
            const int x = p % 32, y = p / 32;
            // Only side neighbours count, so two yellow fields that touch at a corner stay
            // separate regions.
            const int nb[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
            for (const auto& q : nb) {
                // This must come before the index is computed: x = 32 in row 3 would otherwise
                // become index 128, the first pixel of row 4.
                if (q[0] < 0 || q[1] < 0 || q[0] > 31 || q[1] > 31)
                    continue;
                const int j = q[1] * 32 + q[0];
                if (!seen[size_t(j)] && !icon.clear[size_t(j)] && icon.index[size_t(j)] == 11)
                    seen[size_t(j)] = 1, stack.push_back(j);
            }
        }
    }
    QVERIFY2(regions >= 8, qPrintable(QStringLiteral("%1 yellow regions").arg(regions)));
}

void TestIcon::icoRejectsDamage_data()
{
    // The parser of this test must tell a damaged file from a good one, or
    // the test above proves nothing.
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("value");
    // Each row names a byte offset and the value written there; the other bytes stay intact, so a
    // single check has to notice the change.
    QTest::newRow("two images") << 4 << 2;
    QTest::newRow("16 px wide") << 6 << 16;
    QTest::newRow("8 bits") << 12 << 8;
    // The image is taken to start at byte 22, right after the only directory entry. Its height
    // field then begins at byte 30, where 32 replaces the expected 64.
    QTest::newRow("height without mask") << 22 + 8 << 32;
    QTest::newRow("compressed") << 22 + 16 << 1;
}

void TestIcon::icoRejectsDamage()
{
    QFETCH(int, at);
    QFETCH(int, value);
    QByteArray b = Resource(QStringLiteral("mainicon.ico"));
    // Without this an empty resource would count as rejected damage. It also keeps the highest
    // offset in the table, 38, inside the array.
    QVERIFY(b.size() > 100);
    b[at] = char(value);
    QString error;
    ParseIco(b, error);
    QVERIFY(!error.isEmpty());
}

void TestIcon::pngIsTheSamePicture()
{
    QString error;
    const Icon icon = ParseIco(Resource(QStringLiteral("mainicon.ico")), error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QImage png = QImage(QStringLiteral(":/mainicon.png")).convertToFormat(QImage::Format_ARGB32);
    // A picture that failed to load has size 0 x 0 and stops here, before any pixel is read.
    QCOMPARE(png.size(), QSize(32, 32));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const size_t i = size_t(y * 32 + x);
            const QRgb c = png.pixel(x, y);
            if (icon.clear[i]) {
                QCOMPARE(qAlpha(c), 0);
            } else {
                QCOMPARE(qAlpha(c), 255);
                QCOMPARE(c & 0xffffffu, kVga[icon.index[i]] & 0xffffffu);
            }
        }
}

void TestIcon::qtReadsTheIco()
{
    // ICO support is an optional Qt image plugin, so its absence skips the test instead of failing
    // it.
    if (!QImageReader::supportedImageFormats().contains("ico"))
        QSKIP("Qt's ICO reader plugin is not installed");
    QImageReader reader(QStringLiteral(":/mainicon.ico"), "ico");
    const QImage img = reader.read().convertToFormat(QImage::Format_ARGB32);
    QVERIFY2(!img.isNull(), qPrintable(reader.errorString()));
    const QImage png = QImage(QStringLiteral(":/mainicon.png")).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(img.size(), QSize(32, 32));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            QCOMPARE(qAlpha(img.pixel(x, y)), qAlpha(png.pixel(x, y)));
            // The colour beneath a fully transparent pixel is never seen and may differ between
            // the two formats, so only its alpha is compared.
            if (qAlpha(png.pixel(x, y)))
                QCOMPARE(img.pixel(x, y), png.pixel(x, y));
        }
}

void TestIcon::themeIcons_data()
{
    QTest::addColumn<int>("size");
    for (int n : {32, 48, 64, 128, 256})
        QTest::newRow(qPrintable(QString::number(n))) << n;
}

void TestIcon::themeIcons()
{
    QFETCH(int, size);
    const QString path =
        QStringLiteral(RONDELIX_SOURCE_DIR "/packaging/icons/hicolor/%1x%1/apps/org.rondelix.Rondelix.png")
            .arg(size);
    const QImage img = QImage(path).convertToFormat(QImage::Format_ARGB32);
    QVERIFY2(!img.isNull(), qPrintable(path));
    QCOMPARE(img.size(), QSize(size, size));
    const QImage icon = QImage(QStringLiteral(":/mainicon.png")).convertToFormat(QImage::Format_ARGB32);
    // At the icon's own size no tolerance is needed: the two pictures must be identical.
    if (size == 32) {
        QCOMPARE(img, icon);
        return;
    }
    // The same emblem: compared cell by cell with the 32 x 32 icon, the
    // larger one is see-through, red or yellow where the small one is.
    const double k = size / 32.0;
    int agree = 0, cells = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Samples the pixel at the middle of the cell: at size 48, k is 1.5 and cell 10 reads
            // pixel int(15.75) = 15.
            const QRgb c = img.pixel(int((x + 0.5) * k), int((y + 0.5) * k));
            const QRgb s = icon.pixel(x, y);
            ++cells;
            // A cell that is opaque in the small icon but at most half opaque in the large one
            // adds nothing to `agree`, and so counts as a mismatch.
            if (qAlpha(s) == 0) {
                agree += qAlpha(c) < 128;
            } else if (qAlpha(c) > 128) {
                // The small icon's green is either 0 or 255, so 128 separates its red from its
                // yellow. The larger icon gets wider limits for smoothed edges, yet a blend such
                // as (255, 120, 0) passes as neither colour.
                const bool yellow = qGreen(s) > 128, isYellow = qGreen(c) > 140 && qRed(c) > 180;
                const bool isRed = qRed(c) > 120 && qGreen(c) < 90;
                agree += yellow ? isYellow : isRed;
            }
        }
    // Of the 1024 cells at least 922 must agree; the rest allows for edges that fall differently
    // at the larger size.
    QVERIFY2(agree >= cells * 0.9, qPrintable(QStringLiteral("%1 of %2 cells agree").arg(agree).arg(cells)));
    QCOMPARE(qAlpha(img.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(img.pixel(size - 1, size - 1)), 0);
}

void TestIcon::scalableIcon()
{
    QFile f(QStringLiteral(RONDELIX_SOURCE_DIR
                           "/packaging/icons/hicolor/scalable/apps/org.rondelix.Rondelix.svg"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&f);
    bool root = false;
    int shapes = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // The first start element is the root, so its name and view box are checked once, before
        // any shape is counted.
        if (!root) {
            QCOMPARE(xml.name().toString(), QStringLiteral("svg"));
            QCOMPARE(xml.attributes().value(QStringLiteral("viewBox")).toString().simplified(),
                     QStringLiteral("0 0 256 256"));
            root = true;
        }
        shapes += xml.name() == QStringLiteral("path");
    }
    // atEnd() is also true after a parse error, so the loop alone does not show that the file was
    // read to its end.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QVERIFY(shapes >= 2);
    // Without Qt's SVG plugin the test ends with the XML checks and still passes.
    if (QImageReader::supportedImageFormats().contains("svg")) {
        QImageReader reader(f.fileName());
        // The size has to be set before read(), so that the drawing is rendered at 64 x 64 and
        // matches the PNG pixel for pixel.
        reader.setScaledSize(QSize(64, 64));
        const QImage svg = reader.read().convertToFormat(QImage::Format_ARGB32);
        const QImage png =
            QImage(QStringLiteral(RONDELIX_SOURCE_DIR
                                  "/packaging/icons/hicolor/64x64/apps/org.rondelix.Rondelix.png"))
                .convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(svg.size(), png.size());
        double diff = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                diff += std::abs(qAlpha(svg.pixel(x, y)) - qAlpha(png.pixel(x, y))) +
                        std::abs(qRed(svg.pixel(x, y)) - qRed(png.pixel(x, y))) +
                        std::abs(qGreen(svg.pixel(x, y)) - qGreen(png.pixel(x, y)));
        // The sum covers alpha, red and green, hence the 3: an average difference below 12 of 255
        // per channel, or a total below 147456.
        QVERIFY2(diff / (64 * 64 * 3) < 12,
                 qPrintable(QStringLiteral("SVG and PNG differ by %1").arg(diff / (64 * 64 * 3))));
    }
}

// Starts without a GUI application, so the test needs no display; QImage and QImageReader work
// without one.
QTEST_GUILESS_MAIN(TestIcon)
#include "tst_icon.moc"
