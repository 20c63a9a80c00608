// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Stand-ins that show nothing, for runs of the engine where nobody looks:
// measurements, statistics, allocation counts.
#pragma once

#include "engine.h"

namespace rondelix {

class NullWindow final : public WindowOps {
public:
    void SetImageSymbol(FieldId, int) override {}
    void SetTargetSymbol(int) override {}
    void SetMarkVisible(int, bool) override {}
    void SetLabelText(LabelId, std::string_view) override {}
    void SetCursor(Cursor) override {}
    void PlayWave(Cue) override {}
    bool MessageBox(BoxKind, std::string_view, BoxButtons) override { return yes; }
    // Only the mode's radio group is kept, since the rules read its mark.
    void CheckMenuItem(MenuItem item) override
    {
        if (item == MenuItem::Verschrft1)
            stricter = true;
        else if (item == MenuItem::Normal1)
            stricter = false;
    }
    bool IsMenuItemChecked(MenuItem item) const override { return item == MenuItem::Verschrft1 && stricter; }

    bool yes = true;        // the answer to every question
    bool stricter = false;  // Verschrft1 carries the mark
};

class NullScores final : public ScoreSink {
public:
    void Checkscore(std::int32_t) override {}
};

}  // namespace rondelix
