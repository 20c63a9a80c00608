// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "art.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace artgen {

QFont loadFont(const QString& fileName, const QString& style, int pixelSize)
{
    // The lettering is drawn from a font file of a Debian package (listed in
    // deps/debian-packages.txt), never from whatever the desktop offers, so
    // that every machine draws the same outlines.
    static const QStringList dirs = {QStringLiteral("/usr/share/fonts/opentype/urw-base35"),
                                     QStringLiteral("/usr/share/fonts/truetype/dejavu")};
    for (const QString& dir : dirs) {
        const QString path = dir + QLatin1Char('/') + fileName;
        if (!QFile::exists(path))
            continue;
        const int id = QFontDatabase::addApplicationFont(path);
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty())
            continue;
        QFont f = QFontDatabase::font(families.front(), style, pixelSize);
        f.setPixelSize(pixelSize);
        f.setHintingPreference(QFont::PreferNoHinting);
        f.setStyleStrategy(QFont::PreferOutline);
        f.setKerning(true);
        return f;
    }
    std::fprintf(stderr, "artgen: font %s not found (install fonts-urw-base35)\n", qPrintable(fileName));
    std::exit(2);
}

namespace {

// The pixels of one 4-connected piece of key (or of metal) at a time.
template <typename Visit>
void forEachPiece(const std::vector<bool>& key, int w, int h, bool ofKey, Visit visit)
{
    std::vector<bool> seen(key.size(), false);
    std::vector<size_t> piece, stack;
    for (size_t start = 0; start < key.size(); ++start) {
        if (seen[start] || key[start] != ofKey)
            continue;
        piece.clear();
        bool border = false;
        stack.assign(1, start);
        seen[start] = true;
        while (!stack.empty()) {
            const size_t i = stack.back();
            stack.pop_back();
            piece.push_back(i);
            const int x = int(i % size_t(w)), y = int(i / size_t(w));
            border = border || x == 0 || y == 0 || x == w - 1 || y == h - 1;
            const int nb[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
            for (const auto& q : nb) {
                if (q[0] < 0 || q[1] < 0 || q[0] >= w || q[1] >= h)
                    continue;
                const size_t j = size_t(q[1]) * size_t(w) + size_t(q[0]);
                if (!seen[j] && key[j] == ofKey) {
                    seen[j] = true;
                    stack.push_back(j);
                }
            }
        }
        visit(piece, border);
    }
}

}  // namespace

Picture finishTransparent(const Canvas& colour, const Field& cov, int factor, bool hardEdges,
                          const Rgb* rimColour)
{
    const Canvas c = downsample(colour, factor);
    const Field a = downsample(cov, factor);
    Picture pic;
    pic.transparent = true;
    // A new vector rather than assign(): GCC 12 at -O3 sees a null pointer in
    // the inlined fill of an empty vector<bool> (a false -Wnull-dereference).
    pic.key = std::vector<bool>(size_t(c.w) * size_t(c.h), false);
    Canvas out = c;
    // Soft edges are smoothed against black. Given a rim colour they blend
    // into that instead, and every pixel the shape touches takes part, so
    // the rim runs on unbroken rather than breaking into dark dots where a
    // curve barely grazes a pixel; without one, a rim pixel below a sixth of
    // coverage would be such a dot of near-black and is left see-through.
    const Rgb rim = rimColour ? *rimColour : Rgb{};
    const float keyBelow = hardEdges ? 0.5f : (rimColour ? 0.06f : 0.16f);
    for (size_t i = 0; i < out.px.size(); ++i) {
        if (a.v[i] < keyBelow) {
            pic.key[i] = true;
            out.px[i] = Rgb{};
            continue;
        }
        if (hardEdges) {
            out.px[i] = c.px[i] * (1.f / a.v[i]);
        } else if (rimColour) {
            const float t = (a.v[i] - keyBelow) / (1.f - keyBelow);
            out.px[i] = mix(rim, c.px[i] * (1.f / a.v[i]), t);
        }
    }
    // What is left too small to read: a see-through pinhole inside the
    // gold shows as a speck of board, a loose grain of gold as a speck of
    // metal on it. Pinholes are closed in the rim's colour, grains dropped.
    const int s = int(std::lround(c.scale));
    const size_t smallest = size_t(3 * s * s);
    forEachPiece(pic.key, c.w, c.h, true, [&](const std::vector<size_t>& piece, bool border) {
        if (border || piece.size() >= smallest)
            return;
        for (size_t i : piece) {
            pic.key[i] = false;
            out.px[i] = rim;
        }
    });
    forEachPiece(pic.key, c.w, c.h, false, [&](const std::vector<size_t>& piece, bool) {
        if (piece.size() > smallest)
            return;
        for (size_t i : piece) {
            pic.key[i] = true;
            out.px[i] = Rgb{};
        }
    });
    // Opaque pixels keep clear of the key colour.
    for (size_t i = 0; i < out.px.size(); ++i) {
        if (pic.key[i])
            continue;
        Rgb& p = out.px[i];
        const float floor = 2.f / 255.f;
        const float m = std::max({p.r, p.g, p.b});
        if (m < floor)
            p = m > 0 ? p * (floor / m) : Rgb{floor, floor, floor};
    }
    pic.rgb = toImage(out);
    return pic;
}

Picture finishOpaque(const Canvas& colour, int factor)
{
    Picture pic;
    Canvas c = factor > 1 ? downsample(colour, factor) : colour;
    for (auto& p : c.px) {
        const float floor = 2.f / 255.f;
        p.r = std::max(p.r, floor);
        p.g = std::max(p.g, floor);
        p.b = std::max(p.b, floor);
    }
    pic.rgb = toImage(c);
    return pic;
}

}  // namespace artgen
