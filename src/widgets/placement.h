// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the program's top-level windows come up.
#pragma once

class QScreen;
class QWidget;

namespace rondelix {

// Moves a top-level window so that its frame is centred on `screen` (the
// primary screen when null). Before the window is mapped the window
// manager is asked what frame it will draw (X11); where it cannot tell, the
// frame of the program's other windows is the best guess. Where the window
// system does not let a program place its windows (Wayland), the compositor
// places them.
void CentreOnScreen(QWidget* window, QScreen* screen = nullptr);

// The widest client area `window` may have for its frame to fit on `screen`
// (the primary screen when null); 0 when there is no screen.
int WidestOnScreen(QWidget* window, QScreen* screen = nullptr);

// The narrowest client area at which the window manager's title bar shows
// the whole caption of `window` beside its icon and buttons (X11; 0
// elsewhere). Window managers draw the caption centred, in a bold face of
// about the desktop's font, between the icon and up to three buttons of
// about the title bar's height.
int NarrowestForCaption(QWidget* window);

}  // namespace rondelix
