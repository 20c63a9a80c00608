// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "placement.h"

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

QMargins FrameOf(const QWidget* window)
{
    if (window->frameGeometry() != window->geometry())
        return Margins(window->frameGeometry(), window->geometry());
    if (const QWindow* handle = window->windowHandle(); handle && !handle->frameMargins().isNull())
        return handle->frameMargins();
    return KnownFrame(window);
}

}  // namespace

void CentreOnScreen(QWidget* window, QScreen* screen)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize outer = window->size().grownBy(FrameOf(window));
    const QRect area = screen->geometry();
    // move() places the frame's top left corner.
    window->move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

}  // namespace rondelix
