// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "raster.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace artgen {

float clamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }

// Eased step from 0 at e0 to 1 at e1, flat at both ends. For e0 = 0, e1 = 10 and x = 2.5, t is
// 0.25 and the result 0.15625. With e0 above e1 it falls instead of rising; the two must differ,
// as their difference is the divisor.
float smoothstep(float e0, float e1, float x)
{
    const float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3.f - 2.f * t);
}

// The stops must be given in ascending order, and there must be at least one, because the lookup
// reads the first and last without a check.
Ramp::Ramp(std::initializer_list<std::pair<float, Rgb>> stops) : stops_(stops) {}

Rgb Ramp::operator()(float t) const
{
    if (t <= stops_.front().first)
        return stops_.front().second;
    // Finds the first stop at or above t and blends from the one before it. With stops at 0, 0.5
    // and 1, t = 0.75 lies halfway between the last two. Two stops at the same position make a
    // hard edge without dividing by zero, as t is then caught by the earlier one.
    for (size_t i = 1; i < stops_.size(); ++i) {
        if (t <= stops_[i].first) {
            const auto& [t0, c0] = stops_[i - 1];
            const auto& [t1, c1] = stops_[i];
            return mix(c0, c1, (t - t0) / (t1 - t0));
        }
    }
    return stops_.back().second;
}

// Repeats the border values outwards, so filters can read past the edge. The field must not be
// empty.
float Field::clampedAt(int x, int y) const
{
    x = std::clamp(x, 0, w - 1);
    y = std::clamp(y, 0, h - 1);
    return at(x, y);
}

float Field::sample(float x, float y) const
{
    // Values belong to pixel centres, so (0.5, 0.5) returns pixel (0, 0) unchanged and (1, 0.5)
    // the mean of pixels 0 and 1. floor is needed for the half pixel at the border: x = 0.25
    // becomes -0.25, giving x0 = -1 and fx = 0.75.
    x -= 0.5f;
    y -= 0.5f;
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - float(x0), fy = y - float(y0);
    const float a = clampedAt(x0, y0), b = clampedAt(x0 + 1, y0);
    const float c = clampedAt(x0, y0 + 1), d = clampedAt(x0 + 1, y0 + 1);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Sizes are rounded to whole pixels: 45 units at scale 1.5 give 68. px is sized from w and h, so
// these must be declared before it in the class.
Canvas::Canvas(int logicalW, int logicalH, float scale_)
    : w(int(std::lround(float(logicalW) * scale_))), h(int(std::lround(float(logicalH) * scale_))),
      scale(scale_), px(size_t(w) * size_t(h))
{
}

Field coverage(const Canvas& c, const std::function<void(QPainter&)>& paint)
{
    QImage img(c.w, c.h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        // The painter works in logical units. Its own block ends it before the pixels are read
        // below. Only alpha is read back, so the colour a callback paints with does not matter,
        // but its opacity does.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.scale(c.scale, c.scale);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        paint(p);
    }
    Field f(c.w, c.h);
    for (int y = 0; y < c.h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < c.w; ++x)
            f.at(x, y) = float(qAlpha(line[x])) / 255.f;
    }
    return f;
}

Field coverage(const Canvas& c, const QPainterPath& path)
{
    return coverage(c, [&](QPainter& p) { p.drawPath(path); });
}

namespace {

// Squared distance transform of one line (Felzenszwalb and Huttenlocher).
void edt1d(const double* f, double* d, int n, std::vector<int>& v, std::vector<double>& z)
{
    // v lists the positions whose parabolas form the lower envelope, and z the borders between
    // them, which is why z has one more element. The caller passes both in so that their memory is
    // reused from line to line.
    v.assign(size_t(n), 0);
    z.assign(size_t(n) + 1, 0.0);
    int k = 0;
    z[0] = -1e30;
    z[1] = 1e30;
    for (int q = 1; q < n; ++q) {
        double s;
        for (;;) {
            const int p = v[size_t(k)];
            // Where the parabolas of p and q cross: for p = 0, q = 4 and both heights 0 it is 16 /
            // 8 = 2. If that is not beyond the start of parabola k, k is hidden completely and is
            // removed. The huge negative z[0] stops k from going below 0.
            s = ((f[q] + double(q) * q) - (f[p] + double(p) * p)) / (2.0 * (q - p));
            if (s <= z[size_t(k)])
                --k;
            else
                break;
        }
        ++k;
        v[size_t(k)] = q;
        z[size_t(k)] = s;
        z[size_t(k) + 1] = 1e30;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        // The borders ascend, so k only moves forward and the pass stays linear in n.
        while (z[size_t(k) + 1] < double(q))
            ++k;
        const int p = v[size_t(k)];
        d[q] = double(q - p) * (q - p) + f[p];
    }
}

}  // namespace

