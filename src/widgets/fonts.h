// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window fonts. The windows are laid out for "MS Sans Serif" and one
// label for "Arial"; LoadFonts() points those names at faces of about the
// same metrics before the first window is built.
//
// "MS Sans Serif" is DejaVu Sans Condensed (fonts-dejavu-extra): its widths
// come within a few per cent of the original's, regular and bold, and it has
// a real bold that holds up at every scale. (The only "MS Sans Serif" at
// hand, the fonts-wine package's, is a bitmap face of one 13-pixel regular
// strike, too little for the windows' bold texts of 11 to 24 pixels.)
// Without it, Liberation Sans stands in. "Arial" is Liberation Sans, which
// has Arial's metrics.
//
// Font heights are character heights in pixels (11 pixels is 8 points at
// 96 dots per inch), so the fonts are made with setPixelSize.
#pragma once

#include <QFont>

namespace rondelix {

// Sets the substitutes for the names "MS Sans Serif" and "Arial". Returns
// true when the preferred face for "MS Sans Serif" is installed, false when
// the stand-in serves.
bool LoadFonts();

// "MS Sans Serif" with that character height.
QFont MsSansSerif(int pixelHeight, bool bold = false);

// "Arial" with that character height.
QFont Arial(int pixelHeight, bool bold = false);

}  // namespace rondelix
