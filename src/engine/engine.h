// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The Rondelix puzzle engine: the game state and the operations that play it.
//
// Plain C++ with no user-interface library. Everything the rules need of the
// window (pictures, labels, check marks, cursor, sound, message boxes, menu
// marks) goes through WindowOps; randomness through RandomSource; the final
// points of a game through ScoreSink. The main window implements these three,
// tests implement them with scripted fakes.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <random>
#include <string_view>

namespace rondelix {

// An array counted from 1, the way the rules count positions and symbols.
template <typename T, int N>
class Array1 {
public:
    constexpr T& operator[](int i)
    {
        assert(i >= 1 && i <= N);
        return items_[static_cast<std::size_t>(i - 1)];
    }
    constexpr const T& operator[](int i) const
    {
        assert(i >= 1 && i <= N);
        return items_[static_cast<std::size_t>(i - 1)];
    }
    static constexpr int size() { return N; }
    constexpr bool operator==(const Array1&) const = default;

private:
    std::array<T, N> items_{};
};

inline constexpr int kSymbols = 8;    // symbols 1..8
inline constexpr int kPositions = 8;  // positions 1..8 per ring, 8 is north

using Ring = Array1<std::int32_t, kPositions>;

// The game state, in its declared order. Everything is zero until the window
// sets the start values; see Engine::SetStartValues.
struct GameState {
    Ring ring1;                       // inner ring: symbol at each position
    Ring ring2;                       // outer ring
    Array1<bool, kSymbols> done;      // symbol matched: both pieces on one spoke
    std::int32_t punkte = 0;          // points of the current game
    std::int32_t leben = 0;           // lives left
    std::int32_t zuege = 0;           // moves left in the round
    std::int32_t stage = 0;           // target symbol
    std::int32_t selring = 0;         // ring of the picked-up piece
    std::int32_t selpos = 0;          // position of the picked-up piece
    std::int32_t maxzuege = 0;        // move budget of a round: 50, 35 or 20
    bool playing = false;             // a game is in progress
    bool showinfo = false;            // program info still to be shown at first activation
    bool selected = false;            // a piece is picked up

    bool operator==(const GameState&) const = default;
};

// The platform's cursor codes.
enum class Cursor : int { crDefault = 0, crHandPoint = -21 };

enum class BoxKind { Warning, Error, Information, Confirmation };
enum class BoxButtons { Ok, YesNo };

// What the engine needs of the main window. Names are the window's control
// and menu item names ("f11" .. "f28", "istage", "h1" .. "h8", "lzuege",
// "lpunkte", "lleben", "lstat", "Leicht1", "Verschrft1", ...). Texts are UTF-8.
class WindowOps {
public:
    virtual ~WindowOps() = default;

    // The image of that name shows a copy of the legend picture of `symbol`
    // (always 1..8). A name that finds no image is ignored.
    virtual void SetImageSymbol(std::string_view image, int symbol) = 0;
    // Shows or hides an image (the check marks h1 .. h8).
    virtual void SetImageVisible(std::string_view image, bool visible) = 0;
    virtual void SetLabelText(std::string_view label, std::string_view text) = 0;
    // The application-wide cursor; it stays until set again.
    virtual void SetCursor(Cursor cursor) = 0;
    // Starts a sound cue and returns at once; silent while sound is off.
    virtual void PlayWave(std::string_view name) = 0;
    // A modal message box; true only when the answer was Yes.
    virtual bool MessageBox(BoxKind kind, std::string_view text, BoxButtons buttons) = 0;
    // Gives the menu item its check mark and takes it from the other items
    // of its radio group.
    virtual void CheckMenuItem(std::string_view item) = 0;
    virtual bool IsMenuItemChecked(std::string_view item) const = 0;
};

// Uniform integers in 0..7.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual int Next() = 0;
};

// Receives the final points of a finished game (the highscore entry).
class ScoreSink {
public:
    virtual ~ScoreSink() = default;
    virtual void Checkscore(std::int32_t punkte) = 0;
};

// The run's default generator: uniform in 0..7, seeded once per run.
class ClockRandom final : public RandomSource {
public:
    void Randomize();                    // seeds from the clock
    void Seed(std::uint32_t seed) { generator_.seed(seed); }
    int Next() override { return distribution_(generator_); }

private:
    std::mt19937 generator_;
    std::uniform_int_distribution<int> distribution_{0, 7};
};

class Engine {
public:
    // `random` may be null: the engine then uses its own ClockRandom.
    Engine(WindowOps& window, ScoreSink& scores, RandomSource* random = nullptr);

    GameState& state() { return s_; }
    const GameState& state() const { return s_; }

    // Start-up: seeds the default generator from the clock.
    void Randomize();
    // Start-up: the counters' start values and their labels.
    void SetStartValues();

    // Board and deal.
    void SetPuzzle();
    void CheckMoves();
    bool AllDone() const;
    void NextStage();

    // A click on the field image whose Tag is `tag` (ring x 10 + position).
    void f18Click(int tag);

    // Rounds, game and options.
    void Gewonnen();
    void Verloren();
    void Neu1Click();
    // `sender` is the clicked difficulty item ("Leicht1", "Mittel1",
    // "Schwer1"), `tag` its Tag (50, 35, 20).
    void Leicht1Click(std::string_view sender, int tag);
    // `sender` is "Normal1" or "Verschrft1".
    void Normal1Click(std::string_view sender);

private:
    WindowOps& w_;
    ScoreSink& scores_;
    ClockRandom clock_;
    RandomSource& random_;
    GameState s_;
};

}  // namespace rondelix
