// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A random source that deals the puzzles a test asks for.
#pragma once

#include "engine.h"

#include <array>
#include <cstdint>
#include <deque>
#include <random>

namespace rdxtest {

// Draws from a script; once the script runs dry it counts that and falls
// back to a fixed-seed generator, so that a test sees the fault instead of
// hanging in a deal, and never depends on the clock.
class ScriptedRandom final : public rondelix::RandomSource {
public:
    using Layout = std::array<int, 8>;  // the symbol at positions 1..8

    void Push(int value) { script_.push_back(value); }
    // The draws that put each symbol of one ring straight onto its place
    // (the deal places symbols 1..8 in turn on the position drawn).
    void PushRing(const Layout& layout)
    {
        for (int symbol = 1; symbol <= 8; ++symbol) {
            for (int p = 1; p <= 8; ++p) {
                if (layout[static_cast<std::size_t>(p - 1)] == symbol)
                    Push(p - 1);
            }
        }
    }
    // A whole deal: the inner ring, then the outer ring.
    void deal(const Layout& inner, const Layout& outer)
    {
        PushRing(inner);
        PushRing(outer);
    }

    int Next() override
    {
        ++drawn_;
        if (script_.empty()) {
            ++overruns_;
            return static_cast<int>(fallback_() % 8u);
        }
        const int value = script_.front();
        script_.pop_front();
        return value;
    }

    int drawn() const { return drawn_; }
    int remaining() const { return static_cast<int>(script_.size()); }
    int overruns() const { return overruns_; }

private:
    std::deque<int> script_;
    std::mt19937 fallback_{20240601u};
    int drawn_ = 0;
    int overruns_ = 0;
};

}  // namespace rdxtest
