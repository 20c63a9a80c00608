// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The program icon: a round red and yellow emblem. One drawing serves the
// 32 x 32 icon in the 16-colour palette and every size of the icon theme.
#include "icon.h"

#include "art.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace artgen {

namespace {

// The emblem's geometry, in units of the icon's size (32 = the program's
// icon): a red disc, and in it eight yellow fields parted by red lines along
// the board's eight directions, around a small yellow square framed in red.
struct Geometry {
    double size;
    double u() const { return size / 32; }
    double c() const { return size / 2; }
    double rOuter() const { return 15.6 * u(); }
    double rField() const { return 13.2 * u(); }  // the fields end at the red rim
    double line() const { return 2.0 * u(); }     // width of the parting lines
    double frame() const { return 4.0 * u(); }    // half side of the red square
    double inner() const { return 2.0 * u(); }    // half side of the yellow in it
};

// Which colour the emblem has at a point (in icon units), for the pixel
// version: 0 outside, 1 red, 2 yellow.
int emblemAt(const Geometry& g, double x, double y)
{
    const double dx = x - g.c(), dy = y - g.c();
    const double d = std::hypot(dx, dy);
    if (d > g.rOuter())
        return 0;
    if (d > g.rField())
        return 1;
    const double m = std::max(std::abs(dx), std::abs(dy));
    if (m < g.inner())
        return 2;
    if (m < g.frame())
        return 1;
    const double h = g.line() / 2;
    // Diagonals measured across: the same width as the straight lines.
    if (std::abs(dx) < h || std::abs(dy) < h || std::abs(dx - dy) < h * std::sqrt(2.0) + 0.05 * g.u() ||
        std::abs(dx + dy) < h * std::sqrt(2.0) + 0.05 * g.u())
        return 1;
    return 2;
}

QPainterPath yellowPath(const Geometry& g)
{
    const QPointF c(g.c(), g.c());
    QPainterPath field;
    field.addEllipse(c, g.rField(), g.rField());
    QPainterPath cuts;
    cuts.setFillRule(Qt::WindingFill);
    const double h = g.line() / 2, far = g.size;
    for (int i = 0; i < 4; ++i) {
        QPainterPath l;
        l.addRect(QRectF(-far, -h, 2 * far, 2 * h));
        QTransform t;
        t.translate(c.x(), c.y());
        t.rotate(45.0 * i);
        cuts.addPath(t.map(l));
    }
    cuts.addRect(QRectF(c.x() - g.frame(), c.y() - g.frame(), 2 * g.frame(), 2 * g.frame()));
    QPainterPath y = field.subtracted(cuts);
    QPainterPath in;
    in.addRect(QRectF(c.x() - g.inner(), c.y() - g.inner(), 2 * g.inner(), 2 * g.inner()));
    return y.united(in);
}

QPainterPath discPath(const Geometry& g)
{
    QPainterPath p;
    p.addEllipse(QPointF(g.c(), g.c()), g.rOuter(), g.rOuter());
    return p;
}

// The standard 16-colour palette of Windows icons (VGA order).
const QRgb kVga[16] = {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
                       qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
                       qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
                       qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
constexpr int kRed = 9, kYellow = 11;

void put16(QByteArray& b, int v)
{
    b.append(char(v & 0xff));
    b.append(char((v >> 8) & 0xff));
}
void put32(QByteArray& b, int v)
{
    put16(b, v & 0xffff);
    put16(b, (v >> 16) & 0xffff);
}

}  // namespace

void paintIcon(QPainter& p, double size, bool pixelGrid)
{
    const Geometry g{size};
    const QPointF c(g.c(), g.c());
    p.setPen(Qt::NoPen);
    if (pixelGrid) {
        // The program's icon: flat red and yellow, one colour per pixel.
        const std::vector<int> idx = iconIndices32();
        const double px = size / 32;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (idx[size_t(y * 32 + x)] != 255)
                    p.fillRect(QRectF(x * px, y * px, px, px), QColor(kVga[idx[size_t(y * 32 + x)]]));
        return;
    }
    // The theme's sizes: the same emblem, its red and yellow lit like enamel.
    QRadialGradient red(c - QPointF(size * 0.18, size * 0.2), size * 0.62);
    red.setColorAt(0, QColor(255, 40, 24));
    red.setColorAt(0.7, QColor(214, 0, 0));
    red.setColorAt(1, QColor(150, 0, 0));
    p.setBrush(red);
    p.drawPath(discPath(g));
    QRadialGradient yellow(c - QPointF(size * 0.16, size * 0.18), size * 0.5);
    yellow.setColorAt(0, QColor(255, 255, 170));
    yellow.setColorAt(0.45, QColor(255, 240, 40));
    yellow.setColorAt(1, QColor(240, 190, 0));
    p.setBrush(yellow);
    p.drawPath(yellowPath(g));
    // A thin highlight along the upper-left rim.
    QPen rim(QColor(255, 150, 130, 150), size * 0.6 / 32);
    p.setPen(rim);
    p.setBrush(Qt::NoBrush);
    const double r = g.rOuter() - size * 0.6 / 32;
    p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 70 * 16, 110 * 16);
}

