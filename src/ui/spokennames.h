// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader calls the parts of the game: the symbols, the fields
// with their state, the centre, the legend, the check marks and the
// highscore table. The help quotes these words, so they are the game's own
// vocabulary and are spelled here once.
#pragma once

#include "engine.h"

#include <QString>

class QWidget;

namespace rondelix {

// The German name of a symbol (1..8): "Strahlenkranz", "Windrad", ...;
// empty for any other value.
QString SymbolName(int symbol);

// "Innerer Ring, Position 3" or "Äußerer Ring, Position 3".
QString FieldPlaceName(FieldId field);

// What a field's name tells besides its symbol.
enum FieldMark : unsigned {
    kTargetMark = 1,   // it shows the target symbol: ", Ziel"
    kHeldMark = 2,     // it is the held piece: ", gehalten" (instead of ", Ziel")
    kMatchedMark = 4,  // its symbol is matched: ", passt"
};
inline constexpr unsigned kFieldMarkSets = 8;

// The accessible name of a field: "Innerer Ring, Position 3: Stern", with
// the marks after it ("...: Stern, gehalten, passt"), or "...: leer" while
// it shows no symbol (symbol 0).
QString FieldAccessibleName(int ring, int position, int symbol, unsigned marks = 0);

// The centre: "Zielsymbol: Stern", or "Zielsymbol: leer" before the first
// game (symbol 0).
QString TargetAccessibleName(int symbol);

// The accessible name of a legend row: "Stern", or "Stern: passt" while its
// check mark shows.
QString LegendAccessibleName(int symbol, bool matched);

// A legend row's check mark: "Haken: Stern passt".
QString CheckMarkAccessibleName(int symbol);

// What a screen reader says when the highscore window opens: its rows as
// shown, "1. Anna, 7320 Punkte, 2. ...".
QString SpokenHighscores(const QWidget* highscoreWindow);

}  // namespace rondelix
