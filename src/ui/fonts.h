// The window fonts. The windows are laid out for "MS Sans Serif" and one
// label for "Arial"; LoadFonts() makes faces of the same metrics available
// under those names before the first window is built.
//
// "MS Sans Serif" is served by Tahoma, its successor in the Windows dialog
// font: the same average character width, and a real bold. The fonts-wine
// package installs it (and a bitmap "MS Sans Serif" of one 13-pixel regular
// strike, too little for the bold and larger texts here) in a folder that
// fontconfig does not search, so the files are registered from there.
// Without them, Liberation Sans stands in. "Arial" is Liberation Sans, which
// has Arial's metrics.
//
// Font heights are character heights in pixels (11 pixels is 8 points at
// 96 dots per inch), so the fonts are made with setPixelSize.
#pragma once

#include <QFont>
#include <QString>

namespace rondelix {

inline constexpr char kWineFontDir[] = "/usr/share/wine/fonts";

// Registers Tahoma and Tahoma Bold from `fontDir` (once per process: after a
// call that found them, further calls change nothing) and sets the
// substitutes for "MS Sans Serif" and "Arial". Returns true when Tahoma
// serves "MS Sans Serif", false when the stand-in does.
bool LoadFonts(const QString& fontDir = QString::fromLatin1(kWineFontDir));

// "MS Sans Serif" with that character height.
QFont MsSansSerif(int pixelHeight, bool bold = false);

// "Arial" with that character height.
QFont Arial(int pixelHeight, bool bold = false);

}  // namespace rondelix
