// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window's fixed layout: where the fields, the centre, the side
// panel, the legend and the check marks lie. The window places its controls
// by it, and the picture generator (tools/artgen) lays the board's tiles and
// segments under the same boxes, so the two cannot drift apart. Plain C++:
// the generator includes it without the window.
#pragma once

#include "engine.h"

namespace rondelix::layout {

// The client area, the size of the board picture.
inline constexpr int kClientWidth = 700;
inline constexpr int kClientHeight = 525;

// A control's place: left, top within its parent; width and height.
struct Box {
    int left;
    int top;
    int width;
    int height;
};

// The fields and the centre are 50 x 50; the check marks 20 x 20.
inline constexpr int kFieldSize = 50;

// A field's box, in the order the window creates the fields (which is also
// the order they are drawn in).
struct FieldBox {
    FieldId field;
    int left;
    int top;
};
inline constexpr FieldBox kFieldBoxes[kFields] = {
    {{1, 1}, 334, 162}, {{1, 7}, 156, 162}, {{1, 6}, 128, 251}, {{1, 5}, 156, 340},
    {{1, 4}, 245, 368}, {{1, 3}, 334, 340}, {{1, 2}, 364, 251}, {{1, 8}, 245, 128},
    {{2, 7}, 98, 102},  {{2, 6}, 43, 251},  {{2, 5}, 98, 398},  {{2, 4}, 245, 456},
    {{2, 3}, 394, 398}, {{2, 2}, 449, 251}, {{2, 1}, 394, 102}, {{2, 8}, 245, 48},
};

// The box of a field; the first box for a field off the board.
constexpr const FieldBox& BoxOf(FieldId field)
{
    for (const FieldBox& box : kFieldBoxes) {
        if (box.field == field)
            return box;
    }
    return kFieldBoxes[0];
}

// The centre image `istage`; its middle is the middle of the board.
inline constexpr Box kTargetBox{245, 251, kFieldSize, kFieldSize};
inline constexpr int kBoardCentreX = kTargetBox.left + kTargetBox.width / 2;
inline constexpr int kBoardCentreY = kTargetBox.top + kTargetBox.height / 2;

// The side panel (`Panel1`) in the client area, and its two halves in it:
// the legend (`Panel2`) and the counters (`Panel3`).
inline constexpr Box kSidePanel{528, 96, 169, 425};
inline constexpr Box kLegendPanel{1, 1, 167, 248};
inline constexpr Box kCounterPanel{1, 249, 167, 175};

// A legend picture or a check mark inside the legend panel, by symbol.
struct SymbolPlace {
    int symbol;
    int left;
    int top;
};
// In the order the window creates them.
inline constexpr SymbolPlace kLegendPlaces[kSymbols] = {
    {8, 87, 184}, {7, 87, 128}, {6, 87, 72}, {4, 31, 184},
    {5, 87, 16},  {3, 31, 128}, {2, 31, 72}, {1, 31, 16},
};
inline constexpr SymbolPlace kMarkPlaces[kSymbols] = {
    {1, 7, 32},   {2, 7, 88},   {3, 7, 144},   {4, 7, 200},
    {5, 143, 32}, {6, 143, 88}, {7, 143, 144}, {8, 143, 200},
};

}  // namespace rondelix::layout
