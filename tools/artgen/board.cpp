// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The board: an embossed orange-gold ground, the eight-pointed star of
// glossy dark-red rays, the wooden centre disc, the inner ring of light
// wooden segments, the outer ring of red-orange tiles and the title.
#include "art.h"
#include "layout.h"
#include "relief.h"

#include <QTransform>

#include <cmath>
#include <numbers>

namespace artgen {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kSuper = 2;
const QPointF kCentre(rondelix::layout::kBoardCentreX, rondelix::layout::kBoardCentreY);

// The middle of the outer ring's field box at index 0..7 (position 1..8
// clockwise from the north-east); the tiles are laid under the boxes.
QPointF outerBoxCentre(int i)
{
    using namespace rondelix::layout;
    const FieldBox& box = BoxOf({2, i + 1});
    return QPointF(box.left + kFieldSize / 2, box.top + kFieldSize / 2);
}

// Direction k (0 = north, clockwise) as a transform from a local frame in
// which +y points outwards from the centre and +x to the right of it.
QTransform spokeFrame(double deg)
{
    QTransform t;
    t.translate(kCentre.x(), kCentre.y());
    t.rotate(deg + 180);  // local +y becomes "north" for deg 0
    return t;
}

QPainterPath rayPath()
{
    QPainterPath p;
    for (int i = 0; i < 8; ++i) {
        QPainterPath r;
        r.moveTo(0, 30);
        r.lineTo(4.2, 60);
        r.lineTo(19.0, 168);
        r.lineTo(0, 240);
        r.lineTo(-19.0, 168);
        r.lineTo(-4.2, 60);
        r.closeSubpath();
        p.addPath(spokeFrame(22.5 + 45.0 * i).map(r));
    }
    p.setFillRule(Qt::WindingFill);
    return p;
}

// One inner segment in its local frame: a pentagon, point outwards, its
// sides parallel to the neighbouring rays so that a narrow spoke stays
// between two segments.
QPainterPath segmentLocal()
{
    const double gap = 3.3, t = std::tan(22.5 * kPi / 180), k = gap / std::cos(22.5 * kPi / 180);
    const double yIn = 44, yShoulder = 136.5, yTip = 163.5;
    QPainterPath p;
    p.moveTo(yIn * t - k, yIn);
    p.lineTo(yShoulder * t - k, yShoulder);
    p.lineTo(0, yTip);
    p.lineTo(-(yShoulder * t - k), yShoulder);
    p.lineTo(-(yIn * t - k), yIn);
    p.closeSubpath();
    return p;
}

QPainterPath segmentsPath()
{
    QPainterPath p;
    for (int i = 0; i < 8; ++i)
        p.addPath(spokeFrame(45.0 * i).map(segmentLocal()));
    return p;
}

QPainterPath tilesPath()
{
    QPainterPath p;
    // Position 1 is north-east: the diagonals are the odd positions.
    for (int i = 0; i < 8; ++i) {
        const QPointF c = outerBoxCentre(i);
        const bool diagonal = (i % 2) == 0;
        QPainterPath t;
        if (diagonal) {
            t.addRect(QRectF(c.x() - 23.5, c.y() - 23.5, 47, 47));
        } else {
            const double h = 31.5;
            t.moveTo(c.x(), c.y() - h);
            t.lineTo(c.x() + h, c.y());
            t.lineTo(c.x(), c.y() + h);
            t.lineTo(c.x() - h, c.y());
            t.closeSubpath();
        }
        p.addPath(t);
    }
    return p;
}

QPainterPath discPath()
{
    QPainterPath p;
    p.addEllipse(kCentre, 50, 50);
    return p;
}

// Local frame coordinates (along, across) of a point for the grain of the
// segment it lies on.
void segmentFrame(float x, float y, float& along, float& across)
{
    const float dx = x - float(kCentre.x()), dy = y - float(kCentre.y());
    float ang = std::atan2(dx, -dy);  // 0 = north, clockwise
    const float step = float(kPi / 4);
    const float k = std::round(ang / step);
    const float a = k * step;
    along = dx * std::sin(a) - dy * std::cos(a);
    across = dx * std::cos(a) + dy * std::sin(a) + 97.f * k;
}

}  // namespace

void renderBoardGround(Canvas& c)
{
    const Noise mottle(11), fine(12), blotch(13);
    const Light l = light();
    Field height = c.blank();
    Field tone = c.blank();
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const float lx = c.lx(x), ly = c.ly(y);
            const float m = mottle.fbm(lx / 11.f, ly / 11.f, 4);
            const float f = fine.fbm(lx / 2.6f, ly / 2.6f, 2);
            const float b = blotch.fbm(lx / 60.f, ly / 60.f, 3);
            height.at(x, y) = 2.3f * m + 0.45f * f;
            tone.at(x, y) = 0.5f + 0.9f * m + 0.6f * b;
        }
    const Rgb dark = rgb8(255, 110, 40), light_ = rgb8(255, 166, 82);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const Normal n = normalAt(height, x, y, c.scale);
            const float lit = dot(n, l) - l.z;
            Rgb col = mix(dark, light_, clamp01(tone.at(x, y)));
            col = col * (1.f + 1.35f * lit) + Rgb{1, 0.9f, 0.7f} * (0.12f * specular(n, 30.f));
            c.at(x, y) = col;
        }
}

