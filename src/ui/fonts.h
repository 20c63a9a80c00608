// The window fonts. The windows are laid out for "MS Sans Serif" and one
// label for "Arial"; LoadFonts() makes metric-compatible faces available
// under those names before the first window is built.
//
// Font heights are character heights in pixels (11 pixels is 8 points at
// 96 dots per inch), so the fonts are made with setPixelSize.
#pragma once

#include <QFont>
#include <QString>

namespace rondelix {

// Where the fonts-wine package puts its "MS Sans Serif"; that folder is not
// in fontconfig's search path.
inline constexpr char kMsSansSerifFile[] = "/usr/share/wine/fonts/ms_sans_serif.ttf";

// Registers the font file as an application font (once per process; a later
// call with a file that loads does nothing more) and sets the substitutes
// that stand in when a face is missing: Liberation Sans (metric-compatible
// with Arial) for "Arial", and for "MS Sans Serif" when the file is absent.
// Returns true when the file's face is in use for "MS Sans Serif".
bool LoadFonts(const QString& msSansSerifFile = QString::fromLatin1(kMsSansSerifFile));

// "MS Sans Serif" (or its stand-in) with that character height.
QFont MsSansSerif(int pixelHeight, bool bold = false);

// "Arial" (or Liberation Sans) with that character height.
QFont Arial(int pixelHeight, bool bold = false);

}  // namespace rondelix