std::vector<int> iconIndices32()
{
    // Each pixel takes the colour at its centre: crisp two-colour pixels.
    const Geometry g{32.0};
    std::vector<int> idx(32 * 32, 255);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const int e = emblemAt(g, x + 0.5, y + 0.5);
            idx[size_t(y * 32 + x)] = e == 0 ? 255 : (e == 1 ? kRed : kYellow);
        }
    return idx;
}

QByteArray iconIco()
{
    const std::vector<int> idx = iconIndices32();
    QByteArray b;
    // ICONDIR and its one entry.
    put16(b, 0);
    put16(b, 1);
    put16(b, 1);
    b.append(char(32));
    b.append(char(32));
    b.append(char(16));
    b.append(char(0));
    put16(b, 1);
    put16(b, 4);
    const int xorBytes = 32 * 16, andBytes = 32 * 4;
    put32(b, 40 + 16 * 4 + xorBytes + andBytes);
    put32(b, 6 + 16);
    // BITMAPINFOHEADER: the height counts the colour and the mask bitmaps.
    put32(b, 40);
    put32(b, 32);
    put32(b, 64);
    put16(b, 1);
    put16(b, 4);
    put32(b, 0);
    put32(b, xorBytes + andBytes);
    put32(b, 0);
    put32(b, 0);
    put32(b, 0);
    put32(b, 0);
    for (QRgb c : kVga) {
        b.append(char(qBlue(c)));
        b.append(char(qGreen(c)));
        b.append(char(qRed(c)));
        b.append(char(0));
    }
    // Rows bottom-up; transparent pixels are colour 0 with the mask bit set.
    for (int y = 31; y >= 0; --y)
        for (int x = 0; x < 32; x += 2) {
            const int a = idx[size_t(y * 32 + x)], c = idx[size_t(y * 32 + x + 1)];
            b.append(char(((a == 255 ? 0 : a) << 4) | (c == 255 ? 0 : c)));
        }
    for (int y = 31; y >= 0; --y)
        for (int byte = 0; byte < 4; ++byte) {
            int bits = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (idx[size_t(y * 32 + byte * 8 + bit)] == 255)
                    bits |= 0x80 >> bit;
            b.append(char(bits));
        }
    return b;
}

QImage iconPng32()
{
    const std::vector<int> idx = iconIndices32();
    QImage img(32, 32, QImage::Format_Indexed8);
    img.setColorCount(3);
    img.setColor(0, qRgba(0, 0, 0, 0));
    img.setColor(1, kVga[kRed]);
    img.setColor(2, kVga[kYellow]);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const int i = idx[size_t(y * 32 + x)];
            img.setPixel(x, y, i == 255 ? 0 : (i == kRed ? 1 : 2));
        }
    return img;
}

bool writeIconFiles(const QString& assetsDir)
{
    QFile ico(assetsDir + QStringLiteral("/mainicon.ico"));
    const QByteArray bytes = iconIco();
    if (!ico.open(QIODevice::WriteOnly) || ico.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(ico.fileName()));
        return false;
    }
    ico.close();
    const QString png = assetsDir + QStringLiteral("/mainicon.png");
    if (!iconPng32().save(png, "png")) {
        std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(png));
        return false;
    }
    std::printf("  mainicon.ico           32 x 32   16 colours\n  mainicon.png           32 x 32\n");
    return true;
}

bool writeIconTheme(const QString& iconsDir)
{
    const QString id = QStringLiteral("org.rondelix.Rondelix");
    for (int n : {32, 48, 64, 128, 256}) {
        const QString dir = iconsDir + QStringLiteral("/hicolor/%1x%1/apps").arg(n);
        if (!QDir().mkpath(dir))
            return false;
        QImage img;
        if (n == 32) {
            // The small size is the program's own icon, pixel for pixel.
            img = iconPng32().convertToFormat(QImage::Format_ARGB32);
        } else {
            img = QImage(n, n, QImage::Format_ARGB32);
            img.fill(Qt::transparent);
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            paintIcon(p, n, false);
        }
        const QString path = dir + QLatin1Char('/') + id + QStringLiteral(".png");
        if (!img.save(path, "png")) {
            std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(path));
            return false;
        }
        std::printf("  hicolor %dx%d\n", n, n);
    }
    const QString dir = iconsDir + QStringLiteral("/hicolor/scalable/apps");
    if (!QDir().mkpath(dir))
        return false;
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buf);
    svg.setSize(QSize(256, 256));
    svg.setViewBox(QRectF(0, 0, 256, 256));
    svg.setTitle(QStringLiteral("Rondelix"));
    svg.setDescription(QStringLiteral("Rondelix program icon"));
    {
        QPainter p(&svg);
        p.setRenderHint(QPainter::Antialiasing);
        paintIcon(p, 256, false);
    }
    QFile f(dir + QLatin1Char('/') + id + QStringLiteral(".svg"));
    if (!f.open(QIODevice::WriteOnly) || f.write(buf.data()) != buf.data().size()) {
        std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(f.fileName()));
        return false;
    }
    std::printf("  hicolor scalable (SVG)\n");
    return true;
}

}  // namespace artgen
