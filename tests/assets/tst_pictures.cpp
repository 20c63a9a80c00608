// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The catalogue of pictures, measured on the resources compiled into the
// program: sizes, palettes, the key colour, and what each picture must show
// where the windows place their controls over it.
#include "pictures.h"

#include <QDir>
#include <QFileInfo>
#include <QPoint>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace rdxtest::pictures;

namespace {

double lum(QRgb c) { return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c); }

// Colour classes of the board, by hue rather than by exact values.
bool IsWood(QRgb c)  // light wood: warm, with plenty of green and blue in it
{
    const double r = qRed(c);
    return r >= 140 && qGreen(c) >= 0.64 * r && qBlue(c) >= 0.40 * r && qBlue(c) <= 0.85 * r;
}
bool IsRedOrange(QRgb c)  // tiles and the centre disc
{
    const double r = qRed(c);
    return r >= 120 && qGreen(c) <= 0.52 * r && qGreen(c) >= 0.18 * r && qBlue(c) <= 0.35 * r;
}
bool IsRay(QRgb c)  // glossy dark red, its highlights pink rather than orange
{
    const double r = qRed(c);
    return r >= 30 && qGreen(c) < 0.45 * r && qBlue(c) >= 0.7 * qGreen(c);
}
bool IsGround(QRgb c)  // the orange-gold ground
{
    const double r = qRed(c);
    return r >= 170 && qGreen(c) >= 0.46 * r && qGreen(c) <= 0.72 * r && qBlue(c) <= 0.38 * r;
}
QRgb MeanColour(const QImage& img, QPoint centre, int half)
{
    const Mean m = MeanOf(img, QRect(centre.x() - half, centre.y() - half, 2 * half + 1, 2 * half + 1));
    return qRgb(int(std::lround(m.r)), int(std::lround(m.g)), int(std::lround(m.b)));
}

const QPoint kCentre(270, 276);

// How much more fine detail a picture drawn at double size shows than its
// 1x scaled up.
constexpr double kMoreDetail = 1.5;

struct Box {
    const char* name;
    int left, top;
    bool inner;
};
const Box kBoxes[] = {
    {"f11", 334, 162, true},  {"f12", 364, 251, true},  {"f13", 334, 340, true},  {"f14", 245, 368, true},
    {"f15", 156, 340, true},  {"f16", 128, 251, true},  {"f17", 156, 162, true},  {"f18", 245, 128, true},
    {"f21", 394, 102, false}, {"f22", 449, 251, false}, {"f23", 394, 398, false}, {"f24", 245, 456, false},
    {"f25", 98, 398, false},  {"f26", 43, 251, false},  {"f27", 98, 102, false},  {"f28", 245, 48, false}};

// Key pixels of a transparent picture that no path through key pixels
// connects to the border: the holes through which the board shows.
int CountHoles(const QImage& img)
{
    const int w = img.width(), h = img.height();
    std::vector<int> label(size_t(w * h), -1);
    int holes = 0, next = 0;
    for (int y0 = 0; y0 < h; ++y0)
        for (int x0 = 0; x0 < w; ++x0) {
            if (label[size_t(y0 * w + x0)] >= 0 || !IsBlack(img.pixel(x0, y0)))
                continue;
            bool border = false;
            std::vector<QPoint> stack{{x0, y0}};
            label[size_t(y0 * w + x0)] = next;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                if (p.x() == 0 || p.y() == 0 || p.x() == w - 1 || p.y() == h - 1)
                    border = true;
                const QPoint nb[4] = {
                    {p.x() + 1, p.y()}, {p.x() - 1, p.y()}, {p.x(), p.y() + 1}, {p.x(), p.y() - 1}};
                for (const QPoint& q : nb) {
                    if (q.x() < 0 || q.y() < 0 || q.x() >= w || q.y() >= h)
                        continue;
                    int& l = label[size_t(q.y() * w + q.x())];
                    if (l < 0 && IsBlack(img.pixel(q)))
                        l = next, stack.push_back(q);
                }
            }
            ++next;
            if (!border)
                ++holes;
        }
    return holes;
}

}  // namespace

