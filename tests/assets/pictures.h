// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Measuring helpers for the picture tests: what they compute comes from the
// pixels of the compiled-in resources, never from the generator.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <cmath>

namespace pictures {

struct Mean {
    double r = 0, g = 0, b = 0;
    int n = 0;
    QString text() const
    {
        return QStringLiteral("(%1, %2, %3) over %4 px").arg(r, 0, 'f', 1).arg(g, 0, 'f', 1).arg(b, 0, 'f', 1).arg(n);
    }
    bool near(double R, double G, double B, double tol) const
    {
        return n > 0 && std::abs(r - R) <= tol && std::abs(g - G) <= tol && std::abs(b - B) <= tol;
    }
};

inline QImage load(const QString &name)
{
    QImage img(QStringLiteral(":/") + name);
    return img;
}

inline bool isBlack(QRgb c) { return (c & 0xffffffu) == 0; }

template <typename Pred>
Mean meanWhere(const QImage &img, const QRect &area, Pred pred)
{
    Mean m;
    const QRect r = area.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (pred(x, y)) {
                const QRgb c = img.pixel(x, y);
                m.r += qRed(c);
                m.g += qGreen(c);
                m.b += qBlue(c);
                ++m.n;
            }
    if (m.n) {
        m.r /= m.n;
        m.g /= m.n;
        m.b /= m.n;
    }
    return m;
}

inline Mean meanOf(const QImage &img, const QRect &area)
{
    return meanWhere(img, area, [](int, int) { return true; });
}

template <typename Pred>
double fractionWhere(const QImage &img, const QRect &area, Pred pred)
{
    const QRect r = area.intersected(img.rect());
    int hit = 0, all = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            ++all;
            if (pred(img.pixel(x, y)))
                ++hit;
        }
    return all ? double(hit) / all : 0.0;
}

} // namespace pictures