// For pixels at least half covered, the distance to the nearest pixel less covered than that, in
// logical units. The picture's border does not count as outside, so a shape that touches it is not
// measured from there.
Field insideDistance(const Field& cov, float scale)
{
    const int w = cov.w, h = cov.h;
    // Large but finite, because subtracting two infinities in edt1d would give NaN.
    const double big = 1e20;
    std::vector<double> sq(size_t(w) * size_t(h));
    for (size_t i = 0; i < cov.v.size(); ++i)
        sq[i] = cov.v[i] >= 0.5f ? big : 0.0;
    std::vector<int> v;
    std::vector<double> z;
    std::vector<double> in(size_t(std::max(w, h))), out(size_t(std::max(w, h)));
    const auto at = [&](int x, int y) -> double& { return sq[size_t(y) * size_t(w) + size_t(x)]; };
    // Squared distances separate by axis: the columns are done first, and the rows then work on
    // their results.
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y)
            in[size_t(y)] = at(x, y);
        edt1d(in.data(), out.data(), h, v, z);
        for (int y = 0; y < h; ++y)
            at(x, y) = out[size_t(y)];
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            in[size_t(x)] = at(x, y);
        edt1d(in.data(), out.data(), w, v, z);
        for (int x = 0; x < w; ++x)
            at(x, y) = out[size_t(x)];
    }
    Field d(w, h);
    for (size_t i = 0; i < d.v.size(); ++i) {
        const float c = cov.v[i];
        // The coverage refines the whole-pixel distance at the edge. A pixel next to the outside
        // has distance 1, so coverage 0.75 gives 0.75 and full coverage gives 1. The cap bounds
        // the value when the shape fills the picture and there is no outside.
        const float px = c >= 0.5f ? float(std::sqrt(std::min(sq[i], 1e12))) - 1.f + c : 0.5f * c;
        d.v[i] = px / scale;
    }
    return d;
}

// Repeated box blur, which approaches a Gaussian as passes are added. A radius r averages 2r + 1
// values, so r = 2 takes five.
Field blur(const Field& f, int r, int passes)
{
    if (r <= 0)
        return f;
    Field a = f, b(f.w, f.h);
    const float inv = 1.f / float(2 * r + 1);
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < a.h; ++y) {
            float sum = 0;
            for (int x = -r; x <= r; ++x)
                sum += a.clampedAt(x, y);
            for (int x = 0; x < a.w; ++x) {
                b.at(x, y) = sum * inv;
                // The window slides by adding the value that enters and removing the one that
                // leaves, so the cost does not depend on r. Rows go from a to b and columns back
                // from b to a, which leaves each pass's result in a.
                sum += a.clampedAt(x + r + 1, y) - a.clampedAt(x - r, y);
            }
        }
        for (int x = 0; x < a.w; ++x) {
            float sum = 0;
            for (int y = -r; y <= r; ++y)
                sum += b.clampedAt(x, y);
            for (int y = 0; y < a.h; ++y) {
                a.at(x, y) = sum * inv;
                sum += b.clampedAt(x, y + r + 1) - b.clampedAt(x, y - r);
            }
        }
    }
    return a;
}

// Positive dx moves the content right and positive dy moves it down, since each pixel looks back
// by that amount. What comes in from beyond the edge is 0, unlike in sample, which would smear the
// border.
Field shifted(const Field& f, float dx, float dy)
{
    Field o(f.w, f.h);
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x) {
            const float sx = float(x) + 0.5f - dx, sy = float(y) + 0.5f - dy;
            o.at(x, y) = (sx < 0 || sy < 0 || sx > float(f.w) || sy > float(f.h)) ? 0.f : f.sample(sx, sy);
        }
    return o;
}

// Slopes are taken across two pixels, hence the half, and scale turns them from per pixel into per
// logical unit. A slope of 1 to the right gives about (-0.71, 0, 0.71).
Normal normalAt(const Field& height, int x, int y, float scale)
{
    const float dx = (height.clampedAt(x + 1, y) - height.clampedAt(x - 1, y)) * scale * 0.5f;
    const float dy = (height.clampedAt(x, y + 1) - height.clampedAt(x, y - 1)) * scale * 0.5f;
    const float len = std::sqrt(dx * dx + dy * dy + 1.f);
    return {-dx / len, -dy / len, 1.f / len};
}

// Brings the direction set by Light's defaults to unit length, which the half vector in specular
// depends on.
Light light()
{
    Light l;
    const float len = std::sqrt(l.x * l.x + l.y * l.y + l.z * l.z);
    l.x /= len;
    l.y /= len;
    l.z /= len;
    return l;
}

float specular(const Normal& n, float shininess)
{
    const Light l = light();
    // The half vector between the light and a viewer looking straight down the z axis. Higher
    // shininess narrows the highlight. Negative products are cut to 0, as pow of a negative base
    // can be NaN.
    float hx = l.x, hy = l.y, hz = l.z + 1.f;
    const float len = std::sqrt(hx * hx + hy * hy + hz * hz);
    hx /= len;
    hy /= len;
    hz /= len;
    const float d = std::max(0.f, n.x * hx + n.y * hy + n.z * hz);
    return std::pow(d, shininess);
}

