// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the program tells the window manager about its windows, and asks of
// it, beyond what Qt does by itself. On other window systems than X11 the
// first two do nothing.
#pragma once

#include <QMargins>

#include <functional>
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
// window is mapped. openbox reads no more of it than that the window has a
// title bar and border: it shows minimise, maximise and close all the same,
// which do nothing here (the window comes back at once, keeps its size,
// stays open). The one hint it would obey, a border without a title bar,
// would leave the program to draw a title bar unlike the desktop's own, so
// its frame is kept.
void PublishTitleBar(QWidget* window, TitleButtons buttons);

// The frame the window manager drew around `window` (_NET_FRAME_EXTENTS),
// none before it has framed it or on other window systems than X11.
std::optional<QMargins> FrameExtents(QWidget* window);

// The frame the window manager draws or will draw around `window`, asked
// of it before the window is mapped (_NET_REQUEST_FRAME_EXTENTS). None
// where the window system or the window manager cannot tell (KWin does not
// answer the request).
std::optional<QMargins> AskFrameExtents(QWidget* window);

// Asks the window manager now for the frame it will draw around `window`
// (made a native window here if it is none yet), so that AskFrameExtents
// finds the answer waiting: the window manager works it out while the
// window is made ready to be shown. Nothing on other window systems than
// X11, nor for a window already mapped.
void RequestFrameExtents(QWidget* window);

// Calls `then` once, when the window manager has framed `window` and says
// how (_NET_FRAME_EXTENTS is set), which is before the window is first
// painted; at once if it is framed already. Nothing happens on other window
// systems than X11, or if `window` goes first.
void WhenFramed(QWidget* window, std::function<void()> then);

// Tells a compositor that places modal dialogs over the window they
// belong to, and learns which they are only through GNOME's protocol
// (mutter), that `window` is one while it is modal and has a parent. Call
// it before the window is first shown. Nothing happens on other window
// systems than Wayland, nor where the compositor does not speak that
// protocol (Weston, KWin): they place a window by its parent alone.
void MarkModalDialog(QWidget* window);

// A window of fixed size keeps its size: a window manager's maximise or
// fullscreen request (by a key, a menu or another program) is undone at
// once, so the fixed layout never lies in a corner of a grey screen. A modal
// window that is minimised all the same (by a window manager's button, menu
// or key, or along with the window it belongs to) shows itself again at
// once: nothing else could bring it back, and the program would wait for it
// with nothing on the screen. On Wayland, where the program cannot see the
// minimise, the modal window comes back when the window it blocks takes
// the focus (a click on it, Alt+Tab).
void KeepNormalState(QWidget* window);

}  // namespace rondelix
