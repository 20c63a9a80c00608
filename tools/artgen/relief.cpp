#include "relief.h"

#include <algorithm>
#include <cmath>

namespace artgen {

Field bevelHeight(const Field &dist, float width, float depth, Profile profile)
{
    Field h(dist.w, dist.h);
    for (size_t i = 0; i < h.v.size(); ++i) {
        const float t = std::min(dist.v[i] / width, 1.f);
        h.v[i] = profile == Profile::Round ? depth * std::sqrt(std::max(0.f, 1.f - (1.f - t) * (1.f - t)))
                                           : depth * t;
    }
    return h;
}

void castShadow(Canvas &c, const Field &cov, float dx, float dy, float softness, float strength)
{
    const Field s = blur(shifted(cov, dx * c.scale, dy * c.scale), std::max(1, int(softness * c.scale / 1.7f)), 3);
    for (size_t i = 0; i < c.px.size(); ++i)
        c.px[i] = c.px[i] * (1.f - strength * clamp01(s.v[i]));
}

void paintRelief(Canvas &c, const Field &cov, const Field &height, const Field &dist, const Shader &shade)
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

float woodGrain(const Noise &noise, float u, float v, float period)
{
    // Growth rings seen along the board: stripes across v, bent by a slow
    // warp and roughened by fine fibres.
    const float warp = 2.4f * period * noise.fbm(u * 0.012f, v * 0.045f, 3) + 0.35f * period * noise(u * 0.05f, v * 0.2f);
    const float phase = (v + warp) / period;
    const float ring = phase - std::floor(phase);
    // Late wood is a narrow dark band at the end of each ring.
    const float late = smoothstep(0.62f, 0.82f, ring) * (1.f - smoothstep(0.9f, 1.f, ring));
    const float fibre = 0.5f + 0.5f * noise(u * 0.08f, v * 1.6f);
    return clamp01(1.f - 0.75f * late - 0.22f * fibre + 0.1f);
}

} // namespace artgen
