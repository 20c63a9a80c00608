// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The eight symbols, each known by its own shape: the number and the places
// of its see-through holes, how it repeats when turned or mirrored, and where
// its metal lies. A picture in the wrong place, or drawn with pinholes and
// loose specks that show as dots of board and gold on the board, fails here.
#include "shapes.h"

#include <QTest>

#include <vector>

using namespace rdxtest::pictures;

namespace {

QImage SymbolPicture(int k, int scale)
{
    return Load(QStringLiteral("symbol%1%2.png").arg(k).arg(scale == 2 ? QStringLiteral("@2x") : QString()))
        .convertToFormat(QImage::Format_RGB32);
}

QString Describe(const std::vector<Piece>& ps)
{
    QStringList parts;
    for (const Piece& p : ps)
        parts << QStringLiteral("%1 px at (%2, %3)")
                     .arg(p.size)
                     .arg(p.centre.x(), 0, 'f', 1)
                     .arg(p.centre.y(), 0, 'f', 1);
    return parts.join(QStringLiteral("; "));
}

// The turn (in a whole number of parts of a circle) under which the metal
// best matches itself, when it does so clearly; 0 when none does.
struct Symmetry {
    int order = 0;
    double best = 0, mirror = 0;
    QString text;
};

Symmetry SymmetryOf(const Mask& m)
{
    Symmetry s;
    const QPointF c = m.centroid();
    double second = 0;
    for (int n : {3, 4, 5, 6}) {
        const double o = Overlap(m, c, 360.0 / n);
        s.text += QStringLiteral("%1-fold %2  ").arg(n).arg(o, 0, 'f', 2);
        if (o > s.best) {
            second = s.best;
            s.best = o;
            s.order = n;
        } else {
            second = std::max(second, o);
        }
    }
    s.mirror = Overlap(m, c, 0, true);
    s.text += QStringLiteral("mirror %1").arg(s.mirror, 0, 'f', 2);
    // A shape repeats clearly when it matches itself turned nearly as well as
    // its own rims allow, and far better than under any other turn.
    if (s.best < 0.78 || s.best - second < 0.2)
        s.order = 0;
    return s;
}

// Why the picture does not fit the description of symbol k; empty when it
// does.
QString Mismatch(int k, const QImage& img, int scale)
{
    const Mask m(img);
    const double s = scale;
    const QPointF mid(24.5 * s, 24.5 * s);
    const std::vector<Piece> hs = Holes(m);
    const Symmetry sym = SymmetryOf(m);
    const QString info = QStringLiteral("holes: %1 | %2").arg(Describe(hs), sym.text);

    // The bearings of the holes away from the middle, clockwise from up.
    std::vector<double> around;
    for (const Piece& h : hs)
        if (QLineF(h.centre, mid).length() > 6 * s)
            around.push_back(Bearing(mid, h.centre));
    const auto holeNear = [&](double deg) {
        return std::any_of(around.begin(), around.end(),
                           [&](double b) { return AngleBetween(b, deg) <= 15; });
    };
    const auto metalNear = [&](double x, double y) {
        int n = 0;
        for (int j = -1; j <= 1; ++j)
            for (int i = -1; i <= 1; ++i)
                n += m.at(int(x * s) + i, int(y * s) + j);
        return n >= 5;
    };
    // Share of the metal in the given band of rows (1x coordinates).
    const auto rowsShare = [&](int top, int bottom) {
        int n = 0;
        for (int y = top * scale; y < bottom * scale; ++y)
            for (int x = 0; x < m.w; ++x)
                n += m.at(x, y);
        return double(n) / m.count();
    };

    switch (k) {
    case 1:  // four long diagonal rays into the corners around one tiny central hole
        if (!(sym.order == 4))
            return info;
        if (!(hs.size() == 1 && QLineF(hs[0].centre, mid).length() <= 1.5 * s &&
              hs[0].size <= 20 * scale * scale))
            return info;
        for (const QPointF corner : {QPointF(8, 8), QPointF(41, 8), QPointF(8, 41), QPointF(41, 41)})
            if (!(metalNear(corner.x(), corner.y())))
                return QStringLiteral("no ray at %1,%2").arg(corner.x()).arg(corner.y());
        break;
    case 2:  // five hollow blades turning one way: no mirror image of itself
        if (!(sym.order == 5))
            return info;
        if (!(around.size() == 5))
            return info;
        if (!(sym.mirror < sym.best - 0.15))
            return info;
        break;
    case 3:  // four lobes, each pierced: up, right, down, left
        if (!(sym.order == 4))
            return info;
        if (!(around.size() == 4 && holeNear(0) && holeNear(90) && holeNear(180) && holeNear(270)))
            return info;
        break;
    case 4:  // a five-pointed star, one point up, its outline open around a disc
        if (!(sym.order == 5 && sym.mirror > 0.8))
            return info;
        if (!(hs.size() == 1 && hs[0].size >= 60 * scale * scale))
            return info;
        if (!(metalNear(24.5, 4) && !metalNear(10, 4) && !metalNear(39, 4)))
            return QStringLiteral("no point up");
        if (!(metalNear(24.5, 27) && !metalNear(24.5, 44)))
            return QStringLiteral("no disc or no notch at the bottom");
        break;
    case 5:  // a filled flower, five outlined petals, one of them up
        if (!(sym.order == 5 && sym.mirror > 0.8))
            return info;
        if (!(around.size() == 5 && around.size() == hs.size() && holeNear(0)))
            return info;
        if (!(metalNear(24.5, 24.5)))
            return QStringLiteral("the flower's middle is open");
        break;
    case 6:  // loops up, lower right and lower left, drops between them
        if (!(sym.order == 3))
            return info;
        if (!(around.size() == 3 && holeNear(0) && holeNear(120) && holeNear(240)))
            return info;
        if (!(metalNear(24.5, 40) && metalNear(11, 17) && metalNear(38, 17)))
            return QStringLiteral("no drops");
        break;
    case 7:  // an upright cross: equal arms, empty corners, one inner outline
        if (!(sym.order == 4 && sym.mirror > 0.9))
            return info;
        if (!(hs.size() == 1 && hs[0].size >= 40 * scale * scale))
            return info;
        for (const QPointF corner : {QPointF(8, 8), QPointF(41, 8), QPointF(8, 41), QPointF(41, 41)})
            if (!(!metalNear(corner.x(), corner.y())))
                return QStringLiteral("metal in a corner");
        for (const QPointF arm : {QPointF(24.5, 5), QPointF(44, 24.5), QPointF(24.5, 44), QPointF(5, 24.5)})
            if (!(metalNear(arm.x(), arm.y())))
                return QStringLiteral("no arm at %1,%2").arg(arm.x()).arg(arm.y());
        break;
    default:  // a round fruit, no turn repeats it; stem and leaf on top, mass below
        if (!(sym.order == 0))
            return info;
        if (!(rowsShare(0, 12) < 0.12 && rowsShare(25, 50) > 0.5))
            return QStringLiteral("top %1, lower half %2").arg(rowsShare(0, 12)).arg(rowsShare(25, 50));
        if (!(metalNear(24.5, 32) && metalNear(10, 28) && metalNear(39, 28)))
            return QStringLiteral("no round body");
        break;
    }
    return QString();
}

}  // namespace

