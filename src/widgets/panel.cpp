// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "panel.h"

#include "colours.h"
#include "devicepixels.h"

#include <QPainter>

namespace rondelix {
namespace {

// One edge of `width` pixels along the inside of `rect`: the top and left
// sides in `topLeft`, the bottom and right sides in `bottomRight`. Returns
// the rectangle left inside the edge.
QRect DrawEdge(QPainter& p, QRect rect, int width, const QColor& topLeft, const QColor& bottomRight)
{
    for (int i = 0; i < width && rect.width() > 0 && rect.height() > 0; ++i) {
        const int l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
        p.fillRect(QRect(l, t, rect.width() - 1, 1), topLeft);
        p.fillRect(QRect(l, t, 1, rect.height() - 1), topLeft);
        p.fillRect(QRect(l, b, rect.width(), 1), bottomRight);
        p.fillRect(QRect(r, t, 1, rect.height()), bottomRight);
        rect.adjust(1, 1, -1, -1);
    }
    return rect;
}

}  // namespace

// Not opaque to Qt: where a panel inside leaves its parent's edge whole,
// the parent paints beneath it.
TPanel::TPanel(QWidget* parent) : QWidget(parent), color_(palette().color(QPalette::Button)) {}

void TPanel::setBevelOuter(Bevel bevel)
{
    outer_ = bevel;
    update();
}

void TPanel::setBevelInner(Bevel bevel)
{
    inner_ = bevel;
    update();
}

void TPanel::setBevelWidth(int width)
{
    width_ = width;
    update();
}

void TPanel::setColor(const QColor& color)
{
    color_ = color;
    update();
}

QRect TPanel::insideEdges(const DevicePixels& device, const QRectF& area) const
{
    const int edges = (outer_ != Bevel::None) + (inner_ != Bevel::None);
    const int inset = edges * device.length(width_);
    return device.rect(area).adjusted(inset, inset, -inset, -inset);
}

void TPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QRect rect = this->rect();
    int width = width_;
    const DevicePixels device(p);
    if (device.aligned()) {
        // Edges of whole device pixels, the same width on every side.
        rect = device.rect(QRectF(rect));
        width = device.length(width_);
        // A panel inside a panel leaves its parent's edges whole, also
        // where rounding would have it overlap them by a pixel.
        if (const auto* outer = qobject_cast<const TPanel*>(parentWidget()))
            rect &= outer->insideEdges(device, QRectF(QPointF(-pos()), QSizeF(outer->size())));
        device.begin(p);
    }
    p.fillRect(rect, color_);
    for (Bevel bevel : {outer_, inner_}) {
        if (bevel == Bevel::Raised)
            rect = DrawEdge(p, rect, width, kBevelHighlight, kBevelShadow);
        else if (bevel == Bevel::Lowered)
            rect = DrawEdge(p, rect, width, kBevelShadow, kBevelHighlight);
    }
}

}  // namespace rondelix
