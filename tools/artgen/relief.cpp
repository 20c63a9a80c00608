// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "relief.h"

#include <algorithm>
#include <cmath>

namespace artgen {

Field bevelHeight(const Field& dist, float width, float depth, Profile profile)
{
    Field h(dist.w, dist.h);
    for (size_t i = 0; i < h.v.size(); ++i) {
        const float t = std::min(dist.v[i] / width, 1.f);
        h.v[i] = profile == Profile::Round ? depth * std::sqrt(std::max(0.f, 1.f - (1.f - t) * (1.f - t)))
                                           : depth * t;
    }
    return h;
}

void castShadow(Canvas& c, const Field& cov, float dx, float dy, float softness, float strength)
{
    const Field s =
        blur(shifted(cov, dx * c.scale, dy * c.scale), std::max(1, int(softness * c.scale / 1.7f)), 3);
    for (size_t i = 0; i < c.px.size(); ++i)
        c.px[i] = c.px[i] * (1.f - strength * clamp01(s.v[i]));
}

void paintRelief(Canvas& c, const Field& cov, const Field& height, const Field& dist, const Shader& shade)
{
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const float a = cov.at(x, y);
            if (a <= 0.f)
                continue;
            const Normal n = normalAt(height, x, y, c.scale);
            over(c.at(x, y), shade(c.lx(x), c.ly(y), n, dist.at(x, y)), a);
        }
}

float woodGrain(const Noise& noise, float u, float v, float period)
{
    // Growth rings seen along the board: stripes across v, bent by a slow
    // warp, their spacing and darkness varying from ring to ring, and
    // roughened by fine fibres that run along the grain.
    const float warp =
        2.2f * period * noise.fbm(u * 0.010f, v * 0.040f, 3) + 0.3f * period * noise(u * 0.045f, v * 0.18f);
    const float phase = (v + warp) / period + 0.6f * noise(v * 0.013f + 3.1f, u * 0.003f);
    const float ringIndex = std::floor(phase);
    const float ring = phase - ringIndex;
    const float depth = 0.45f + 0.4f * (0.5f + 0.5f * noise(ringIndex * 0.71f + 0.3f, 5.7f));
    const float width = 0.16f + 0.1f * (0.5f + 0.5f * noise(ringIndex * 0.53f, 2.3f));
    // Late wood: a narrow dark band that ends each ring sharply and fades
    // in gradually.
    const float late =
        smoothstep(0.98f - width * 2.2f, 0.98f - width * 0.3f, ring) * (1.f - smoothstep(0.97f, 1.f, ring));
    const float fibre = 0.5f + 0.5f * noise(u * 0.03f, v * 1.3f);
    const float fleck = 0.5f + 0.5f * noise(u * 0.11f, v * 0.9f);
    return clamp01(1.f - depth * late - 0.16f * fibre - 0.06f * fleck + 0.08f);
}

}  // namespace artgen
