// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "titlebar.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace rondelix {
namespace {

// Button reserved from the right edge, as Qt's own Wayland decoration lays
// them out: close, maximise (never shown here), minimise.
constexpr int kButtonSize = 18;
constexpr int kButtonSpacing = 5;
constexpr int kRightMargin = 8;
constexpr int kCaptionPadding = 10;

}  // namespace

TitleBar::TitleBar(QWidget* window, Buttons buttons) : QWidget(window), buttons_(buttons)
{
    setObjectName(QStringLiteral("TitleBar"));
    setAutoFillBackground(false);
    window->installEventFilter(this);
    setGeometry(0, 0, window->width(), kHeight);
    raise();
}

int TitleBar::slotLeft(int fromRight) const
{
    return width() - kRightMargin - kButtonSize * (fromRight + 1) - kButtonSpacing * fromRight;
}

QRect TitleBar::buttonRect(Button button) const
{
    if (!(buttons_ & button))
        return QRect();
    const int slot = button == Close ? 0 : 2;
    return QRect(slotLeft(slot), (kHeight - kButtonSize) / 2, kButtonSize, kButtonSize);
}

QFont TitleBar::captionFont() const
{
    QFont f = font();
    f.setPixelSize(14);
    return f;
}

QSize TitleBar::minimumSizeHint() const
{
    // The caption is centred on the bar; it stays clear of all three reserved
    // on both sides.
    const int caption = QFontMetrics(captionFont()).horizontalAdvance(window()->windowTitle());
    const int reserved = kRightMargin + 3 * kButtonSize + 2 * kButtonSpacing + kCaptionPadding;
    return QSize(caption + 2 * reserved, kHeight);
}

void TitleBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const bool active = window()->isActiveWindow();
    // The desktop's colours, not those of the window's contents (the
    // program-info window is black).
    const QPalette colours = QGuiApplication::palette();
    p.fillRect(rect(), colours.color(QPalette::Active, QPalette::Window));
    p.setPen(colours.color(active ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.setFont(captionFont());
    const int reserved = kRightMargin + 3 * kButtonSize + 2 * kButtonSpacing + kCaptionPadding;
    p.drawText(rect().adjusted(reserved, 0, -reserved, 0), Qt::AlignCenter | Qt::TextSingleLine,
               window()->windowTitle());
    QPen pen = p.pen();
    pen.setWidth(2);
    p.setPen(pen);
    if (const QRect r = buttonRect(Close); !r.isEmpty()) {
        const QRect cross = r.adjusted(5, 5, -5, -5);
        p.setRenderHint(QPainter::Antialiasing);
        p.drawLine(cross.topLeft(), cross.bottomRight());
        p.drawLine(cross.bottomLeft(), cross.topRight());
        p.setRenderHint(QPainter::Antialiasing, false);
    }
    if (const QRect r = buttonRect(Minimise); !r.isEmpty()) {
        const QRect line = r.adjusted(5, 5, -5, -5);
        p.drawLine(line.bottomLeft(), line.bottomRight());
    }
    // A thin line parts the bar from the window's contents.
    p.setPen(colours.color(QPalette::Mid));
    p.drawLine(0, height() - 1, width() - 1, height() - 1);
}

void TitleBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    for (Button b : {Close, Minimise}) {
        if (buttonRect(b).contains(event->position().toPoint())) {
            pressed_ = b;
            return;
        }
    }
    pressed_ = {};
    if (QWindow* handle = window()->windowHandle())
        handle->startSystemMove();
}

void TitleBar::mouseReleaseEvent(QMouseEvent* event)
{
    const Button pressed = pressed_;
    pressed_ = {};
    if (event->button() != Qt::LeftButton || !pressed ||
        !buttonRect(pressed).contains(event->position().toPoint()))
        return;
    if (pressed == Close)
        window()->close();
    else
        window()->showMinimized();
}

bool TitleBar::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize:
        // Along the top edge, unless a layout places it (the main window's).
        if (watched == parentWidget())
            setGeometry(0, 0, window()->width(), kHeight);
        break;
    case QEvent::WindowTitleChange:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate: update(); break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

bool DrawsOwnTitleBars() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

TitleBar* AddOwnTitleBar(QWidget* window, TitleBar::Buttons buttons)
{
    if (!DrawsOwnTitleBars())
        return nullptr;
    // The window's type and nothing else: Qt drops the frameless hint
    // beside hints for a title bar's buttons (6.4: with a close button or a
    // system menu), and then draws its own title bar above this one.
    window->setWindowFlags((window->windowFlags() & Qt::WindowType_Mask) | Qt::FramelessWindowHint);
    return new TitleBar(window, buttons);
}

}  // namespace rondelix