class TestPictures : public QObject {
    Q_OBJECT

private slots:
    void format_data();
    void format();
    void compressed();
    void doubleSize_data();
    void doubleSize();
    void symbol_data();
    void symbol();
    void symbolsDiffer();
    void checkmark_data();
    void checkmark();
    void boardGround();
    void boardFieldBoxes_data();
    void boardFieldBoxes();
    void boardStarDiscAndTitle();
    void infoPicture();
    void highscoreBackground();
};

void TestPictures::format_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("transparent");
    struct Row {
        QString base;
        QSize size;
        bool transparent;
    };
    std::vector<Row> rows = {{QStringLiteral("board"), {700, 525}, false},
                             {QStringLiteral("checkmark"), {20, 20}, true},
                             {QStringLiteral("info"), {400, 300}, false},
                             {QStringLiteral("highscore"), {450, 337}, false}};
    for (int k = 1; k <= 8; ++k)
        rows.push_back({QStringLiteral("symbol%1").arg(k), {50, 50}, true});
    for (const Row& r : rows) {
        QTest::newRow(qPrintable(r.base)) << r.base + QStringLiteral(".png") << r.size << r.transparent;
        QTest::newRow(qPrintable(r.base + QStringLiteral("@2x")))
            << r.base + QStringLiteral("@2x.png") << r.size * 2 << r.transparent;
    }
}

void TestPictures::format()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(bool, transparent);
    const QImage img = Load(name);
    QVERIFY2(!img.isNull(), qPrintable(name + QStringLiteral(" is not a compiled-in picture")));
    QCOMPARE(img.size(), size);
    // A palette of its own, at most 256 entries, all opaque.
    QCOMPARE(img.format(), QImage::Format_Indexed8);
    QVERIFY(img.colorCount() >= 2 && img.colorCount() <= 256);
    for (QRgb c : img.colorTable())
        QCOMPARE(qAlpha(c), 255);

    int black = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            black += IsBlack(img.pixel(x, y));
    if (transparent) {
        // The key is the bottom-left pixel, and it is exact black.
        QVERIFY(IsBlack(img.pixel(0, img.height() - 1)));
        QVERIFY(black > 0);
        // One palette entry is the key; a second black entry would make a
        // pixel that looks opaque in the data but is see-through on screen.
        int blackEntries = 0;
        for (QRgb c : img.colorTable())
            blackEntries += IsBlack(c);
        QCOMPARE(blackEntries, 1);
        QVERIFY2(black < img.width() * img.height(), "nothing but key colour");
    } else {
        QCOMPARE(black, 0);
    }
}

void TestPictures::compressed()
{
    // The pictures travel inside the program: stored compressed, all of them
    // together within 2 MB.
    const QStringList names = QDir(QStringLiteral(":/")).entryList({QStringLiteral("*.png")}, QDir::Files);
    QVERIFY(names.size() >= 24);
    qint64 total = 0;
    for (const QString& name : names)
        total += QFileInfo(QStringLiteral(":/") + name).size();
    QVERIFY2(total <= 2'000'000, qPrintable(QStringLiteral("%1 bytes of pictures").arg(total)));
}

void TestPictures::doubleSize_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<double>("tolerance");
    // How far the averaged 2x2 blocks of the double size may stray from the
    // catalogue's size on average: dithering and finer detail, never a
    // different picture (which strays by 30 and more).
    QTest::newRow("board") << QStringLiteral("board") << 10.0;
    QTest::newRow("info") << QStringLiteral("info") << 10.0;
    QTest::newRow("highscore") << QStringLiteral("highscore") << 8.0;
    QTest::newRow("checkmark") << QStringLiteral("checkmark") << 14.0;
    for (int k = 1; k <= 8; ++k)
        QTest::newRow(qPrintable(QStringLiteral("symbol%1").arg(k)))
            << QStringLiteral("symbol%1").arg(k) << 16.0;
}

