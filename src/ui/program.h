// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The program: the main window created, its start-up run, the event loop
// until the player has confirmed closing it.
#pragma once

class QApplication;

namespace rondelix {

class RandomSource;

// Runs the program in `app` and returns its exit status: 0 after the player
// closed the main window, 1 when the screen is too small to play on (the
// window is then never shown).
int RunRondelix(QApplication& app, RandomSource* random = nullptr);

}  // namespace rondelix
