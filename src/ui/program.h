// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The program: the main window created, its start-up run, the event loop
// until the player has confirmed closing it.
#pragma once

#include <QString>

class QApplication;
class QSize;

namespace rondelix {

class RandomSource;

// The name of the program's desktop file (without ".desktop"); window
// managers and docks match the windows to their launcher by it.
inline const QString kDesktopFileName = QStringLiteral("org.rondelix.Rondelix");

// What the desktop knows the program by, set once before the first window:
// its name, its desktop file, its icon in every size of the icon theme (so
// every window and box shows it) and Qt's own strings (context menus,
// standard buttons) in German like the rest of the program. Returns false
// when Qt's German translations are not installed; the program runs on all
// the same, with those strings in English.
bool PrepareApplication(QApplication& app);

// Runs the program in `app` and returns its exit status: 0 after the player
// closed the main window, 1 when the screen is too small to play on (the
// window is then never shown).
// A screen of at least 800 x 600 pixels.
bool ScreenIsLargeEnough(const QSize& screen);

// The program: the screen check, then the main window until it closes.
// Returns the program's exit status.
int RunRondelix(QApplication& app, RandomSource* random = nullptr);

}  // namespace rondelix
