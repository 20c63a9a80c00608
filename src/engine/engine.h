// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The Rondelix puzzle engine: the game state and the operations that play it.
//
// Plain C++ with no user-interface library. Everything the rules need of the
// window (pictures, labels, check marks, cursor, sound, message boxes, the
// marks of the option items) goes through WindowOps; randomness through RandomSource; the final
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
    std::array<T, static_cast<std::size_t>(N)> items_{};
};

inline constexpr int kSymbols = 8;    // symbols 1..8
inline constexpr int kPositions = 8;  // positions 1..8 per ring, 8 is north

using Ring = Array1<std::int32_t, kPositions>;

// The game state, in its declared order. Everything is zero until the window
// sets the start values; see Engine::SetStartValues.
struct GameState {
    Ring ring1;                   // inner ring: symbol at each position
    Ring ring2;                   // outer ring
    Array1<bool, kSymbols> done;  // symbol matched: both pieces on one spoke
    std::int32_t punkte = 0;      // points of the current game
    std::int32_t leben = 0;       // lives left
    std::int32_t zuege = 0;       // moves left in the round
    std::int32_t stage = 0;       // target symbol
    std::int32_t selring = 0;     // ring of the picked-up piece
    std::int32_t selpos = 0;      // position of the picked-up piece
    std::int32_t maxzuege = 0;    // move budget of a round: the difficulty's
    bool playing = false;         // a game is in progress
    bool showinfo = false;        // program info still to be shown at first activation
    bool selected = false;        // a piece is picked up

    bool operator==(const GameState&) const = default;
};

// The platform's cursor codes.
enum class Cursor : int { crDefault = 0, crHandPoint = -21 };

enum class BoxKind { Warning, Error, Information, Confirmation };
enum class BoxButtons { Ok, YesNo };

// A field of the board: ring 1 is the inner ring, ring 2 the outer one;
// positions 1..8 run clockwise from the north-east, 8 is north. Position p
// of both rings lies on one spoke.
struct FieldId {
    int ring = 0;
    int position = 0;

    constexpr bool valid() const
    {
        return (ring == 1 || ring == 2) && position >= 1 && position <= kPositions;
    }
    // 0..15, inner ring first; for valid fields only.
    constexpr std::size_t index() const
    {
        return static_cast<std::size_t>((ring - 1) * kPositions + position - 1);
    }
    // A field image's Tag: ring x 10 + position (11..18, 21..28).
    constexpr int tag() const { return ring * 10 + position; }
    static constexpr FieldId FromTag(int tag) { return {tag / 10, tag % 10}; }

    constexpr bool operator==(const FieldId&) const = default;
};
inline constexpr int kFields = 2 * kPositions;

// The labels the engine writes: the three counters and the status line.
enum class LabelId : std::uint8_t { lzuege, lpunkte, lleben, lstat };
inline constexpr int kLabels = 4;

// The six sound cues.
enum class Cue : std::uint8_t { Auswahl, Fehler, Setzen, Sieg, Runde, Spiel };
inline constexpr int kCues = 6;

// Every item of the main window's menu, in menu order.
enum class MenuItem : std::uint8_t {
    Neu1,
    Highscoreanzeigen1,
    Beenden1,
    Leicht1,
    Mittel1,
    Schwer1,
    Normal1,
    Verschrft1,
    Soundeffekte1,
    Hilfe2,
    Programminfo1,
};
inline constexpr int kMenuItems = 11;

// A difficulty: its menu item, the move budget of a round (`maxzuege`) and
// the three scoring rates it fixes.
struct Difficulty {
    MenuItem item;
    std::int32_t budget;
    std::int32_t roundBonus;   // for a round won
    std::int32_t perMoveLeft;  // for each move left in a round won: 100 - budget
    std::int32_t consolation;  // for each matched symbol in a round lost
};
inline constexpr std::array<Difficulty, 3> kDifficulties{{
    {MenuItem::Leicht1, 50, 1400, 50, 50},
    {MenuItem::Mittel1, 35, 3800, 65, 100},
    {MenuItem::Schwer1, 20, 6600, 80, 200},
}};

// The row of a difficulty item; null for every other item.
constexpr const Difficulty* DifficultyOf(MenuItem item)
{
    for (const Difficulty& d : kDifficulties) {
        if (d.item == item)
            return &d;
    }
    return nullptr;
}

// The names of the window's controls and items, the one place that spells
// them: "f11" .. "f28", "istage", "h1" .. "h8", "lzuege", "Auswahl",
// "Leicht1", ... (objectName in the window, and the tests' logs).
std::string_view FieldName(FieldId field);  // empty for an invalid field
std::string_view MarkName(int symbol);      // "h1" .. "h8"; empty outside 1..8
inline constexpr std::string_view kTargetName = "istage";
std::string_view LabelName(LabelId label);
std::string_view CueName(Cue cue);
std::string_view MenuItemName(MenuItem item);

// What the engine needs of the main window. Texts are UTF-8.
class WindowOps {
public:
    virtual ~WindowOps() = default;

    // The field shows a copy of the legend picture of `symbol` (always 1..8).
    virtual void SetImageSymbol(FieldId field, int symbol) = 0;
    // The centre (`istage`) shows the target symbol's picture.
    virtual void SetTargetSymbol(int symbol) = 0;
    // Shows or hides the check mark of a symbol (`h1` .. `h8`).
    virtual void SetMarkVisible(int symbol, bool visible) = 0;
    virtual void SetLabelText(LabelId label, std::string_view text) = 0;
    // The application-wide cursor; it stays until set again.
    virtual void SetCursor(Cursor cursor) = 0;
    // Starts a sound cue and returns at once; silent while sound is off.
    virtual void PlayWave(Cue cue) = 0;
    // A modal message box; true only when the answer was Yes.
    virtual bool MessageBox(BoxKind kind, std::string_view text, BoxButtons buttons) = 0;
    // Gives the menu item its check mark and takes it from the other items
    // of its radio group. The marks show the options; the engine keeps them
    // (Engine::difficulty, Engine::stricter) and never reads the marks back.
    virtual void CheckMenuItem(MenuItem item) = 0;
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
    void Randomize();  // seeds from the clock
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

    // A click on a field; a field off the board is ignored.
    void f18Click(FieldId field);

    // Rounds, game and options.
    void Gewonnen();
    void Verloren();
    void Neu1Click();
    // `sender` is the clicked difficulty item (Leicht1, Mittel1, Schwer1);
    // any other item is ignored.
    void Leicht1Click(MenuItem sender);
    // `sender` is Normal1 or Verschrft1; any other item is ignored.
    void Normal1Click(MenuItem sender);

    // The options the menu shows: the difficulty of the coming rounds (whose
    // budget is `maxzuege` once chosen) and the stricter mode, in which the
    // target steps onto matched symbols too. "&Leicht" and "&Normal" at start.
    const Difficulty& difficulty() const { return *difficulty_; }
    bool stricter() const { return stricter_; }

private:
    WindowOps& w_;
    ScoreSink& scores_;
    ClockRandom clock_;
    RandomSource& random_;
    GameState s_;
    const Difficulty* difficulty_ = &kDifficulties[0];
    bool stricter_ = false;
};

}  // namespace rondelix