void TestPictures::doubleSize()
{
    QFETCH(QString, base);
    QFETCH(double, tolerance);
    const QImage one = Load(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
    const QImage two = Load(base + QStringLiteral("@2x.png")).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!one.isNull() && !two.isNull());
    QCOMPARE(two.size(), one.size() * 2);
    double diff = 0;
    int blocks = 0, uniform = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x) {
            const QRgb q[4] = {two.pixel(2 * x, 2 * y), two.pixel(2 * x + 1, 2 * y),
                               two.pixel(2 * x, 2 * y + 1), two.pixel(2 * x + 1, 2 * y + 1)};
            double r = 0, g = 0, b = 0;
            for (QRgb c : q)
                r += qRed(c) / 4.0, g += qGreen(c) / 4.0, b += qBlue(c) / 4.0;
            const QRgb o = one.pixel(x, y);
            diff += (std::abs(r - qRed(o)) + std::abs(g - qGreen(o)) + std::abs(b - qBlue(o))) / 3.0;
            if (lum(q[0]) > 12) {  // blocks of near-black say nothing
                ++blocks;
                uniform += q[0] == q[1] && q[0] == q[2] && q[0] == q[3];
            }
        }
    diff /= one.width() * one.height();
    QVERIFY2(diff <= tolerance, qPrintable(QStringLiteral("2x differs from 1x by %1 on average").arg(diff)));
    // Drawn at its own resolution, not blown up from the small one.
    QVERIFY(blocks > 0);
    const double share = double(uniform) / blocks;
    QVERIFY2(share < 0.5, qPrintable(QStringLiteral("%1% of 2x2 blocks are one colour").arg(share * 100)));
    // Nor smoothly scaled: clearly more fine detail than the 1x blown up.
    const double own = Detail(two);
    for (const Upscale kind : {Upscale::Bilinear, Upscale::Bicubic}) {
        const double scaled = Detail(Doubled(one, kind));
        QVERIFY2(own >= kMoreDetail * scaled,
                 qPrintable(QStringLiteral("%1 fine detail at 2x, %2 in the 1x scaled %3")
                                .arg(own, 0, 'f', 1)
                                .arg(scaled, 0, 'f', 1)
                                .arg(kind == Upscale::Bilinear ? QStringLiteral("bilinear")
                                                               : QStringLiteral("bicubic"))));
    }
}

void TestPictures::symbol_data()
{
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("minHoles");
    QTest::addColumn<bool>("hardEdges");
    // The holes the shapes have by their description: the starburst's tiny
    // central hole, the pinwheel's five hollow blades, the quatrefoil's four
    // pierced lobes, the gap between the star's outline and its disc, the
    // rosette's five outlined petals, the blossom's three loops, the
    // cross's inner outline.
    QTest::newRow("1 starburst") << 1 << 1 << false;
    QTest::newRow("2 pinwheel") << 2 << 5 << false;
    QTest::newRow("3 quatrefoil") << 3 << 4 << false;
    QTest::newRow("4 star") << 4 << 1 << false;
    QTest::newRow("5 rosette") << 5 << 5 << false;
    QTest::newRow("6 blossom") << 6 << 3 << false;
    QTest::newRow("7 cross") << 7 << 1 << true;
    QTest::newRow("8 apple") << 8 << 0 << false;
}

