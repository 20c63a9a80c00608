// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The program-info picture: rippled dunes under a blue sky with clouds, the
// board lying small and tilted on the sand, and the big title rising across
// the picture with its shadow on the sand.
#include "art.h"
#include "relief.h"

#include <QTransform>

#include <cmath>
#include <numbers>

namespace artgen {

namespace {

constexpr int kSuper = 2;
constexpr float kHorizon = 60.f;

float horizonAt(const Noise& n, float x)
{
    // Far dunes break the horizon line.
    return kHorizon - 5.f - 4.f * n.fbm(x / 70.f, 3.1f, 3) - 2.5f * std::sin(x / 37.f + 1.f);
}

void renderSky(Canvas& c, const Noise& cloudNoise, const Noise& hz)
{
    const Ramp sky = {{0.f, rgb8(150, 192, 242)}, {0.55f, rgb8(192, 216, 248)}, {1.f, rgb8(230, 238, 251)}};
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const float lx = c.lx(x), ly = c.ly(y);
            if (ly > horizonAt(hz, lx) + 1.f)
                continue;
            const float t = clamp01(ly / kHorizon);
            Rgb col = sky(t);
            // Cumulus: a soft-edged density field, flattened towards the
            // horizon; lit where the cloud thins towards the sun (upper
            // left), grey-blue in its own shade underneath.
            const float squash = 1.f + 1.4f * t;
            const auto density = [&](float px, float py) {
                return cloudNoise.fbm(px / 64.f, py * squash / 20.f, 5) + 0.2f - 0.12f * t +
                       0.1f * std::sin(px / 53.f + 0.7f);
            };
            const float d = density(lx, ly);
            const float dens = smoothstep(0.03f, 0.28f, d);
            const float lit = clamp01(0.72f + 3.0f * (d - density(lx - 3.f, ly - 4.f)));
            const Rgb cloud = mix(rgb8(188, 198, 222), rgb8(255, 255, 255), lit);
            col = mix(col, cloud, dens);
            c.at(x, y) = col;
        }
}

// A dune's cross-section over one period (t in 0..1): the long windward
// slope rises to a sharp crest at kCrest, the steep slip face falls away.
constexpr float kCrest = 0.72f;

float duneProfile(float t)
{
    if (t < kCrest) {
        const float u = t / kCrest;
        return 0.5f * (u + u * u);
    }
    const float v = (t - kCrest) / (1.f - kCrest);
    return (1.f - v) * (1.f - v);
}

// The height of the sand in world coordinates (x across, z into the
// picture, both in metres of a made-up scale).
float sandHeight(const Noise& dune, const Noise& ripple, float x, float z)
{
    // Dunes: crests across the wind, which blows from the lower left, bent a
    // little by noise. They flatten into the distance, where they would be
    // finer than a pixel.
    const float spacing = 24.f;
    const float phase = (0.62f * x + 0.78f * z) / spacing + 1.1f * dune.fbm(x * 0.011f, z * 0.014f, 2);
    const float t = phase - std::floor(phase);
    const float far = smoothstep(140.f, 55.f, z);
    const float dunes = 2.3f * far * duneProfile(t);
    const float swell = 1.2f * dune.fbm(x * 0.006f + 5.f, z * 0.009f, 2);
    // Wind ripples on the windward slopes (the slip faces are smooth),
    // plain near the viewer and gone where they would shimmer.
    const float windward = smoothstep(kCrest, kCrest - 0.06f, t) * smoothstep(0.f, 0.05f, t);
    const float rp = (0.55f * x + 0.83f * z) * 10.0f + 4.0f * ripple.fbm(x * 0.12f, z * 0.12f, 3);
    const float near = smoothstep(26.f, 6.f, z);
    const float r =
        near * (0.25f + 0.75f * windward) * (0.04f * std::sin(rp) + 0.011f * std::sin(2.f * rp + 0.8f));
    return dunes + swell + r;
}

void renderSand(Canvas& c, const Noise& dune, const Noise& ripple, const Noise& speck, const Noise& hz)
{
    const Ramp sand = {{-0.3f, rgb8(92, 64, 46)},    {0.1f, rgb8(150, 104, 66)},
                       {0.4f, rgb8(204, 152, 96)},   {0.65f, rgb8(232, 188, 126)},
                       {0.85f, rgb8(246, 214, 160)}, {1.f, rgb8(255, 236, 196)}};
    // The sun stands low at the left, a little behind the viewer.
    float sx = -0.78f, sy = 0.42f, sz = -0.3f;
    const float sl = std::sqrt(sx * sx + sy * sy + sz * sz);
    sx /= sl;
    sy /= sl;
    sz /= sl;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const float lx = c.lx(x), ly = c.ly(y);
            const float top = horizonAt(hz, lx);
            if (ly <= top - 1.f)
                continue;
            // Ground plane seen from 2 m height: rows below the horizon map
            // to depth, columns to the side.
            const float dy = std::max(ly - (kHorizon - 8.f), 1.5f);
            const float z = 900.f / dy;
            const float wx = (lx - 200.f) * z / 120.f;
            const float e = 0.05f * z / 40.f + 0.02f;
            const float h0 = sandHeight(dune, ripple, wx, z);
            const float hx = (sandHeight(dune, ripple, wx + e, z) - h0) / e;
            const float hzv = (sandHeight(dune, ripple, wx, z + e) - h0) / e;
            float nx = -hx, ny = 1.f, nz = -hzv;
            const float nl = std::sqrt(nx * nx + ny * ny + nz * nz);
            nx /= nl;
            ny /= nl;
            nz /= nl;
            const float lit = nx * sx + ny * sy + nz * sz;
            // Far sand fades into the haze of the horizon.
            const float haze = smoothstep(30.f, 3.f, dy) * 0.7f;
            Rgb col = sand(0.25f + 0.9f * lit);
            col = col * (0.94f + 0.12f * speck(lx * 1.3f, ly * 1.3f));
            col = mix(col, rgb8(230, 210, 190), haze);
            Rgb& dst = c.at(x, y);
            const float a = clamp01(ly - top + 1.f);
            dst = mix(dst, col, a);
        }
}

