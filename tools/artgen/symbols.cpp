// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The eight golden symbols and the green check mark, on black.
#include "art.h"

#include <QPainterPathStroker>
#include <QTransform>

#include <cmath>
#include <numbers>
#include <vector>

namespace artgen {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kSuper = 4;  // supersampling of the small pictures

QPointF polar(QPointF c, double r, double deg)
{
    const double a = deg * kPi / 180.0;
    return {c.x() + r * std::cos(a), c.y() + r * std::sin(a)};
}

QPainterPath stroked(const QPainterPath& p, double width, Qt::PenJoinStyle join = Qt::RoundJoin,
                     Qt::PenCapStyle cap = Qt::RoundCap)
{
    QPainterPathStroker s;
    s.setWidth(width);
    s.setJoinStyle(join);
    s.setCapStyle(cap);
    s.setMiterLimit(8);
    return s.createStroke(p);
}

// A tapered spike from `a` (width `wa`) to a point at `b`.
QPainterPath spike(QPointF a, QPointF b, double wa, double wb = 0)
{
    const QPointF d = b - a;
    const double len = std::hypot(d.x(), d.y());
    const QPointF n(-d.y() / len, d.x() / len);
    QPainterPath p;
    p.moveTo(a + n * (wa / 2));
    p.lineTo(b + n * (wb / 2));
    if (wb > 0)
        p.lineTo(b - n * (wb / 2));
    p.lineTo(a - n * (wa / 2));
    p.closeSubpath();
    return p;
}

QPainterPath circle(QPointF c, double r)
{
    QPainterPath p;
    p.addEllipse(c, r, r);
    return p;
}

QPainterPath ellipse(QPointF c, double rx, double ry)
{
    QPainterPath p;
    p.addEllipse(c, rx, ry);
    return p;
}

// A teardrop with its round end at distance r0 + len from `c` along `deg`
// and its point at r0.
QPainterPath teardrop(QPointF c, double deg, double r0, double len, double width)
{
    QPainterPath p;
    const double rr = width / 2;
    // In local coordinates: point at (0,0), axis along +x.
    p.moveTo(0, 0);
    p.cubicTo(len * 0.35, -rr * 0.25, len - rr * 1.9, -rr, len - rr, -rr);
    p.arcTo(QRectF(len - 2 * rr, -rr, 2 * rr, 2 * rr), 90, -180);
    p.cubicTo(len - rr * 1.9, rr, len * 0.35, rr * 0.25, 0, 0);
    p.closeSubpath();
    QTransform t;
    t.translate(c.x(), c.y());
    t.rotate(deg);
    t.translate(r0, 0);
    return t.map(p);
}

QPainterPath starPolygon(QPointF c, double rOuter, double rInner, int points, double startDeg)
{
    QPainterPath p;
    for (int i = 0; i < points * 2; ++i) {
        const double r = (i % 2 == 0) ? rOuter : rInner;
        const QPointF q = polar(c, r, startDeg + i * 180.0 / points);
        if (i == 0)
            p.moveTo(q);
        else
            p.lineTo(q);
    }
    p.closeSubpath();
    return p;
}

// Each part is drawn on its own, so that overlapping parts always unite
// whatever the direction of their outlines.
struct Shape {
    std::vector<QPainterPath> solid;    // what is gold
    std::vector<QPainterPath> holes;    // cut out again (see-through)
    std::vector<QPainterPath> inlay;    // gold again, inside a hole
    std::vector<QPainterPath> engrave;  // grooves cut into the gold, dark but not see-through
};

// Outlines of a pixel's width or less break up and read as grey wire at the
// catalogue's size: there every outline is drawn at least this wide.
double outline(double width, int scale) { return scale == 1 ? std::max(width, 3.3) : width; }

const QPointF kC(25, 25);

Shape starburst()
{
    Shape s;
    s.solid.push_back(circle(kC, 6.2));
    for (int i = 0; i < 4; ++i) {
        const double deg = 45 + 90 * i;
        // The tip keeps a little width: a diagonal line of single pixels
        // falls apart into loose dots.
        s.solid.push_back(spike(polar(kC, 2.0, deg), polar(kC, 30.2, deg), 6.4, 1.5));
    }
    for (int i = 0; i < 4; ++i) {
        const double deg = 90.0 * i;
        QTransform t;
        t.translate(kC.x(), kC.y());
        t.rotate(deg);
        // A bundle of three parallel rays along +x, the middle one longest.
        QPainterPath b;
        b.setFillRule(Qt::WindingFill);
        b.addPath(spike({3, 0}, {22.2, 0}, 4.4));
        b.addPath(spike({4, -5.6}, {17.6, -5.6}, 3.2));
        b.addPath(spike({4, 5.6}, {17.6, 5.6}, 3.2));
        s.solid.push_back(t.map(b));
    }
    s.holes = {circle(kC, 1.9)};
    return s;
}

Shape pinwheel(int scale)
{
    Shape s;
    for (int i = 0; i < 5; ++i) {
        const double base = -90 + 72.0 * i;
        // A curved triangle: from the hub out to its tip, back along the
        // blade's outer edge and in again along a curve.
        const QPointF a = polar(kC, 3.0, base - 20);
        const QPointF tip = polar(kC, 21.9, base);
        const QPointF back = polar(kC, 17.0, base + 62);
        QPainterPath blade;
        blade.moveTo(a);
        blade.quadTo(polar(kC, 14.0, base - 14), tip);
        blade.quadTo(polar(kC, 21.5, base + 34), back);
        blade.quadTo(polar(kC, 8.5, base + 50), a);
        blade.closeSubpath();
        s.solid.push_back(stroked(blade, outline(2.9, scale), Qt::RoundJoin));
    }
    s.solid.push_back(circle(kC, 4.2));
    return s;
}

Shape quatrefoil()
{
    Shape s;
    const double d = 11.6, r = 11.0;
    for (int i = 0; i < 4; ++i)
        s.solid.push_back(circle(polar(kC, d, 90.0 * i), r));
    s.solid.push_back(circle(kC, 8));
    // Top: a round loop; bottom: a drop; left and right: upright ovals.
    s.holes.push_back(circle(polar(kC, d + 1.2, -90), 4.2));
    s.holes.push_back(teardrop(kC, 90, d - 3.8, 9.8, 7.0));
    s.holes.push_back(ellipse(polar(kC, d + 1.0, 180), 3.0, 4.8));
    s.holes.push_back(ellipse(polar(kC, d + 1.0, 0), 3.0, 4.8));
    return s;
}

Shape star()
{
    Shape s;
    const QPointF c(25, 27.1);
    const double R = 24.0, ratio = 0.44, w = 3.6;
    const QPainterPath outer = starPolygon(c, R, R * ratio, 5, -90);
    // Every edge of a regular star touches one circle, so the inward offset
    // of the outline by w is the same star scaled about its centre.
    const QPointF v0 = polar(c, R, -90), v1 = polar(c, R * ratio, -90 + 36);
    const QPointF e = v1 - v0;
    const double len = std::hypot(e.x(), e.y());
    const double dist = std::abs((c.x() - v0.x()) * e.y() - (c.y() - v0.y()) * e.x()) / len;
    const double k = (dist - w) / dist;
    const QPainterPath inner = starPolygon(c, R * k, R * ratio * k, 5, -90);
    s.solid = {outer};
    s.holes = {inner};
    s.inlay = {circle(c, R * ratio * k * 0.62)};
    return s;
}

Shape rosette(int scale)
{
    Shape s;
    for (int i = 0; i < 5; ++i) {
        const double deg = -90 + 72.0 * i;
        // A rounded petal outline from the inner flower out to the rim.
        QPainterPath petal;
        petal.moveTo(polar(kC, 9.0, deg - 25));
        petal.cubicTo(polar(kC, 15.5, deg - 40), polar(kC, 24.1, deg - 22), polar(kC, 22.0, deg));
        petal.cubicTo(polar(kC, 24.1, deg + 22), polar(kC, 15.5, deg + 40), polar(kC, 9.0, deg + 25));
        petal.quadTo(polar(kC, 7.0, deg), polar(kC, 9.0, deg - 25));
        petal.closeSubpath();
        s.solid.push_back(stroked(petal, outline(2.5, scale), Qt::RoundJoin));
    }
    // The filled flower in the middle, a point into each petal.
    QPainterPath flower;
    for (int i = 0; i < 5; ++i) {
        const double deg = -90 + 72.0 * i;
        const QPointF tip = polar(kC, 15.0, deg);
        const QPointF left = polar(kC, 5.6, deg - 36), right = polar(kC, 5.6, deg + 36);
        if (i == 0)
            flower.moveTo(left);
        flower.cubicTo(polar(kC, 9.5, deg - 30), polar(kC, 14.6, deg - 13), tip);
        flower.cubicTo(polar(kC, 14.6, deg + 13), polar(kC, 9.5, deg + 30), right);
    }
    flower.closeSubpath();
    s.solid.push_back(flower);
    return s;
}

Shape blossom(int scale)
{
    Shape s;
    for (int i = 0; i < 6; ++i) {
        const double deg = -90 + 60.0 * i;
        const bool loop = i % 2 == 0;  // top, lower right, lower left
        if (loop)
            s.solid.push_back(
                stroked(teardrop(kC, deg, 4.6, 17.6, 11.4), outline(2.5, scale), Qt::RoundJoin));
        else
            s.solid.push_back(teardrop(kC, deg, 5.2, 16.6, 9.6));
    }
    s.solid.push_back(circle(kC, 5.4));
    return s;
}

QPainterPath crossPath(double lo, double hi, double armLo, double armHi)
{
    QPainterPath p;
    p.moveTo(armLo, lo);
    p.lineTo(armHi, lo);
    p.lineTo(armHi, armLo);
    p.lineTo(hi, armLo);
    p.lineTo(hi, armHi);
    p.lineTo(armHi, armHi);
    p.lineTo(armHi, hi);
    p.lineTo(armLo, hi);
    p.lineTo(armLo, armHi);
    p.lineTo(lo, armHi);
    p.lineTo(lo, armLo);
    p.lineTo(armLo, armLo);
    p.closeSubpath();
    return p;
}

Shape cross()
{
    Shape s;
    s.solid = {crossPath(3, 47, 17, 33)};
    // The inner outline: a see-through groove following the cross inside.
    s.holes = {crossPath(7, 43, 21, 29).subtracted(crossPath(8, 42, 22, 28))};
    return s;
}

Shape apple()
{
    Shape s;
    QPainterPath body;
    // A round fruit, a little wider than high, with the dip for the stem.
    body.moveTo(25, 16.2);
    body.cubicTo(30, 11.6, 45.5, 11.0, 46.2, 26.5);
    body.cubicTo(46.6, 37.5, 38.5, 47.0, 31.0, 46.8);
    body.cubicTo(28.0, 46.7, 27.0, 45.4, 25, 45.4);
    body.cubicTo(23.0, 45.4, 22.0, 46.7, 19.0, 46.8);
    body.cubicTo(11.5, 47.0, 3.4, 37.5, 3.8, 26.5);
    body.cubicTo(4.5, 11.0, 20, 11.6, 25, 16.2);
    body.closeSubpath();
    QPainterPath stem;
    stem.moveTo(25, 17.5);
    stem.cubicTo(25.2, 12.0, 23.5, 7.5, 20.2, 4.9);
    stem.cubicTo(18.6, 3.7, 16.8, 4.4, 17.4, 6.1);
    QPainterPath leaf;
    leaf.moveTo(26.2, 11.0);
    leaf.cubicTo(29.0, 4.2, 36.5, 2.2, 42.5, 3.6);
    leaf.cubicTo(39.5, 9.8, 32.5, 12.8, 26.2, 11.0);
    leaf.closeSubpath();
    s.solid.push_back(body);
    s.solid.push_back(stroked(stem, 2.6));
    s.solid.push_back(leaf);
    // The curl at the lower left and the leaf's vein, engraved: cut through,
    // their thin lines would break into a scatter of see-through dots.
    QPainterPath curl;
    curl.moveTo(26.0, 42.6);
    curl.cubicTo(17.0, 43.6, 9.6, 40.0, 8.6, 33.4);
    curl.cubicTo(8.0, 29.0, 13.2, 27.4, 14.8, 30.6);
    curl.cubicTo(16.0, 33.2, 13.4, 35.4, 11.9, 33.4);
    QPainterPath vein;
    vein.moveTo(28.2, 9.9);
    vein.quadTo(34.0, 6.2, 39.6, 4.6);
    s.engrave.push_back(stroked(curl, 1.7));
    s.engrave.push_back(stroked(vein, 1.2));
    return s;
}

Shape shapeOf(int symbol, int scale)
{
    switch (symbol) {
    case 1: return starburst();
    case 2: return pinwheel(scale);
    case 3: return quatrefoil();
    case 4: return star();
    case 5: return rosette(scale);
    case 6: return blossom(scale);
    case 7: return cross();
    default: return apple();
    }
}

// Pale polished gold: dark brown in the shade, the body colour where the
// surface faces up, near white where it faces the light.
Rgb gold(float lit, float spec)
{
    static const Ramp ramp = {
        {-0.35f, rgb8(36, 22, 10)},   {0.05f, rgb8(82, 56, 30)},    {0.30f, rgb8(138, 116, 84)},
        {0.48f, rgb8(172, 158, 130)}, {0.57f, rgb8(182, 169, 143)}, {0.72f, rgb8(212, 201, 174)},
        {0.86f, rgb8(238, 231, 210)}, {1.0f, rgb8(252, 249, 238)},
    };
    Rgb c = ramp(lit);
    c = c + Rgb{1.f, 0.98f, 0.92f} * (spec * 0.75f);
    return c;
}

}  // namespace