class TestSymbols : public QObject {
    Q_OBJECT

private slots:
    void holesAndSpecks_data();
    void holesAndSpecks();
    void identity_data();
    void identity();
};

void TestSymbols::holesAndSpecks_data()
{
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("scale");
    QTest::addColumn<int>("minHoles");
    QTest::addColumn<int>("maxHoles");
    // See-through where the shapes are open and nowhere else: the
    // starburst's tiny central hole, the pinwheel's five hollow blades, the
    // quatrefoil's four pierced lobes, the gap between the star's outline and
    // its disc, the rosette's five outlined petals around a filled flower,
    // the blossom's three loops, the cross's inner outline; the apple's curl
    // and leaf vein may open at most four holes.
    struct Row {
        const char* name;
        int k, minHoles, maxHoles;
    };
    const Row rows[] = {{"starburst", 1, 1, 1}, {"pinwheel", 2, 5, 5}, {"quatrefoil", 3, 4, 4},
                        {"star", 4, 1, 1},      {"rosette", 5, 5, 5},  {"blossom", 6, 3, 3},
                        {"cross", 7, 1, 1},     {"apple", 8, 0, 4}};
    for (int scale : {1, 2})
        for (const Row& r : rows)
            QTest::newRow(
                qPrintable(QStringLiteral("%1 %2 %3x").arg(r.k).arg(QLatin1String(r.name)).arg(scale)))
                << r.k << scale << r.minHoles << r.maxHoles;
}

