// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Scripted stand-ins for the window, the random source and the score sink,
// and a small table that ties them to one engine.
#pragma once

#include "engine.h"
#include "scripted_random.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <deque>
#include <initializer_list>
#include <random>
#include <string>

namespace rdxtest {

// The fakes speak the engine's types throughout.
using namespace rondelix;

// A ring written as the symbols at positions 1..8, e.g. "12345678".
Ring RingFrom(const char* digits);
QString RingText(const Ring& ring);

struct Board {
    const char* r1;
    const char* r2;
};

// The boards the suites deal most.
// No symbol on its spoke: the outer ring is the inner one turned by one.
inline const Board kLoose{"12345678", "23456781"};
// Symbols 1..6 matched; 7 and 8 swapped in the outer ring.
inline const Board kNearlyDone{"12345678", "12345687"};
// The deal that follows a round that ends in the click.
inline const Board kNext{"87654321", "12345678"};

// Inner ring 1..8 in order; the outer ring matches exactly `matched` and
// mismatches every other symbol (never exactly seven matched).
Board MatchedBoard(std::initializer_list<int> matched);

// The menu item of that name ("Leicht1", ...), for tables of cases that
// name their items; an unknown name fails the test that gave it.
MenuItem ItemNamed(const QString& name);

// Every field of the game state, one line, for comparisons that print well.
QString StateText(const GameState& s);

using rdxtest::ScriptedRandom;
// The draws that make a deal put each symbol straight onto its place.
void PushDeal(ScriptedRandom& random, const Board& board);

// The window as the engine sees it: every call is appended to one event log
// (when `logging` is on) and applied to a model of the controls, which the
// tests read back. Calls the real window could never receive from a sound
// engine (fields off the board, symbols outside 1..8, menu items outside the
// engine's two radio groups) are collected as violations. The log and the
// read-back speak the controls' names ("image f13 2", Picture("f13")).
class FakeWindow final : public WindowOps {
public:
    FakeWindow();

    void SetImageSymbol(FieldId field, int symbol) override;
    void SetTargetSymbol(int symbol) override;
    void SetMarkVisible(int symbol, bool visible) override;
    void SetLabelText(LabelId label, std::string_view text) override;
    void SetCursor(Cursor cursor) override;
    void PlayWave(Cue cue) override;
    bool MessageBox(BoxKind kind, std::string_view text, BoxButtons buttons) override;
    void CheckMenuItem(MenuItem item) override;

    // Scripted answers to Yes/No boxes, used in order. A Yes/No box with no
    // answer left is a violation and counts as No.
    void Answer(bool yes) { answers_.push_back(yes); }
    int unusedAnswers() const { return static_cast<int>(answers_.size()); }
    void ClearAnswers() { answers_.clear(); }

    // The game state the boxes look at when they open (for the order of the
    // game-over sequence).
    const GameState* observed = nullptr;

    struct Box {
        BoxKind kind;
        QString text;
        BoxButtons buttons;
        bool playing;  // observed `playing` while the box was open
    };
    QList<Box> boxes;

    bool logging = true;
    mutable QStringList log;
    mutable long long calls = 0;
    mutable QStringList violations;
    void Record(const QString& event) const;
    void ClearLog()
    {
        log.clear();
        boxes.clear();
        calls = 0;
    }
    // The log entries that start with one of the prefixes, in order.
    QStringList Events(const QStringList& prefixes) const;

    // Read back the model. Symbol 0 means the image shows no picture.
    int Picture(std::string_view image) const;
    bool Shown(std::string_view image) const;
    QString Label(std::string_view label) const;
    std::string_view LabelUtf8(std::string_view label) const;
    Cursor cursor() const { return cursor_; }
    bool Checked(std::string_view item) const;
    // Everything the window shows, one line per control, for comparisons.
    QString DisplayText() const;

private:
    static int ImageIndex(std::string_view name);
    static int LabelIndex(std::string_view name);
    static int MenuIndex(std::string_view name);

    // istage, f11..f18, f21..f28, s1..s8, h1..h8
    std::array<int, 33> pictures_{};
    std::array<bool, 33> visible_{};
    std::array<std::string, 4> labels_;  // lzuege, lpunkte, lleben, lstat
    Cursor cursor_ = Cursor::crDefault;
    std::array<bool, 5> menu_{};  // Leicht1, Mittel1, Schwer1 | Normal1, Verschrft1
    std::deque<bool> answers_;
};

class FakeScores final : public ScoreSink {
public:
    explicit FakeScores(FakeWindow& log, const GameState* observed = nullptr) : log_(log), observed_(observed)
    {
    }
    void Checkscore(std::int32_t punkte) override;
    void Observe(const GameState* s) { observed_ = s; }

    QList<int> points;
    QList<bool> playingAtCall;

private:
    FakeWindow& log_;
    const GameState* observed_;
};

// One engine wired to the fakes, created the way the main window does it.
struct Table {
    FakeWindow window;
    FakeScores scores{window};
    ScriptedRandom random;
    Engine engine{window, scores, &random};

    Table();
    GameState& s() { return engine.state(); }
    // A new game (no game in progress, so no box) on that board; the log
    // starts empty afterwards.
    void StartGame(const Board& board);
    Ring& RingOf(int ring) { return ring == 1 ? s().ring1 : s().ring2; }
    // The tag of the field in `ring` that holds the target symbol.
    int TargetTag(int ring);
    // Puts the counters and the target into the state and onto the window as
    // the engine would show them, then empties the log.
    void Force(int stage, int zuege, int leben, int punkte);
};

// The first way in which the state breaks a rule of the board, or in which
// the window shows something other than the state; empty when all is well.
QString Inconsistency(const GameState& s, const FakeWindow& w);
// The same, and the marks of the option items showing other options than
// the engine plays by.
QString Inconsistency(const Engine& engine, const FakeWindow& w);
inline QString Inconsistency(Table& t) { return Inconsistency(t.engine, t.window); }

}  // namespace rdxtest