void TestPictures::symbol()
{
    QFETCH(int, k);
    QFETCH(int, minHoles);
    QFETCH(bool, hardEdges);
    const QImage img = Load(QStringLiteral("symbol%1.png").arg(k)).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(img.size(), QSize(50, 50));

    // It fills its square to within 1 to 5 pixels of each edge.
    int left = 50, right = -1, top = 50, bottom = -1;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x)
            if (!IsBlack(img.pixel(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    const int margins[4] = {left, 49 - right, top, 49 - bottom};
    for (int m : margins)
        QVERIFY2(
            m >= 1 && m <= 5,
            qPrintable(
                QStringLiteral("margins %1 %2 %3 %4").arg(left).arg(49 - right).arg(top).arg(49 - bottom)));

    QVERIFY2(CountHoles(img) >= minHoles, qPrintable(QStringLiteral("%1 holes").arg(CountHoles(img))));

    // Pale gold: away from the rims (pixels whose eight neighbours are all
    // metal) the colour averages the body colour, about (180, 167, 141);
    // highlights near white, shading in dark brown.
    const Mean all = MeanWhere(img, img.rect(), [&](int x, int y) { return !IsBlack(img.pixel(x, y)); });
    const Mean body = MeanWhere(img, QRect(1, 1, 48, 48), [&](int x, int y) {
        for (int j = -1; j <= 1; ++j)
            for (int i = -1; i <= 1; ++i)
                if (IsBlack(img.pixel(x + i, y + j)))
                    return false;
        return true;
    });
    QVERIFY(body.n >= 100);
    QVERIFY2(body.near(180, 167, 141, 15), qPrintable(QStringLiteral("body ") + body.text()));
    QVERIFY2(all.r > all.g && all.g > all.b && all.r - all.b >= 20,
             qPrintable(QStringLiteral("mean ") + all.text()));
    int highlights = 0, shading = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) {
            const QRgb c = img.pixel(x, y);
            if (IsBlack(c))
                continue;
            highlights += qRed(c) >= 235 && qGreen(c) >= 228 && qBlue(c) >= 205;
            shading += lum(c) < 110 && qRed(c) > qBlue(c) + 15;
        }
    QVERIFY2(highlights >= 4, qPrintable(QStringLiteral("%1 highlight pixels").arg(highlights)));
    QVERIFY2(shading >= 20, qPrintable(QStringLiteral("%1 shading pixels").arg(shading)));

    // Edges: smoothed against black, so that many rim pixels (next to a
    // key pixel) are mostly black, a part of metal mixed with the black;
    // the cross has hard edges: its rim is metal, shaded but never dimmed
    // below the darkest brown of the shading.
    int rim = 0, faded = 0;
    for (int y = 1; y < 49; ++y)
        for (int x = 1; x < 49; ++x) {
            const QRgb c = img.pixel(x, y);
            if (IsBlack(c))
                continue;
            if (IsBlack(img.pixel(x + 1, y)) || IsBlack(img.pixel(x - 1, y)) ||
                IsBlack(img.pixel(x, y + 1)) || IsBlack(img.pixel(x, y - 1))) {
                ++rim;
                faded += lum(c) < 40;
            }
        }
    QVERIFY(rim > 0);
    const double share = double(faded) / rim;
    if (hardEdges)
        QVERIFY2(share < 0.05, qPrintable(QStringLiteral("%1% of the rim fades").arg(share * 100)));
    else
        QVERIFY2(share > 0.25, qPrintable(QStringLiteral("only %1% of the rim fades").arg(share * 100)));
}

void TestPictures::symbolsDiffer()
{
    QSet<QByteArray> seen;
    for (int k = 1; k <= 8; ++k) {
        const QImage img = Load(QStringLiteral("symbol%1.png").arg(k)).convertToFormat(QImage::Format_RGB32);
        QByteArray mask;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 50; ++x)
                mask.append(IsBlack(img.pixel(x, y)) ? '0' : '1');
        QVERIFY2(!seen.contains(mask), qPrintable(QStringLiteral("symbol %1 repeats a shape").arg(k)));
        seen.insert(mask);
    }
}

