// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The cost of the engine's own work per click and per deal: the window
// receives every call and does nothing with it.
#include "engine.h"

#include "null_window.h"

#include <benchmark/benchmark.h>

namespace {

using namespace rondelix;
using namespace rdxtest;

struct Bench {
    NullWindow window;
    NullScores scores;
    ClockRandom random;
    Engine engine{window, scores, &random};

    Bench()
    {
        random.Seed(20240611u);
        engine.SetStartValues();
        engine.Neu1Click();
    }
    // The field of the target piece in the inner ring.
    FieldId Target() const
    {
        const GameState& s = engine.state();
        for (int p = 1; p <= kPositions; ++p) {
            if (s.ring1[p] == s.stage)
                return {1, p};
        }
        return {};
    }
};

// A click that moves the picked-up piece. Each iteration puts back the same
// position with the piece picked up (a copy of the state, measured on its
// own below), so every click is the same move in the middle of a round.
void BM_MoveClick(benchmark::State& state)
{
    Bench b;
    const FieldId from = b.Target();
    b.engine.f18Click(from);
    const GameState armed = b.engine.state();
    const FieldId to{1, from.position % 8 + 1};
    b.engine.f18Click(to);
    if (b.engine.state().zuege != armed.zuege - 1 || b.engine.AllDone()) {
        state.SkipWithError("the move ended the round");
        return;
    }
    for (auto _ : state) {
        b.engine.state() = armed;
        b.engine.f18Click(to);
        benchmark::DoNotOptimize(b.engine.state());
    }
}
BENCHMARK(BM_MoveClick);

// The copy of the state that BM_MoveClick makes per iteration.
void BM_StateReset(benchmark::State& state)
{
    Bench b;
    b.engine.f18Click(b.Target());
    const GameState armed = b.engine.state();
    for (auto _ : state) {
        b.engine.state() = armed;
        benchmark::DoNotOptimize(b.engine.state());
    }
}
BENCHMARK(BM_StateReset);

// Picking up the target piece and putting it back: two clicks per iteration.
void BM_PickAndPutBack(benchmark::State& state)
{
    Bench b;
    const FieldId target = b.Target();
    for (auto _ : state) {
        b.engine.f18Click(target);
        b.engine.f18Click(target);
        benchmark::DoNotOptimize(b.engine.state());
    }
}
BENCHMARK(BM_PickAndPutBack);

// A whole deal with the run's generator: both rings, the matched symbols and
// every picture.
void BM_SetPuzzle(benchmark::State& state)
{
    Bench b;
    for (auto _ : state) {
        b.engine.SetPuzzle();
        benchmark::DoNotOptimize(b.engine.state());
    }
}
BENCHMARK(BM_SetPuzzle);

}  // namespace

BENCHMARK_MAIN();
