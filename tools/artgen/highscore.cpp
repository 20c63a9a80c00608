// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The highscore background: on black, three turned wooden finials on a
// signboard lettered "Die Cracks", carried by two golden posts.
#include "art.h"
#include "relief.h"

#include <cmath>
#include <optional>

namespace artgen {

namespace {

constexpr int kSuper = 2;
const Rgb kBlack = rgb8(2, 2, 2);  // black, but never the key colour

// Radius of a finial at height y (25 at the tip, 140 at the foot): a knob,
// a neck, a flared collar, the big belly and a turned foot.
float finialRadius(float y)
{
    struct Knot {
        float y, r;
    };
    // Piecewise smooth profile through these points (Catmull-Rom).
    static const Knot k[] = {{25.f, 0.f},   {26.5f, 5.5f},   {31.f, 8.6f},  {36.f, 7.4f},  {39.5f, 3.6f},
                             {42.f, 3.4f},  {44.5f, 9.5f},   {47.f, 10.f},  {49.f, 6.5f},  {52.f, 10.f},
                             {60.f, 34.f},  {72.f, 56.f},    {86.f, 69.5f}, {97.f, 72.5f}, {108.f, 68.f},
                             {119.f, 52.f}, {126.f, 33.f},   {129.f, 20.f}, {131.f, 17.f}, {133.5f, 26.f},
                             {136.f, 30.f}, {138.5f, 29.5f}, {140.f, 27.f}};
    const int n = int(sizeof k / sizeof k[0]);
    if (y <= k[0].y || y >= k[n - 1].y)
        return y <= k[0].y ? 0.f : k[n - 1].r;
    int i = 0;
    while (i < n - 2 && y > k[i + 1].y)
        ++i;
    const Knot &p1 = k[i], &p2 = k[i + 1];
    const Knot &p0 = k[i > 0 ? i - 1 : i], &p3 = k[i + 2 < n ? i + 2 : i + 1];
    const float t = (y - p1.y) / (p2.y - p1.y);
    // Tangents scaled to the knot spacing (non-uniform Catmull-Rom).
    const float m1 = (p2.r - p0.r) / (p2.y - p0.y) * (p2.y - p1.y);
    const float m2 = (p3.r - p1.r) / (p3.y - p1.y) * (p2.y - p1.y);
    const float t2 = t * t, t3 = t2 * t;
    return std::max(0.f, (2 * t3 - 3 * t2 + 1) * p1.r + (t3 - 2 * t2 + t) * m1 + (-2 * t3 + 3 * t2) * p2.r +
                             (t3 - t2) * m2);
}

// One pixel across a body turned on a lathe: `dx` from its axis, where its
// radius is `r` and grows by `dr` per unit downwards. Gives the pixel's
// coverage (edges smoothed at the picture's scale), the cosine and sine of
// its angle round the axis, and the surface normal; nothing where the pixel
// misses the body.
struct TurnedPixel {
    float coverage, cphi, sphi;
    Normal n;
};

std::optional<TurnedPixel> turnedPixel(float dx, float r, float dr, float scale)
{
    const float edge = r - std::abs(dx);
    if (edge <= -0.7f)
        return std::nullopt;
    const float cphi = std::clamp(dx / r, -1.f, 1.f);
    const float sphi = std::sqrt(std::max(0.f, 1.f - cphi * cphi));
    float nx = cphi, ny = -dr, nz = sphi;
    const float nl = std::sqrt(nx * nx + ny * ny + nz * nz);
    return TurnedPixel{clamp01(edge * scale + 0.5f), cphi, sphi, Normal{nx / nl, ny / nl, nz / nl}};
}

void renderFinial(Canvas& c, float cx, const Noise& grain, float seedShift)
{
    const Light l = light();
    for (int y = 0; y < c.h; ++y) {
        const float ly = c.ly(y);
        if (ly < 24.f || ly > 141.f)
            continue;
        const float r = finialRadius(ly);
        if (r <= 0.2f)
            continue;
        const float dr = (finialRadius(ly + 0.25f) - finialRadius(ly - 0.25f)) / 0.5f;
        for (int x = 0; x < c.w; ++x) {
            const float dx = c.lx(x) - cx;
            const auto px = turnedPixel(dx, r, dr, c.scale);
            if (!px)
                continue;
            const auto [a, cphi, sphi, n] = *px;
            // Growth rings of the block it was turned from: cylinders round
            // an axis behind and beside the finial's own.
            const float depth = r * sphi;
            const float ringR = std::hypot(dx - 41.f - seedShift, depth + 58.f);
            const float g = woodGrain(grain, ly * 1.5f + seedShift * 7.f, ringR, 6.5f);
            Rgb wood = mix(rgb8(112, 56, 22), rgb8(190, 118, 56), g);
            const float lit = dot(n, l);
            const float diffuse = 0.28f + 0.95f * std::max(0.f, lit);
            // Varnish: a sharp highlight plus a soft sheen.
            Rgb col = wood * diffuse +
                      Rgb{1, 0.93f, 0.82f} * (0.75f * specular(n, 60.f) + 0.12f * specular(n, 8.f));
            // Rim light from the dark surroundings fades the silhouette.
            col = col * (0.55f + 0.45f * smoothstep(0.f, 0.35f, sphi));
            over(c.at(x, y), col, a);
        }
    }
}

void renderPost(Canvas& c, float x0, float x1)
{
    const float cx = (x0 + x1) / 2, r = (x1 - x0) / 2;
    const Ramp goldRamp = {{-0.4f, rgb8(58, 36, 8)},     {0.05f, rgb8(120, 82, 22)},
                           {0.35f, rgb8(186, 142, 52)},  {0.6f, rgb8(222, 186, 90)},
                           {0.82f, rgb8(248, 226, 150)}, {1.f, rgb8(255, 250, 220)}};
    const Light l = light();
    for (int y = 0; y < c.h; ++y) {
        const float ly = c.ly(y);
        if (ly < 190.f)
            continue;
        // A turned collar under the plank, then the plain shaft.
        float rr = r;
        float dr = 0;
        const auto bump = [&](float at, float width, float height) {
            const float t = (ly - at) / width;
            if (std::abs(t) < 1.f) {
                const float s = std::cos(t * 1.5707963f);
                rr += height * s * s;
                dr += height * 2.f * s * -std::sin(t * 1.5707963f) * 1.5707963f / width;
            }
        };
        bump(200.f, 5.f, 2.5f);
        bump(210.f, 3.f, 1.8f);
        for (int x = 0; x < c.w; ++x) {
            const float dx = c.lx(x) - cx;
            const auto px = turnedPixel(dx, rr, dr, c.scale);
            if (!px)
                continue;
            const auto [a, cphi, sphi, n] = *px;
            // Polished metal mirrors the dark room with a bright window: a
            // band of light left of the axis and a thin second one right.
            const float lit = dot(n, l) + 0.35f * std::exp(-std::pow((cphi + 0.45f) / 0.16f, 2.f)) +
                              0.18f * std::exp(-std::pow((cphi - 0.62f) / 0.08f, 2.f));
            Rgb col = goldRamp(lit) + Rgb{1, 0.97f, 0.85f} * (0.5f * specular(n, 80.f));
            over(c.at(x, y), col, a);
        }
    }
}

QPainterPath plankPath()
{
    QPainterPath p;
    p.moveTo(0, 140);
    p.lineTo(450, 140);
    p.lineTo(450, 149);
    p.lineTo(400, 195);
    p.lineTo(50, 195);
    p.lineTo(0, 149);
    p.closeSubpath();
    return p;
}

}  // namespace

Picture drawHighscore(int scale)
{
    Canvas c(450, 337, float(scale * kSuper));
    for (auto& p : c.px)
        p = kBlack;
    const Noise grain(41), plankGrain(42);

    renderPost(c, 61, 94);
    renderPost(c, 355, 388);

    // The plank: warm wood, its grain along its length, rounded edges.
    const QPainterPath plank = plankPath();
    const Field plankCov = coverage(c, plank);
    castShadow(c, plankCov, 2.f, 6.f, 4.f, 0.7f);
    {
        const Field dist = insideDistance(plankCov, c.scale);
        Field h = bevelHeight(dist, 4.f, 3.f, Profile::Round);
        const Light l = light();
        paintRelief(c, plankCov, h, dist, [&](float x, float y, const Normal& n, float rim) {
            const float g = woodGrain(plankGrain, x, y * 1.0f + 8.f * std::sin(x / 90.f), 4.6f);
            Rgb wood = mix(rgb8(126, 66, 26), rgb8(206, 136, 70), g);
            const float lit = dot(n, l) - l.z;
            wood = wood * (1.f + 1.0f * lit) + Rgb{1, 0.93f, 0.82f} * (0.35f * specular(n, 40.f));
            return wood * (0.5f + 0.5f * smoothstep(0.f, 1.2f, rim));
        });
    }

    // The finials stand on the plank and shade it a little at their feet.
    {
        Field silhouette = c.blank();
        for (int y = 0; y < c.h; ++y) {
            const float r = c.ly(y) <= 140.f ? finialRadius(c.ly(y)) : 0.f;
            for (int x = 0; x < c.w; ++x)
                for (int i = 0; i < 3; ++i)
                    if (std::abs(c.lx(x) - (75.f + 150.f * float(i))) < r)
                        silhouette.at(x, y) = 1.f;
        }
        castShadow(c, silhouette, 5.f, 3.f, 3.f, 0.5f);
    }
    for (int i = 0; i < 3; ++i) {
        const float cx = 75.f + 150.f * float(i);
        renderFinial(c, cx, grain, float(i) * 13.f);
    }

    // "Die Cracks" in raised yellow letters.
    {
        const QFont font = loadFont(QStringLiteral("URWBookman-Demi.otf"), QStringLiteral("Demi"), 400);
        QPainterPath text;
        text.addText(0, 0, font, QStringLiteral("Die Cracks"));
        const QRectF r = text.boundingRect();
        const float height = 31.f, width = float(r.width() / r.height()) * height;
        QTransform t;
        t.translate(225.0 - width / 2.0, 151.5);
        t.scale(width / r.width(), height / r.height());
        t.translate(-r.left(), -r.top());
        text = t.map(text);
        const Field cov = coverage(c, text);
        castShadow(c, cov, 2.f, 2.5f, 2.f, 0.7f);
        const Field dist = insideDistance(cov, c.scale);
        Field h = bevelHeight(dist, 2.f, 1.8f, Profile::Round);
        const Ramp yellow = {{-0.4f, rgb8(96, 60, 0)},    {0.1f, rgb8(170, 128, 0)},
                             {0.4f, rgb8(232, 196, 0)},   {0.56f, rgb8(252, 226, 24)},
                             {0.8f, rgb8(255, 246, 120)}, {1.f, rgb8(255, 255, 210)}};
        paintRelief(c, cov, h, dist, [&](float, float, const Normal& n, float) {
            return yellow(dot(n, light())) + Rgb{1, 1, 0.9f} * (0.5f * specular(n, 50.f));
        });
    }
    return finishOpaque(c, kSuper);
}

}  // namespace artgen