void TestPictures::checkmark_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("scale");
    QTest::newRow("1x") << QStringLiteral("checkmark.png") << 1;
    QTest::newRow("2x") << QStringLiteral("checkmark@2x.png") << 2;
}

void TestPictures::checkmark()
{
    QFETCH(QString, name);
    QFETCH(int, scale);
    const QImage img = Load(name).convertToFormat(QImage::Format_RGB32);
    const int n = 20 * scale;
    QCOMPARE(img.size(), QSize(n, n));
    std::vector<int> inner, edge;
    int minX = n, maxY = -1, xAtMaxY = -1, yAtMinX = -1;
    double nearTopRight = 1e9;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const QRgb c = img.pixel(x, y);
            // Green only.
            QVERIFY2(qRed(c) == 0 && qBlue(c) == 0, qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
            if (IsBlack(c))
                continue;
            bool interior = x > 0 && y > 0 && x < n - 1 && y < n - 1;
            for (int j = -1; j <= 1 && interior; ++j)
                for (int i = -1; i <= 1; ++i)
                    interior = interior && !IsBlack(img.pixel(x + i, y + j));
            (interior ? inner : edge).push_back(qGreen(c));
            if (x < minX)
                minX = x, yAtMinX = y;
            if (y > maxY)
                maxY = y, xAtMaxY = x;
            nearTopRight = std::min(nearTopRight, std::hypot(double(n - 1 - x), double(y)));
        }
    QVERIFY(!inner.empty() && !edge.empty());
    std::sort(inner.begin(), inner.end());
    const int median = inner[inner.size() / 2];
    QVERIFY2(median >= 165 && median <= 215, qPrintable(QStringLiteral("face %1").arg(median)));
    double edgeMean = 0;
    for (int g : edge)
        edgeMean += g;
    edgeMean /= double(edge.size());
    QVERIFY2(edgeMean < median - 25,
             qPrintable(QStringLiteral("edges %1 vs face %2").arg(edgeMean).arg(median)));
    // A long stroke reaching the upper right corner, the turn at the bottom
    // left of the middle, the short stroke starting halfway up the left.
    QVERIFY2(nearTopRight <= 3.5 * scale,
             qPrintable(QStringLiteral("%1 px from the corner").arg(nearTopRight)));
    QVERIFY2(xAtMaxY >= 4 * scale && xAtMaxY <= 10 * scale,
             qPrintable(QStringLiteral("turn at x %1").arg(xAtMaxY)));
    QVERIFY(maxY >= 14 * scale);
    QVERIFY2(yAtMinX >= 6 * scale && yAtMinX <= 14 * scale,
             qPrintable(QStringLiteral("start at y %1").arg(yAtMinX)));
}

void TestPictures::boardGround()
{
    const QImage img = Load(QStringLiteral("board.png")).convertToFormat(QImage::Format_RGB32);
    // The ground: everywhere beyond the star's reach and its shadow, away
    // from the title and from the area under the side panel.
    const QRect title(375, 0, 325, 95), panel(528, 96, 172, 429);
    const Mean ground = MeanWhere(img, img.rect(), [&](int x, int y) {
        const double d = std::hypot(x - kCentre.x(), y - kCentre.y());
        return d > 252 && !title.contains(x, y) && !panel.contains(x, y);
    });
    QVERIFY(ground.n > 20000);
    QVERIFY2(ground.near(241, 138, 61, 10), qPrintable(ground.text()));
    // Mottled: not one flat colour.
    const double flat = FractionWhere(img, QRect(0, 0, 40, 40), [&](QRgb c) { return c == img.pixel(0, 0); });
    QVERIFY(flat < 0.2);
    QVERIFY(FractionWhere(img, QRect(0, 0, 60, 60), IsGround) > 0.9);
}

void TestPictures::boardFieldBoxes_data()
{
    QTest::addColumn<QRect>("box");
    QTest::addColumn<bool>("inner");
    for (const Box& b : kBoxes)
        QTest::newRow(b.name) << QRect(b.left, b.top, 50, 50) << b.inner;
}