// What a polished face mirrors, from the top left down: a bright sky, a
// dark band of horizon, a dimmer glow of the ground. `u` runs across the
// symbol from its upper left (-1) to its lower right (1); the bevels bend
// the bands as they tilt.
float reflection(float u)
{
    const auto band = [u](float at, float width) { return std::exp(-(u - at) * (u - at) / (width * width)); };
    return 0.34f * band(-0.55f, 0.24f) - 0.24f * band(0.02f, 0.2f) + 0.08f * band(0.6f, 0.25f);
}

Picture drawSymbol(int symbol, int scale)
{
    const Shape shape = shapeOf(symbol, scale);
    const bool hard = symbol == 7;
    Canvas c(50, 50, float(scale * kSuper));
    const Field cov = coverage(c, [&](QPainter& p) {
        for (const QPainterPath& part : shape.solid)
            p.drawPath(part);
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        for (const QPainterPath& part : shape.holes)
            p.drawPath(part);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        for (const QPainterPath& part : shape.inlay)
            p.drawPath(part);
    });
    const Field groove = shape.engrave.empty()
                             ? c.blank()
                             : blur(coverage(c,
                                             [&](QPainter& p) {
                                                 for (const QPainterPath& part : shape.engrave)
                                                     p.drawPath(part);
                                             }),
                                    int(c.scale * 0.2f), 2);
    const Field dist = insideDistance(cov, c.scale);
    // The cross is bevelled flat (crisp facets); the others are rounded like
    // cast and polished metal.
    const float bevel = hard ? 1.5f : 2.2f;
    Field height = c.blank();
    for (size_t i = 0; i < height.v.size(); ++i) {
        const float t = std::min(dist.v[i] / bevel, 1.f);
        height.v[i] =
            hard ? bevel * 0.9f * t : bevel * 0.85f * std::sqrt(std::max(0.f, 1.f - (1.f - t) * (1.f - t)));
        height.v[i] -= 0.8f * groove.v[i];
    }
    if (!hard)
        height = blur(height, int(c.scale * 0.25f), 2);
    const Light l = light();
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const float a = cov.at(x, y);
            if (a <= 0) {
                c.at(x, y) = Rgb{};
                continue;
            }
            const Normal n = normalAt(height, x, y, c.scale);
            const float u = ((c.lx(x) - 25.f) + (c.ly(y) - 25.f)) / 36.f + 0.7f * (n.x + n.y);
            Rgb col = gold(dot(n, l) + reflection(u), specular(n, 60.f));
            col = mix(col, rgb8(62, 42, 22), 0.85f * groove.at(x, y));
            c.at(x, y) = col * a;
        }
    const Rgb rim = rgb8(34, 23, 13);
    return finishTransparent(c, cov, kSuper, hard, &rim);
}

