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
    void CheckMenuItem(rondelix::MenuItem) override {}

    bool yes = true;  // the answer to every question
};

class NullScores final : public rondelix::ScoreSink {
public:
    void Checkscore(std::int32_t) override {}
};

}  // namespace rdxtest