void TestPictures::boardFieldBoxes()
{
    QFETCH(QRect, box);
    QFETCH(bool, inner);
    const QImage img = Load(QStringLiteral("board.png")).convertToFormat(QImage::Format_RGB32);
    const QPoint c = box.center() + QPoint(1, 1);  // the 50 x 50 box's centre pixel
    const QRgb patch = MeanColour(img, c, 5);
    const double radius = std::hypot(c.x() - kCentre.x(), c.y() - kCentre.y());
    if (inner) {
        // Inside a light wooden segment, the whole box.
        QVERIFY(radius >= 115 && radius <= 128);
        QVERIFY2(IsWood(patch), qPrintable(QColor(patch).name()));
        const double share = FractionWhere(img, box.adjusted(5, 5, -5, -5), IsWood);
        QVERIFY2(share > 0.93, qPrintable(QStringLiteral("%1% of the box is wood").arg(share * 100)));
    } else {
        // On a red-orange tile: the centre and most of the box's middle.
        QVERIFY2(IsRedOrange(patch), qPrintable(QColor(patch).name()));
        const double share = FractionWhere(img, QRect(c.x() - 15, c.y() - 15, 31, 31), IsRedOrange);
        QVERIFY2(share > 0.9, qPrintable(QStringLiteral("%1% of the middle is tile").arg(share * 100)));
    }
    // Never on the ground or on a ray.
    QVERIFY(!IsGround(patch));
    QVERIFY(!IsRay(patch));
}

void TestPictures::boardStarDiscAndTitle()
{
    const QImage img = Load(QStringLiteral("board.png")).convertToFormat(QImage::Format_RGB32);
    // The centre disc under the centre image.
    QVERIFY2(IsRedOrange(MeanColour(img, kCentre, 8)),
             qPrintable(QColor(MeanColour(img, kCentre, 8)).name()));
    QVERIFY(FractionWhere(img, QRect(245, 251, 50, 50), IsRedOrange) > 0.9);
    const auto at = [&](double deg, double r) {
        const double a = deg * M_PI / 180;
        return QPoint(int(std::lround(kCentre.x() + r * std::sin(a))),
                      int(std::lround(kCentre.y() - r * std::cos(a))));
    };
    for (int i = 0; i < 8; ++i) {
        const double between = 22.5 + 45.0 * i, on = 45.0 * i;
        // A ray midway between two directions, out to about 240 px, and its
        // narrow spoke between the wooden segments; ground beyond its tip.
        QVERIFY2(IsRay(MeanColour(img, at(between, 190), 2)),
                 qPrintable(QStringLiteral("ray %1 at 190").arg(i)));
        QVERIFY2(IsRay(MeanColour(img, at(between, 228), 1)),
                 qPrintable(QStringLiteral("ray %1 at 228").arg(i)));
        QVERIFY2(IsRay(img.pixel(at(between, 100))), qPrintable(QStringLiteral("spoke %1").arg(i)));
        QVERIFY2(IsGround(MeanColour(img, at(between, 262), 2)),
                 qPrintable(QStringLiteral("beyond ray %1").arg(i)));
        // Between a segment and its tile lies ground.
        QVERIFY2(!IsWood(MeanColour(img, at(on, 172), 1)), qPrintable(QStringLiteral("gap %1").arg(i)));
    }
    // The title at the top right: a good part of its box is red lettering,
    // and the letters are lit (highlights) and shaded.
    const QRect title(380, 10, 320, 75);
    const auto red = [](QRgb c) {
        return qRed(c) >= 110 && qGreen(c) < 0.35 * qRed(c) && qBlue(c) < 0.35 * qRed(c);
    };
    const double share = FractionWhere(img, title, red);
    QVERIFY2(share > 0.2, qPrintable(QStringLiteral("%1% red").arg(share * 100)));
    for (int x = 380; x < 700; x += 40)
        QVERIFY2(FractionWhere(img, QRect(x, 10, 40, 75), red) > 0.08,
                 qPrintable(QStringLiteral("gap at x %1").arg(x)));
    QVERIFY(FractionWhere(img, QRect(380, 0, 320, 4), red) < 0.02);
}

