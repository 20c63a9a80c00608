// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Drawing on whole device pixels. At a fractional scale a control's edges
// fall between device pixels; the controls that draw pictures and bevels
// round every edge to the nearest device pixel of the window instead, so
// that neighbours meet without a seam and a 1-pixel edge is the same width
// all round.
//
//   QPainter p(this);
//   const DevicePixels device(p);
//   const QRect r = device.rect(QRectF(rect()));  // in device pixels
//   device.begin(p);                               // p now draws in them
//   p.fillRect(r, ...);
#pragma once

#include <QPainter>
#include <QRect>
#include <QTransform>

namespace rondelix {

class DevicePixels {
public:
    explicit DevicePixels(const QPainter& painter) : toDevice_(painter.deviceTransform()) {}

    // False where the painter turns or shears: only scaling and moving keep
    // rectangles on the pixel grid.
    bool aligned() const { return toDevice_.type() <= QTransform::TxScale; }
    // Device pixels per logical pixel.
    qreal scale() const { return toDevice_.m11(); }
    // A logical rectangle of the painter, each edge on the nearest device
    // pixel, as Qt rounds a control's clip.
    QRect rect(const QRectF& logical) const
    {
        const QRectF exact = toDevice_.mapRect(logical);
        const QPoint topLeft(qRound(exact.left()), qRound(exact.top()));
        const QPoint end(qRound(exact.right()), qRound(exact.bottom()));
        return QRect(topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y()));
    }
    // A logical length as whole device pixels, at least one.
    int length(qreal logical) const { return qMax(1, qRound(logical * scale())); }
    // From here on `painter` draws in device pixels, one to one.
    void begin(QPainter& painter) const { painter.setWorldTransform(toDevice_.inverted(), true); }

private:
    QTransform toDevice_;
};

}  // namespace rondelix
