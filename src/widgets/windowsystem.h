// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the program tells the window manager about its windows, and asks of
// it, beyond what Qt does by itself. On other window systems than X11 the
// first two do nothing.
#pragma once

#include <QMargins>

#include <optional>

class QWidget;

namespace rondelix {

// The buttons a fixed window's title bar offers. None of them minimises or
// maximises.
enum class TitleButtons { None, Close };

// Publishes a title bar and border without minimise and maximise buttons,
// with a close box and window menu only for TitleButtons::Close. Qt itself
// publishes no decorations at all for a title bar without buttons, which
// leaves the window manager to show all of its own. Call it before the
// window is mapped.
void PublishTitleBar(QWidget* window, TitleButtons buttons);

// The frame the window manager will draw around `window`, asked of it
// before the window is mapped (_NET_REQUEST_FRAME_EXTENTS). None where the
// window system or the window manager cannot tell.
std::optional<QMargins> AskFrameExtents(QWidget* window);

// A modal window that is minimised all the same (by a window manager's
// button, menu or key, or along with the window it belongs to) shows itself
// again at once: nothing else could bring it back, and the program would
// wait for it with nothing on the screen.
void ComeBackWhenMinimised(QWidget* modalWindow);

}  // namespace rondelix