void TestPictures::infoPicture()
{
    const QImage img = Load(QStringLiteral("info.png")).convertToFormat(QImage::Format_RGB32);
    // Blue sky with white clouds above the dunes.
    const Mean sky = MeanOf(img, QRect(0, 0, 300, 40));
    QVERIFY2(sky.near(208, 225, 248, 12), qPrintable(sky.text()));
    QVERIFY(FractionWhere(img, QRect(0, 0, 300, 40), [](QRgb c) { return qRed(c) > 240 && qBlue(c) > 240; }) >
            0.03);
    // Dark sand in shadow under the credit line in the lower left.
    const Mean shade = MeanOf(img, QRect(0, 276, 170, 24));
    QVERIFY2(shade.near(78, 57, 44, 14), qPrintable(shade.text()));
    // Sand: warm and lighter in the middle of the picture's lower half.
    const Mean sand = MeanOf(img, QRect(250, 200, 150, 60));
    QVERIFY2(sand.r > sand.g && sand.g > sand.b && sand.r > 150, qPrintable(sand.text()));
    // The small board in the upper left: red-orange tiles and dark-red rays
    // among the sand.
    const auto reddish = [](QRgb c) { return qRed(c) > 90 && qGreen(c) < 0.55 * qRed(c); };
    const double board = FractionWhere(img, QRect(0, 69, 185, 91), reddish);
    QVERIFY2(board > 0.06, qPrintable(QStringLiteral("%1% of the small board is red").arg(board * 100)));
    QVERIFY(FractionWhere(img, QRect(0, 69, 185, 91), IsWood) > 0.03);
    // It reaches from the left edge to about x 185: the rightmost pixel of
    // its rays and tiles, above where the title crosses its rows.
    int reach = -1;
    for (int y = 69; y <= 115; ++y)
        for (int x = 0; x < 215; ++x) {
            const QRgb c = img.pixel(x, y);
            if (qRed(c) > 80 && qGreen(c) < 0.62 * qRed(c) && qBlue(c) < 0.5 * qRed(c))
                reach = std::max(reach, x);
        }
    QVERIFY2(std::abs(reach - 185) <= 8,
             qPrintable(QStringLiteral("the small board reaches x %1").arg(reach)));
    // The title rises from the lower left to the upper right: red letters
    // all along that line, with their shadow on the sand below it.
    const auto titleRed = [](QRgb c) { return qRed(c) > 120 && qGreen(c) < 0.3 * qRed(c); };
    for (double t = 0.1; t <= 0.91; t += 0.2) {
        const QPoint p(int(102 + t * 290), int(239 - t * 201));
        const double share = FractionWhere(img, QRect(p.x() - 25, p.y() - 25, 50, 50), titleRed);
        QVERIFY2(share > 0.12,
                 qPrintable(QStringLiteral("%1% red near %2,%3").arg(share * 100).arg(p.x()).arg(p.y())));
    }
    QVERIFY(FractionWhere(img, QRect(200, 250, 200, 50), titleRed) < 0.01);
}

