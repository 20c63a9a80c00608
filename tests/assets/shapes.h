// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The shape of a transparent picture, read from its pixels: which pixels are
// metal (anything but the key black), the connected pieces of metal and of
// see-through, and how well the metal matches itself turned or mirrored.
#pragma once

#include "pictures.h"

#include <QImage>
#include <QPointF>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace rdxtest::pictures {

struct Mask {
    int w = 0, h = 0;
    std::vector<bool> metal;
    explicit Mask(const QImage& img) : w(img.width()), h(img.height()), metal(size_t(w) * size_t(h))
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                metal[size_t(y) * size_t(w) + size_t(x)] = !IsBlack(img.pixel(x, y));
    }
    bool at(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < w && y < h && metal[size_t(y) * size_t(w) + size_t(x)];
    }
    int count() const { return int(std::count(metal.begin(), metal.end(), true)); }
    QPointF centroid() const
    {
        double sx = 0, sy = 0;
        int n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (at(x, y))
                    sx += x, sy += y, ++n;
        return n ? QPointF(sx / n, sy / n) : QPointF();
    }
};

// One connected piece of see-through pixels (a hole when it does not reach
// the border) or of metal. Pixels belong together through their sides: two
// that touch only at a corner read as apart, a ray's tip drawn as a diagonal
// chain of single pixels as loose dots.
struct Piece {
    int size = 0;
    QPointF centre;
    bool border = false;
};

inline std::vector<Piece> Pieces(const Mask& m, bool ofMetal)
{
    std::vector<Piece> out;
    std::vector<bool> seen(m.metal.size(), false);
    const auto idx = [&](int x, int y) { return size_t(y) * size_t(m.w) + size_t(x); };
    for (int y0 = 0; y0 < m.h; ++y0)
        for (int x0 = 0; x0 < m.w; ++x0) {
            if (seen[idx(x0, y0)] || m.at(x0, y0) != ofMetal)
                continue;
            Piece p;
            double sx = 0, sy = 0;
            std::vector<std::pair<int, int>> stack{{x0, y0}};
            seen[idx(x0, y0)] = true;
            while (!stack.empty()) {
                const auto [x, y] = stack.back();
                stack.pop_back();
                ++p.size;
                sx += x;
                sy += y;
                p.border = p.border || x == 0 || y == 0 || x == m.w - 1 || y == m.h - 1;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        if ((dx == 0) == (dy == 0))
                            continue;
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= m.w || ny >= m.h || seen[idx(nx, ny)] ||
                            m.at(nx, ny) != ofMetal)
                            continue;
                        seen[idx(nx, ny)] = true;
                        stack.push_back({nx, ny});
                    }
            }
            p.centre = QPointF(sx / p.size, sy / p.size);
            out.push_back(p);
        }
    return out;
}

inline std::vector<Piece> Holes(const Mask& m)
{
    std::vector<Piece> all = Pieces(m, false), inner;
    std::copy_if(all.begin(), all.end(), std::back_inserter(inner), [](const Piece& p) { return !p.border; });
    return inner;
}

// How much of the metal stays metal when the picture is turned by `degrees`
// about `c` (or mirrored left to right through c): 1 for a perfect match.
inline double Overlap(const Mask& m, QPointF c, double degrees, bool mirror = false)
{
    const double a = degrees * std::numbers::pi / 180.0;
    const double ca = std::cos(a), sa = std::sin(a);
    int both = 0, either = 0;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            double dx = x - c.x(), dy = y - c.y();
            if (mirror)
                dx = -dx;
            const int tx = int(std::lround(c.x() + dx * ca - dy * sa));
            const int ty = int(std::lround(c.y() + dx * sa + dy * ca));
            const bool here = m.at(x, y), there = m.at(tx, ty);
            both += here && there;
            either += here || there;
        }
    return either ? double(both) / either : 0.0;
}

// Direction of a point seen from c, in degrees clockwise from straight up.
inline double Bearing(QPointF c, QPointF p)
{
    const double deg = std::atan2(p.x() - c.x(), -(p.y() - c.y())) * 180.0 / std::numbers::pi;
    return deg < 0 ? deg + 360.0 : deg;
}

inline double AngleBetween(double a, double b)
{
    const double d = std::fmod(std::abs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

}  // namespace rdxtest::pictures