Field boardOrnamentCoverage(const Canvas& c)
{
    return coverage(c, [](QPainter& p) {
        p.drawPath(rayPath());
        p.drawPath(segmentsPath());
        p.drawPath(tilesPath());
        p.drawPath(discPath());
    });
}

void renderBoardOrnament(Canvas& c)
{
    const Noise grain(21), grain2(22), glaze(23);
    const QPainterPath rays = rayPath(), segments = segmentsPath(), tiles = tilesPath(), disc = discPath();

    const Field rayCov = coverage(c, rays);
    const Field segCov = coverage(c, segments);
    const Field discCov = coverage(c, disc);
    const Field tileCov = coverage(c, tiles);

    // The whole star lies on the ground and casts one soft shadow.
    Field starCov = rayCov;
    for (size_t i = 0; i < starCov.v.size(); ++i)
        starCov.v[i] = std::max({rayCov.v[i], segCov.v[i], discCov.v[i]});
    castShadow(c, starCov, 4.5f, 5.5f, 5.f, 0.45f);
    castShadow(c, tileCov, 4.f, 5.f, 3.5f, 0.55f);

    // Rays: sharp-ridged, glossy dark red lacquer.
    {
        const Field dist = insideDistance(rayCov, c.scale);
        Field h = bevelHeight(dist, 60.f, 60.f * 0.35f, Profile::Chamfer);
        const Ramp red = {{-0.6f, rgb8(40, 0, 4)},    {-0.1f, rgb8(78, 4, 8)},   {0.3f, rgb8(122, 12, 14)},
                          {0.56f, rgb8(150, 20, 18)}, {0.8f, rgb8(196, 42, 32)}, {1.f, rgb8(236, 90, 70)}};
        paintRelief(c, rayCov, h, dist, [&](float, float, const Normal& n, float rim) {
            Rgb col = red(dot(n, light()));
            col = col + Rgb{1, 0.85f, 0.8f} * (0.85f * specular(n, 90.f));
            return col * (0.55f + 0.45f * smoothstep(0.f, 1.2f, rim));
        });
    }
    // Inner segments: light wood with its grain running outwards.
    {
        const Field dist = insideDistance(segCov, c.scale);
        Field h = bevelHeight(dist, 3.2f, 2.4f, Profile::Round);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                float u, v;
                segmentFrame(c.lx(x), c.ly(y), u, v);
                h.at(x, y) += 0.12f * woodGrain(grain, u, v, 5.5f);
            }
        const Light l = light();
        paintRelief(c, segCov, h, dist, [&](float x, float y, const Normal& n, float rim) {
            float u, v;
            segmentFrame(x, y, u, v);
            const float g = woodGrain(grain, u, v, 5.5f);
            Rgb wood = mix(rgb8(196, 140, 82), rgb8(246, 210, 154), g);
            const float lit = dot(n, l) - l.z;
            wood = wood * (1.f + 0.9f * lit) + Rgb{1, 0.95f, 0.85f} * (0.35f * specular(n, 40.f));
            return wood * (0.6f + 0.4f * smoothstep(0.f, 1.f, rim));
        });
    }
    // Centre disc: red-orange wood, grain across it, a rounded rim.
    {
        const Field dist = insideDistance(discCov, c.scale);
        Field h = bevelHeight(dist, 6.f, 3.5f, Profile::Round);
        const Light l = light();
        paintRelief(c, discCov, h, dist, [&](float x, float y, const Normal& n, float rim) {
            const float g = woodGrain(grain2, x * 0.9f + y * 0.4f, y * 0.9f - x * 0.4f, 7.f);
            Rgb wood = mix(rgb8(160, 54, 22), rgb8(222, 100, 46), g);
            const float lit = dot(n, l) - l.z;
            wood = wood * (1.f + 0.95f * lit) + Rgb{1, 0.9f, 0.8f} * (0.45f * specular(n, 50.f));
            return wood * (0.55f + 0.45f * smoothstep(0.f, 1.f, rim));
        });
    }
    // Outer tiles: red-orange glaze, mottled, bevelled, glossy.
    {
        const Field dist = insideDistance(tileCov, c.scale);
        Field h = bevelHeight(dist, 4.f, 3.2f, Profile::Chamfer);
        h = blur(h, std::max(1, int(c.scale * 0.6f)), 1);
        const Light l = light();
        paintRelief(c, tileCov, h, dist, [&](float x, float y, const Normal& n, float rim) {
            const float m = 0.5f + 0.5f * glaze.fbm(x / 7.f, y / 7.f, 4);
            Rgb col = mix(rgb8(186, 58, 26), rgb8(226, 92, 42), m);
            const float lit = dot(n, l) - l.z;
            col = col * (1.f + 1.0f * lit) + Rgb{1, 0.92f, 0.85f} * (0.6f * specular(n, 60.f));
            return col * (0.55f + 0.45f * smoothstep(0.f, 1.f, rim));
        });
    }
}

Picture drawBoard(int scale)
{
    Canvas c(rondelix::layout::kClientWidth, rondelix::layout::kClientHeight, float(scale * kSuper));
    renderBoardGround(c);
    renderBoardOrnament(c);
    const QPainterPath title = titlePath(QRectF(382, 10, 312, 75));
    renderTitle(c, title, QPointF(4, 5), 0.55f, 3.2f);
    return finishOpaque(c, kSuper);
}

}  // namespace artgen