Noise::Noise(uint32_t seed)
{
    Rng rng(seed);
    for (int i = 0; i < 256; ++i)
        perm_[i] = i;
    // Shuffles 0 to 255 from the seed, so one seed gives one pattern. The second copy of the table
    // spares a wrap: the largest index used is 255 + 255 + 1 = 511.
    for (int i = 255; i > 0; --i) {
        const int j = int(rng.next() % uint64_t(i + 1));
        std::swap(perm_[i], perm_[j]);
    }
    for (int i = 0; i < 256; ++i)
        perm_[256 + i] = perm_[i];
}

// The low three bits choose one of eight directions, and the result is the dot product of that
// direction with the offset from the lattice corner.
float Noise::grad(int hash, float x, float y) const
{
    switch (hash & 7) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x;
    case 5: return -x;
    case 6: return y;
    default: return -y;
    }
}

float Noise::operator()(float x, float y) const
{
    const float fx = std::floor(x), fy = std::floor(y);
    // The pattern repeats every 256 units, and the mask also wraps negative cells, with -1
    // becoming 255. At whole coordinates the value is 0, so sampling at whole steps alone yields
    // nothing.
    const int xi = int(fx) & 255, yi = int(fy) & 255;
    const float xf = x - fx, yf = y - fy;
    const auto fade = [](float t) { return t * t * t * (t * (t * 6.f - 15.f) + 10.f); };
    const float u = fade(xf), v = fade(yf);
    const int aa = perm_[perm_[xi] + yi], ab = perm_[perm_[xi] + yi + 1];
    const int ba = perm_[perm_[xi + 1] + yi], bb = perm_[perm_[xi + 1] + yi + 1];
    const float x1 = grad(aa, xf, yf) + (grad(ba, xf - 1, yf) - grad(aa, xf, yf)) * u;
    const float x2 = grad(ab, xf, yf - 1) + (grad(bb, xf - 1, yf - 1) - grad(ab, xf, yf - 1)) * u;
    return (x1 + (x2 - x1) * v) * 0.75f;
}

// Dividing by the summed amplitudes keeps the range independent of the number of octaves; three
// with gain 0.5 add up to 1.75. At least one octave is needed, or norm is 0.
float Noise::fbm(float x, float y, int octaves, float lacunarity, float gain) const
{
    float sum = 0, amp = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        // Each octave is shifted so that the lattices do not line up.
        sum += amp * (*this)(x + float(i) * 17.31f, y - float(i) * 9.77f);
        norm += amp;
        amp *= gain;
        x *= lacunarity;
        y *= lacunarity;
    }
    return sum / norm;
}

uint64_t Rng::next()
{
    // SplitMix64: the state moves on by a fixed step and the mixing is done on a copy. The
    // wrap-around of the unsigned products is intended.
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Keeps the top 24 bits, as many as a float holds exactly, so the result can be 0 but never rounds
// up to 1.
float Rng::uniform() { return float(next() >> 40) / float(1ull << 24); }

Canvas downsample(const Canvas& c, int factor)
{
    // The size given here is only provisional and is replaced below. Columns and rows that do not
    // fill a block are dropped: width 10 with factor 4 gives 2 and leaves the last two unread.
    // Dividing the scale too keeps the logical size.
    Canvas o(1, 1, 1);
    o.w = c.w / factor;
    o.h = c.h / factor;
    o.scale = c.scale / float(factor);
    o.px.assign(size_t(o.w) * size_t(o.h), Rgb{});
    const float inv = 1.f / float(factor * factor);
    for (int y = 0; y < o.h; ++y)
        for (int x = 0; x < o.w; ++x) {
            Rgb s;
            for (int j = 0; j < factor; ++j)
                for (int i = 0; i < factor; ++i)
                    s = s + c.at(x * factor + i, y * factor + j);
            o.at(x, y) = s * inv;
        }
    return o;
}

Field downsample(const Field& f, int factor)
{
    Field o(f.w / factor, f.h / factor);
    const float inv = 1.f / float(factor * factor);
    for (int y = 0; y < o.h; ++y)
        for (int x = 0; x < o.w; ++x) {
            float s = 0;
            for (int j = 0; j < factor; ++j)
                for (int i = 0; i < factor; ++i)
                    s += f.at(x * factor + i, y * factor + j);
            o.at(x, y) = s * inv;
        }
    return o;
}

QImage toImage(const Canvas& c)
{
    QImage img(c.w, c.h, QImage::Format_RGB32);
    for (int y = 0; y < c.h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < c.w; ++x) {
            const Rgb& p = c.at(x, y);
            // Values outside 0 to 1 are cut off before rounding, so a bright highlight stays at
            // 255 and cannot spill into another channel.
            const auto q = [](float v) { return int(std::lround(clamp01(v) * 255.f)); };
            line[x] = qRgb(q(p.r), q(p.g), q(p.b));
        }
    }
    return img;
}

}  // namespace artgen