// The ornament of the board on its own, with its coverage, for a small copy.
void boardMotif(float scale, Canvas& colour, Field& cov)
{
    colour = Canvas(520, 520, scale);
    Canvas big(700, 525, scale);
    for (auto& p : big.px)
        p = rgb8(230, 186, 124);
    renderBoardOrnament(big);
    const Field full = boardOrnamentCoverage(big);
    const int ox = int(10 * scale), oy = int(16 * scale);
    cov = Field(colour.w, colour.h);
    for (int y = 0; y < colour.h; ++y)
        for (int x = 0; x < colour.w; ++x) {
            const int sx = x + ox, sy = y + oy;
            if (sx >= big.w || sy >= big.h)
                continue;
            colour.at(x, y) = big.at(sx, sy);
            cov.at(x, y) = full.at(sx, sy);
        }
}

}  // namespace

Picture drawInfo(int scale)
{
    const Noise cloud(31), dune(32), ripple(33), speck(34), hz(35);
    Canvas c(400, 300, float(scale * kSuper));
    renderSky(c, cloud, hz);
    renderSand(c, dune, ripple, speck, hz);

    // The dark foreground dune in the lower left, in its own shadow.
    {
        Field shade = c.blank();
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const float lx = c.lx(x), ly = c.ly(y);
                const float edge = 258.f + 0.02f * lx + 0.0009f * lx * lx + 3.f * dune(lx / 30.f, 7.f);
                shade.at(x, y) = smoothstep(edge - 0.8f, edge + 1.8f, ly);
            }
        const Ramp dark = {{0.f, rgb8(96, 70, 52)}, {1.f, rgb8(66, 48, 37)}};
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const float s = shade.at(x, y);
                if (s <= 0)
                    continue;
                const float lx = c.lx(x), ly = c.ly(y);
                const float rip =
                    0.5f +
                    0.3f * std::sin((lx * 0.5f + ly * 1.4f) * 0.45f + 3.f * ripple(lx / 40.f, ly / 25.f)) +
                    0.25f * smoothstep(0.f, 30.f, ly - 262.f);
                Rgb col = dark(rip) * (0.97f + 0.06f * speck(lx * 1.3f, ly * 1.3f));
                over(c.at(x, y), col, s);
            }
    }

    // The small board on the sand, seen in perspective.
    {
        const float ms = 0.5f * float(scale * kSuper);
        Canvas motif(1, 1, 1);
        Field mcov;
        boardMotif(ms, motif, mcov);
        const QPolygonF src({QPointF(0, 0), QPointF(520, 0), QPointF(520, 520), QPointF(0, 520)});
        const QPolygonF dst({QPointF(0, 62), QPointF(175, 60), QPointF(225, 158), QPointF(-30, 170)});
        QTransform t;
        QTransform::quadToQuad(dst, src, t);
        Field cov = c.blank();
        Canvas col(400, 300, c.scale);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const QPointF p = t.map(QPointF(c.lx(x), c.ly(y)));
                if (p.x() < 0 || p.y() < 0 || p.x() >= 520 || p.y() >= 520)
                    continue;
                const float mx = float(p.x()) * motif.scale, my = float(p.y()) * motif.scale;
                const float a = mcov.sample(mx, my);
                if (a <= 0)
                    continue;
                // Bilinear colour from the motif.
                const int ix = std::clamp(int(mx), 0, motif.w - 1), iy = std::clamp(int(my), 0, motif.h - 1);
                col.at(x, y) = motif.at(ix, iy);
                cov.at(x, y) = a;
            }
        castShadow(c, cov, 3.f, 2.f, 2.5f, 0.45f);
        for (size_t i = 0; i < c.px.size(); ++i)
            over(c.px[i], col.px[i], cov.v[i]);
    }

    // The title stands on the sand and recedes from the lower left, near
    // and large, to the upper right, far and small.
    {
        const QRectF box(0, 0, 400, 100);
        QPainterPath title = titlePath(box);
        const QPolygonF from({box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()});
        const QPolygonF to({QPointF(84, 150), QPointF(386, 22), QPointF(393, 70), QPointF(102, 241)});
        QTransform t;
        QTransform::quadToQuad(from, to, t);
        title = t.map(title);
        renderTitle(c, title, QPointF(10, 13), 0.5f, 4.2f);
    }
    return finishOpaque(c, kSuper);
}

}  // namespace artgen
