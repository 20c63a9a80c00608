// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "flatbutton.h"

#include "colours.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QPainter>

namespace rondelix {

// Draws a caption and a frame that follow the mouse. The enter, leave and hide events keep
// hovered_, the base class keeps the down state, and frame() works out the frame from both at each
// paint. No frame is stored, so a change shows only after a repaint.
FlatSpeedButton::FlatSpeedButton(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_NoSystemBackground);
}

FlatSpeedButton::FlatSpeedButton(const QString& caption, QWidget* parent) : FlatSpeedButton(parent)
{
    setText(caption);
}

void FlatSpeedButton::setTextColor(const QColor& color)
{
    textColor_ = color;
    update();
}

FlatSpeedButton::Frame FlatSpeedButton::frame() const
{
    // Down comes first: a button held by the mouse is usually hovered too, and must show sunken.
    if (isDown())
        return Frame::Sunken;
    if (hovered_ && isEnabled())
        return Frame::Raised;
    return Frame::None;
}

QSize FlatSpeedButton::sizeHint() const
{
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, this->text());
    // Four pixels of room left and right, three above and below: a 40 x 13 caption asks for 48 x
    // 19.
    return text + QSize(8, 6);
}

void FlatSpeedButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect r = rect();
    const Frame state = frame();
    if (state != Frame::None) {
        const QColor topLeft = state == Frame::Raised ? kBevelHighlight : kBevelShadow;
        const QColor bottomRight = state == Frame::Raised ? kBevelShadow : kBevelHighlight;
        painter.setPen(topLeft);
        // right() and bottom() are the last pixels inside. At 105 x 33 this line ends at x = 103,
        // leaving the corner at 104 to the right edge's colour.
        painter.drawLine(r.left(), r.top(), r.right() - 1, r.top());
        painter.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
        painter.setPen(bottomRight);
        painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
    }
    // Held down, the caption moves one pixel to the lower right, as if
    // pressed into the surface.
    QRect textArea = r;
    if (state == Frame::Sunken)
        textArea.translate(1, 1);
    painter.setFont(font());
    painter.setPen(isEnabled() ? textColor_ : kBevelShadow);
    painter.drawText(textArea, Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine, text());
}

void FlatSpeedButton::enterEvent(QEnterEvent* event)
{
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void FlatSpeedButton::leaveEvent(QEvent* event)
{
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void FlatSpeedButton::hideEvent(QHideEvent* event)
{
    // A window hidden with the mouse still over the button sends no leave
    // event: forget the hover so that the next showing starts flat.
    hovered_ = false;
    QAbstractButton::hideEvent(event);
}

// An ignored key goes on to the parent widget, and the base class's pressing by Space is never
// reached.
void FlatSpeedButton::keyPressEvent(QKeyEvent* event) { event->ignore(); }

void FlatSpeedButton::keyReleaseEvent(QKeyEvent* event) { event->ignore(); }

}  // namespace rondelix