void TestSymbols::holesAndSpecks()
{
    QFETCH(int, k);
    QFETCH(int, scale);
    QFETCH(int, minHoles);
    QFETCH(int, maxHoles);
    const QImage img = SymbolPicture(k, scale);
    QCOMPARE(img.size(), QSize(50, 50) * scale);
    const Mask m(img);

    // A hole of one or two pixels reads as a speck of board on the gold, not
    // as an opening; a piece of gold that small, standing alone, as a speck
    // of gold on the board. At double size every feature covers four times
    // the pixels.
    const int smallest = 3 * scale * scale;
    const std::vector<Piece> hs = Holes(m);
    std::vector<Piece> pinholes, specks;
    std::copy_if(hs.begin(), hs.end(), std::back_inserter(pinholes),
                 [&](const Piece& p) { return p.size < smallest; });
    const std::vector<Piece> metal = Pieces(m, true);
    std::copy_if(metal.begin(), metal.end(), std::back_inserter(specks),
                 [&](const Piece& p) { return p.size <= smallest; });
    QVERIFY2(pinholes.empty(),
             qPrintable(QStringLiteral("%1 pinholes: %2").arg(pinholes.size()).arg(Describe(pinholes))));
    QVERIFY2(specks.empty(),
             qPrintable(QStringLiteral("%1 loose specks: %2").arg(specks.size()).arg(Describe(specks))));
    QVERIFY2(int(hs.size()) >= minHoles && int(hs.size()) <= maxHoles,
             qPrintable(QStringLiteral("%1 holes: %2").arg(hs.size()).arg(Describe(hs))));
}

void TestSymbols::identity_data()
{
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("scale");
    const char* const names[] = {"starburst", "pinwheel", "quatrefoil", "star",
                                 "rosette",   "blossom",  "cross",      "apple"};
    for (int scale : {1, 2})
        for (int k = 1; k <= 8; ++k)
            QTest::newRow(
                qPrintable(QStringLiteral("%1 %2 %3x").arg(k).arg(QLatin1String(names[k - 1])).arg(scale)))
                << k << scale;
}

void TestSymbols::identity()
{
    QFETCH(int, k);
    QFETCH(int, scale);
    const QString own = Mismatch(k, SymbolPicture(k, scale), scale);
    QVERIFY2(own.isEmpty(), qPrintable(own));
    // And no other symbol's picture fits its description: two pictures
    // swapped fail both ways.
    for (int j = 1; j <= 8; ++j)
        if (j != k)
            QVERIFY2(
                !Mismatch(k, SymbolPicture(j, scale), scale).isEmpty(),
                qPrintable(
                    QStringLiteral("symbol%1's picture fits the description of symbol %2").arg(j).arg(k)));
}

QTEST_GUILESS_MAIN(TestSymbols)
#include "tst_symbols.moc"
