// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "placement.h"

#include "windowsystem.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QPointer>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace rondelix {
namespace {

QMargins Margins(const QRect& frame, const QRect& client)
{
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom());
}

struct Frame {
    QMargins margins;
    bool known = false;  // told by the window manager, not guessed
};

// The frame the window manager drew around the program's other windows: the
// best guess for one more where it cannot tell in advance.
QMargins KnownFrame(const QWidget* self)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == self || !w->isVisible() || !w->testAttribute(Qt::WA_WState_Created))
            continue;
        if (const auto drawn = FrameExtents(w))
            return *drawn;
    }
    return QMargins();
}

Frame FrameOf(QWidget* window)
{
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        // Qt's own idea of the frame is unreliable here before the window
        // is framed (KWin: a frame of 1 x 1).
        if (const auto asked = AskFrameExtents(window))
            return {*asked, true};
        return {KnownFrame(window), false};
    }
    if (window->frameGeometry() != window->geometry())
        return {Margins(window->frameGeometry(), window->geometry()), true};
    if (const QWindow* handle = window->windowHandle(); handle && !handle->frameMargins().isNull())
        return {handle->frameMargins(), true};
    return {KnownFrame(window), false};
}

constexpr const char* kPlacedWhenFramed = "rondelixPlacedWhenFramed";

QScreen* OrPrimary(QScreen* screen) { return screen ? screen : QGuiApplication::primaryScreen(); }

}  // namespace

void CentreOnScreen(QWidget* window, QScreen* screen)
{
    screen = OrPrimary(screen);
    if (!screen)
        return;
    const Frame frame = FrameOf(window);
    const QSize outer = window->size().grownBy(frame.margins);
    // The part of the screen that panels leave free.
    const QRect area = screen->availableGeometry();
    // A window taller or wider than that keeps its title bar on the screen.
    const QPoint corner(area.x() + std::max(0, (area.width() - outer.width()) / 2),
                        area.y() + std::max(0, (area.height() - outer.height()) / 2));
    // The client area is placed, not the frame: a window manager takes a
    // position from a window not yet mapped as its client's (X11's static
    // gravity, which Qt asks for).
    window->setGeometry(QRect(corner + QPoint(frame.margins.left(), frame.margins.top()), window->size()));
    // Where the window manager could not tell the frame in advance (KWin),
    // the window is placed again once it is framed, before it is painted.
    if (!frame.known && !window->property(kPlacedWhenFramed).toBool()) {
        window->setProperty(kPlacedWhenFramed, true);
        WhenFramed(window, [window, target = QPointer<QScreen>(screen)] {
            if (FrameOf(window).known)
                CentreOnScreen(window, target);
        });
    }
}

int WidestOnScreen(QWidget* window, QScreen* screen)
{
    screen = OrPrimary(screen);
    if (!screen)
        return 0;
    const QMargins frame = FrameOf(window).margins;
    return screen->availableGeometry().width() - frame.left() - frame.right();
}

int NarrowestForCaption(QWidget* window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return 0;
    QFont font = QApplication::font();
    font.setBold(true);
    const int caption = QFontMetrics(font).horizontalAdvance(window->windowTitle());
    // The title bar of the program's other windows: asking for this one's
    // frame before its size is fixed would get the frame of a resizable
    // window.
    const int bar = std::max(KnownFrame(window).top(), QFontMetrics(font).height() + 8);
    // Two and a half bar heights on either side: the buttons on one side,
    // the icon and the margins on the other.
    return caption + 5 * bar;
}

}  // namespace rondelix