void TestPictures::highscoreBackground()
{
    const QImage img = Load(QStringLiteral("highscore.png")).convertToFormat(QImage::Format_RGB32);
    const auto dark = [](QRgb c) { return qRed(c) <= 12 && qGreen(c) <= 12 && qBlue(c) <= 12; };
    // Black where the rows of names and scores and the OK button lie.
    QCOMPARE(FractionWhere(img, QRect(98, 200, 254, 137), dark), 1.0);
    QCOMPARE(FractionWhere(img, QRect(392, 296, 58, 41), dark), 1.0);
    QCOMPARE(FractionWhere(img, QRect(0, 0, 450, 18), dark), 1.0);
    // The golden posts, x 61..94 and 355..388, down to the bottom edge.
    const auto golden = [](QRgb c) {
        return qRed(c) >= qGreen(c) && qGreen(c) > qBlue(c) && qRed(c) >= 60 && qRed(c) - qBlue(c) >= 25;
    };
    for (int x0 : {61, 355}) {
        QVERIFY(FractionWhere(img, QRect(x0 + 3, 220, 28, 117), golden) > 0.97);
        for (int y : {240, 300, 336}) {
            int l = 450, r = -1;
            for (int x = x0 - 10; x <= x0 + 43; ++x)
                if (!dark(img.pixel(x, y)))
                    l = std::min(l, x), r = std::max(r, x);
            QVERIFY2(std::abs(l - x0) <= 1 && std::abs(r - (x0 + 33)) <= 1,
                     qPrintable(QStringLiteral("post at %1..%2, y %3").arg(l).arg(r).arg(y)));
        }
    }
    // The plank: the full width at y 142, x 50..400 at its lower edge.
    QCOMPARE(FractionWhere(img, QRect(0, 142, 450, 1), dark), 0.0);
    int l = 450, r = -1;
    for (int x = 0; x < 450; ++x)
        if (!dark(img.pixel(x, 193)))
            l = std::min(l, x), r = std::max(r, x);
    QVERIFY2(std::abs(l - 50) <= 4 && std::abs(r - 400) <= 4,
             qPrintable(QStringLiteral("plank foot %1..%2").arg(l).arg(r)));
    // Three finials, about 145 px wide at their bellies, wooden.
    for (int cx : {75, 225, 375}) {
        int best = 0, bestL = 0, bestR = 0;
        for (int y = 60; y < 135; ++y) {
            int a = cx, b = cx;
            while (a > 0 && !dark(img.pixel(a - 1, y)) && a > cx - 80)
                --a;
            while (b < 449 && !dark(img.pixel(b + 1, y)) && b < cx + 80)
                ++b;
            if (b - a + 1 > best)
                best = b - a + 1, bestL = a, bestR = b;
        }
        QVERIFY2(best >= 135 && best <= 150,
                 qPrintable(QStringLiteral("finial at %1: %2 wide").arg(cx).arg(best)));
        QVERIFY(std::abs((bestL + bestR) / 2 - cx) <= 3);
        const Mean wood = MeanOf(img, QRect(cx - 30, 80, 60, 30));
        QVERIFY2(wood.r > wood.g && wood.g > wood.b && wood.r > 100, qPrintable(wood.text()));
        QVERIFY(!dark(img.pixel(cx, 30)));  // the tip
        QVERIFY(dark(img.pixel(cx, 20)));   // black above it
    }
    // "Die Cracks" in yellow, centred on the plank.
    const auto yellow = [](QRgb c) { return qRed(c) > 200 && qGreen(c) > 170 && qBlue(c) < 110; };
    const QRect plank(60, 144, 330, 48);
    QVERIFY(FractionWhere(img, plank, yellow) > 0.08);
    const Mean letters = MeanWhere(img, plank, [&](int x, int y) { return yellow(img.pixel(x, y)); });
    double cxSum = 0;
    int n = 0;
    for (int y = plank.top(); y <= plank.bottom(); ++y)
        for (int x = plank.left(); x <= plank.right(); ++x)
            if (yellow(img.pixel(x, y)))
                cxSum += x, ++n;
    QVERIFY(letters.n == n && n > 0);
    QVERIFY2(std::abs(cxSum / n - 225) <= 10,
             qPrintable(QStringLiteral("letters centred at %1").arg(cxSum / n)));
}

QTEST_GUILESS_MAIN(TestPictures)
#include "tst_pictures.moc"