Picture drawCheckmark(int scale)
{
    Canvas c(20, 20, float(scale * kSuper));
    QPainterPath tick;
    tick.moveTo(2.4, 10.2);
    tick.lineTo(7.4, 16.0);
    tick.lineTo(18.0, 1.9);
    const QPainterPath shape = stroked(tick, 3.6, Qt::MiterJoin, Qt::FlatCap);
    const Field cov = coverage(c, shape);
    const Field dist = insideDistance(cov, c.scale);
    const Light l = light();
    Field height = c.blank();
    for (size_t i = 0; i < height.v.size(); ++i)
        height.v[i] =
            1.4f * std::sqrt(std::max(0.f, 1.f - std::pow(1.f - std::min(dist.v[i] / 1.6f, 1.f), 2.f)));
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const float a = cov.at(x, y);
            const Normal n = normalAt(height, x, y, c.scale);
            // Green only: about 190 on the face, darker along the edges.
            const float lit = dot(n, l);
            float g = 190.f / 255.f * (0.45f + 0.55f * smoothstep(-0.2f, 0.56f, lit)) +
                      0.25f * std::max(0.f, lit - 0.6f) + 0.25f * specular(n, 40.f);
            c.at(x, y) = Rgb{0.f, std::min(g, 1.f) * a, 0.f};
        }
    return finishTransparent(c, cov, kSuper, false);
}

}  // namespace artgen
