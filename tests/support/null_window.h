// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Stand-ins that show nothing, for runs of the engine where nobody looks:
// measurements, statistics, allocation counts.
#pragma once

#include "engine.h"

namespace rdxtest {

class NullWindow final : public rondelix::WindowOps {
public:
    void SetImageSymbol(rondelix::FieldId, int) override {}
    void SetTargetSymbol(int) override {}
    void SetMarkVisible(int, bool) override {}
    void SetLabelText(rondelix::LabelId, std::string_view) override {}
    void SetCursor(rondelix::Cursor) override {}
    void PlayWave(rondelix::Cue) override {}
    bool MessageBox(rondelix::BoxKind, std::string_view, rondelix::BoxButtons) override { return yes; }
    // Only the mode's radio group is kept, since the rules read its mark.
    void CheckMenuItem(rondelix::MenuItem item) override
    {
        if (item == rondelix::MenuItem::Verschrft1)
            stricter = true;
        else if (item == rondelix::MenuItem::Normal1)
            stricter = false;
    }
    bool IsMenuItemChecked(rondelix::MenuItem item) const override
    {
        return item == rondelix::MenuItem::Verschrft1 && stricter;
    }

    bool yes = true;        // the answer to every question
    bool stricter = false;  // Verschrft1 carries the mark
};

class NullScores final : public rondelix::ScoreSink {
public:
    void Checkscore(std::int32_t) override {}
};

}  // namespace rdxtest
