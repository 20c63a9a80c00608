// The window fonts. The windows are laid out for "MS Sans Serif" and one
// label for "Arial"; LoadFonts() makes faces of the same metrics available
// before the first window is built.
//
// "MS Sans Serif" itself exists here only as the fonts-wine package's bitmap
// font with a single 13-pixel regular strike, too little for the bold and
// larger texts of the windows. So:
//   - regular text is Tahoma, its successor as the Windows dialog font,
//     which sets the same widths as the bitmap face (fonts-wine installs it
//     in a folder that fontconfig does not search, so it is registered from
//     there);
//   - bold text is DejaVu Sans Condensed Bold (fonts-dejavu-extra): a real
//     bold within a pixel or two of the widths the original's bold captions
//     had, at any scale.
// Where those are missing, Liberation Sans stands in. "Arial" is Liberation
// Sans, which has Arial's metrics.
//
// Font heights are character heights in pixels (11 pixels is 8 points at
// 96 dots per inch), so the fonts are made with setPixelSize.
#pragma once

#include <QFont>
#include <QString>

namespace rondelix {

inline constexpr char kWineFontDir[] = "/usr/share/wine/fonts";

// Registers Tahoma from `fontDir` (once per process: after a call that
// found it, further calls change nothing) and sets the substitutes for
// "MS Sans Serif" and "Arial". Returns true when Tahoma serves regular text.
bool LoadFonts(const QString& fontDir = QString::fromLatin1(kWineFontDir));

// "MS Sans Serif" with that character height.
QFont MsSansSerif(int pixelHeight, bool bold = false);

// "Arial" with that character height.
QFont Arial(int pixelHeight, bool bold = false);

}  // namespace rondelix
