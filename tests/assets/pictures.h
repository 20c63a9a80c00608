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

#include <algorithm>
#include <cmath>
#include <vector>

namespace rdxtest::pictures {

struct Mean {
    double r = 0, g = 0, b = 0;
    int n = 0;
    QString text() const
    {
        return QStringLiteral("(%1, %2, %3) over %4 px")
            .arg(r, 0, 'f', 1)
            .arg(g, 0, 'f', 1)
            .arg(b, 0, 'f', 1)
            .arg(n);
    }
    bool near(double R, double G, double B, double tol) const
    {
        return n > 0 && std::abs(r - R) <= tol && std::abs(g - G) <= tol && std::abs(b - B) <= tol;
    }
};

inline QImage Load(const QString& name)
{
    QImage img(QStringLiteral(":/") + name);
    return img;
}

inline bool IsBlack(QRgb c) { return (c & 0xffffffu) == 0; }

template <typename Pred>
Mean MeanWhere(const QImage& img, const QRect& area, Pred pred)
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

inline Mean MeanOf(const QImage& img, const QRect& area)
{
    return MeanWhere(img, area, [](int, int) { return true; });
}

template <typename Pred>
double FractionWhere(const QImage& img, const QRect& area, Pred pred)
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

// Doubles a picture the way a scaler would, from pixel centres: bilinear,
// or bicubic (Keys' kernel, a = -0.5), clamped at the edges.
enum class Upscale { Bilinear, Bicubic };

inline QImage Doubled(const QImage& src, Upscale kind)
{
    const QImage one = src.convertToFormat(QImage::Format_RGB32);
    const int w = one.width(), h = one.height();
    const auto weight = [kind](double t) {
        t = std::abs(t);
        if (kind == Upscale::Bilinear)
            return t < 1 ? 1 - t : 0.0;
        const double a = -0.5;
        if (t < 1)
            return (a + 2) * t * t * t - (a + 3) * t * t + 1;
        if (t < 2)
            return a * t * t * t - 5 * a * t * t + 8 * a * t - 4 * a;
        return 0.0;
    };
    QImage out(2 * w, 2 * h, QImage::Format_RGB32);
    for (int y = 0; y < 2 * h; ++y)
        for (int x = 0; x < 2 * w; ++x) {
            const double sx = (x + 0.5) / 2 - 0.5, sy = (y + 0.5) / 2 - 0.5;
            const int x0 = int(std::floor(sx)), y0 = int(std::floor(sy));
            double acc[3] = {0, 0, 0}, total = 0;
            for (int j = -1; j <= 2; ++j)
                for (int i = -1; i <= 2; ++i) {
                    const double wgt = weight(sx - (x0 + i)) * weight(sy - (y0 + j));
                    if (wgt == 0)
                        continue;
                    const QRgb c = one.pixel(std::clamp(x0 + i, 0, w - 1), std::clamp(y0 + j, 0, h - 1));
                    acc[0] += wgt * qRed(c);
                    acc[1] += wgt * qGreen(c);
                    acc[2] += wgt * qBlue(c);
                    total += wgt;
                }
            const auto ch = [&](int k) { return std::clamp(int(std::lround(acc[k] / total)), 0, 255); };
            out.setPixel(x, y, qRgb(ch(0), ch(1), ch(2)));
        }
    return out;
}

// Fine detail: the mean squared difference of brightness between
// neighbouring pixels. Blurring an edge over two pixels halves its share,
// so a picture scaled up from a smaller one has far less of it than one
// drawn at its own size.
inline double Detail(const QImage& src)
{
    const QImage img = src.convertToFormat(QImage::Format_RGB32);
    const auto lum = [&](int x, int y) {
        const QRgb c = img.pixel(x, y);
        return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c);
    };
    double sum = 0;
    long n = 0;
    for (int y = 0; y + 1 < img.height(); ++y)
        for (int x = 0; x + 1 < img.width(); ++x) {
            const double l = lum(x, y), dx = lum(x + 1, y) - l, dy = lum(x, y + 1) - l;
            sum += dx * dx + dy * dy;
            ++n;
        }
    return n ? sum / double(n) : 0.0;
}

}  // namespace rdxtest::pictures
