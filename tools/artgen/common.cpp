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

Picture finishTransparent(const Canvas& colour, const Field& cov, int factor, bool hardEdges)
{
    const Canvas c = downsample(colour, factor);
    const Field a = downsample(cov, factor);
    Picture pic;
    pic.transparent = true;
    pic.key.assign(size_t(c.w) * size_t(c.h), false);
    Canvas out = c;
    // Below this coverage a rim pixel would be a speck of near-black: it is
    // left see-through instead.
    const float keyBelow = hardEdges ? 0.5f : 0.16f;
    for (size_t i = 0; i < out.px.size(); ++i) {
        if (a.v[i] < keyBelow) {
            pic.key[i] = true;
            out.px[i] = Rgb{};
            continue;
        }
        if (hardEdges)
            out.px[i] = c.px[i] * (1.f / a.v[i]);
        // Opaque pixels keep clear of the key colour.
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
