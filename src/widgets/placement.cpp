// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "placement.h"

#include "windowsystem.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace rondelix {
namespace {

QMargins Margins(const QRect& frame, const QRect& client)
{
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom());
}

// The window manager's frame of the program's other windows.
QMargins KnownFrame(const QWidget* self)
{
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w == self || !w->isVisible())
            continue;
        if (w->frameGeometry() != w->geometry())
            return Margins(w->frameGeometry(), w->geometry());
    }
    return QMargins();
}

QMargins FrameOf(QWidget* window)
{
    if (window->frameGeometry() != window->geometry())
        return Margins(window->frameGeometry(), window->geometry());
    if (const QWindow* handle = window->windowHandle(); handle && !handle->frameMargins().isNull())
        return handle->frameMargins();
    if (const auto asked = AskFrameExtents(window))
        return *asked;
    return KnownFrame(window);
}

}  // namespace

void CentreOnScreen(QWidget* window, QScreen* screen)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QMargins frame = FrameOf(window);
    const QSize outer = window->size().grownBy(frame);
    const QRect area = screen->geometry();
    const QPoint corner(area.x() + (area.width() - outer.width()) / 2,
                        area.y() + (area.height() - outer.height()) / 2);
    // The client area is placed, not the frame: a window manager takes a
    // position from a window not yet mapped as its client's (X11's static
    // gravity, which Qt asks for).
    window->setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), window->size()));
}

int WidestOnScreen(QWidget* window, QScreen* screen)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 0;
    const QMargins frame = FrameOf(window);
    return screen->geometry().width() - frame.left() - frame.right();
}

}  // namespace rondelix
