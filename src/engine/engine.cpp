// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine.h"

#include <charconv>
#include <chrono>
#include <utility>

namespace rondelix {
namespace {

// Every cue, status line and box text of the game, as the player meets them.
namespace cue {
constexpr std::string_view Auswahl = "Auswahl";
constexpr std::string_view Fehler = "Fehler";
constexpr std::string_view Setzen = "Setzen";
constexpr std::string_view Sieg = "Sieg";
constexpr std::string_view Runde = "Runde";
constexpr std::string_view Spiel = "Spiel";
}  // namespace cue

namespace text {
constexpr std::string_view ValidPick = "Gültige Auswahl";
constexpr std::string_view InvalidPick = "Ungültige Auswahl";
constexpr std::string_view Rejected = "Fehler";
constexpr std::string_view PutBack = "Rücknahme.";
constexpr std::string_view ValidMove = "Gültiger Zug.";
constexpr std::string_view RoundWon = "Runde gewonnen!";
constexpr std::string_view RoundLost = "Runde verloren!";
constexpr std::string_view GameLost = "Spiel verloren";
constexpr std::string_view AbortGame = "Möchten Sie wirklich das aktuelle Spiel abbrechen?";
constexpr std::string_view ChangeDifficulty =
    "Wenn Sie den Schwierigkeitsgrad ändern, wird das aktuelle Spiel abgebrochen und ein neues "
    "begonnen.\nFortfahren?";
constexpr std::string_view ChangeMode =
    "Wenn Sie den Spielmodus ändern, wird das aktuelle Spiel abgebrochen und ein neues "
    "begonnen.\nFortfahren?";
}  // namespace text

constexpr std::string_view kStricterItem = "Verschrft1";
constexpr std::int32_t kStricterBonus = 3000;
constexpr std::int32_t kStartLives = 5;
constexpr std::int32_t kStartBudget = 50;

// Scoring rates by move budget.
std::int32_t RoundBonus(std::int32_t maxzuege)
{
    switch (maxzuege) {
    case 20: return 6600;
    case 35: return 3800;
    case 50: return 1400;
    default: return 0;
    }
}

std::int32_t ConsolationPerSymbol(std::int32_t maxzuege)
{
    switch (maxzuege) {
    case 20: return 200;
    case 35: return 100;
    case 50: return 50;
    default: return 0;
    }
}

// A short name built on the stack, so that the click path allocates nothing:
// "f1" + position, "h" + symbol.
class Name {
public:
    Name(std::string_view prefix, int number)
    {
        std::size_t n = prefix.copy(buffer_, sizeof buffer_);
        auto end = std::to_chars(buffer_ + n, buffer_ + sizeof buffer_, number).ptr;
        size_ = static_cast<std::size_t>(end - buffer_);
    }
    operator std::string_view() const { return {buffer_, size_}; }

private:
    char buffer_[16];
    std::size_t size_ = 0;
};

Name FieldName(int ring, int position) { return Name(ring == 1 ? "f1" : "f2", position); }

// Decimal digits without grouping, on the stack.
class Number {
public:
    explicit Number(std::int32_t value)
    {
        size_ = static_cast<std::size_t>(std::to_chars(buffer_, buffer_ + sizeof buffer_, value).ptr - buffer_);
    }
    operator std::string_view() const { return {buffer_, size_}; }

private:
    char buffer_[12];
    std::size_t size_ = 0;
};

// The game-over text with the total, on the stack like the other texts.
class GameOverText {
public:
    explicit GameOverText(std::int32_t punkte)
    {
        Append("Leider haben Sie dieses Spiel verloren. Sie haben insgesamt ");
        Append(Number(punkte));
        Append(" Punkte erspielt.");
    }
    operator std::string_view() const { return {buffer_, size_}; }

private:
    void Append(std::string_view text) { size_ += text.copy(buffer_ + size_, sizeof buffer_ - size_); }

    char buffer_[96];
    std::size_t size_ = 0;
};

bool AreNeighbours(int a, int b)
{
    return a - b == 1 || b - a == 1 || (a == 8 && b == 1) || (a == 1 && b == 8);
}

}  // namespace

void ClockRandom::Randomize()
{
    auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    generator_.seed(static_cast<std::uint32_t>(ticks ^ (ticks >> 32)));
}

Engine::Engine(WindowOps& window, ScoreSink& scores, RandomSource* random)
    : w_(window), scores_(scores), random_(random ? *random : clock_)
{
}

void Engine::Randomize() { clock_.Randomize(); }

void Engine::SetStartValues()
{
    s_.punkte = 0;
    w_.SetLabelText("lpunkte", Number(s_.punkte));
    s_.leben = kStartLives;
    w_.SetLabelText("lleben", Number(s_.leben));
    s_.playing = false;
    s_.zuege = kStartBudget;
    s_.maxzuege = kStartBudget;
    w_.SetLabelText("lzuege", Number(s_.zuege));
}

// ---------------------------------------------------------------------------
// Board and deal

void Engine::SetPuzzle()
{
    s_.stage = 1;
    w_.SetImageSymbol("istage", 1);

    s_.selected = false;
    w_.SetCursor(Cursor::crDefault);

    s_.zuege = s_.maxzuege;
    w_.SetLabelText("lzuege", Number(s_.zuege));

    for (int p = 1; p <= kPositions; ++p) {
        s_.ring1[p] = -1;
        s_.ring2[p] = -1;
    }
    for (int k = 1; k <= kSymbols; ++k)
        s_.done[k] = false;
    for (int k = 1; k <= kSymbols; ++k)
        w_.SetImageVisible(Name("h", k), false);

    // Each symbol lands on a position drawn uniformly from those still free.
    // No window events are processed during the deal, so no click and no
    // second deal can run inside it. A draw outside 0..7 from a foreign
    // source is drawn again rather than written past the ring.
    auto deal = [this](Ring& ring) {
        for (int symbol = 1; symbol <= kSymbols; ++symbol) {
            for (;;) {
                int p = 1 + random_.Next();
                if (p >= 1 && p <= kPositions && ring[p] == -1) {
                    ring[p] = symbol;
                    break;
                }
            }
        }
    };
    deal(s_.ring1);
    deal(s_.ring2);

    CheckMoves();

    // A deal with every symbol already matched is never shown.
    if (AllDone())
        SetPuzzle();

    for (int n = 1; n <= kPositions; ++n) {
        w_.SetImageSymbol(FieldName(1, n), s_.ring1[n]);
        w_.SetImageSymbol(FieldName(2, n), s_.ring2[n]);
    }
}

void Engine::CheckMoves()
{
    for (int k = 1; k <= kSymbols; ++k)
        s_.done[k] = false;
    for (int p = 1; p <= kPositions; ++p) {
        if (s_.ring2[p] == s_.ring1[p] && s_.ring1[p] >= 1 && s_.ring1[p] <= kSymbols)
            s_.done[s_.ring1[p]] = true;
    }
    for (int k = 1; k <= kSymbols; ++k)
        w_.SetImageVisible(Name("h", k), s_.done[k]);
}

bool Engine::AllDone() const
{
    for (int k = 1; k <= kSymbols; ++k) {
        if (!s_.done[k])
            return false;
    }
    return true;
}

void Engine::NextStage()
{
    if (AllDone())
        return;
    // The stricter mode steps onto matched symbols too; the normal mode
    // skips them. At least one symbol is unmatched, so the loop ends.
    const bool stricter = w_.IsMenuItemChecked(kStricterItem);
    do {
        s_.stage = s_.stage % kSymbols + 1;
    } while (s_.done[s_.stage] && !stricter);
    w_.SetImageSymbol("istage", s_.stage);
}

// ---------------------------------------------------------------------------
// Moves

void Engine::f18Click(int tag)
{
    const int r = tag / 10;
    const int p = tag % 10;
    if (!s_.playing || (r != 1 && r != 2) || p < 1 || p > kPositions)
        return;
    Ring& ring = r == 1 ? s_.ring1 : s_.ring2;

    if (!s_.selected) {
        if (ring[p] == s_.stage) {
            w_.PlayWave(cue::Auswahl);
            w_.SetLabelText("lstat", text::ValidPick);
            s_.selpos = p;
            s_.selected = true;
            s_.selring = r;
            w_.SetCursor(Cursor::crHandPoint);
        } else {
            w_.PlayWave(cue::Fehler);
            w_.SetLabelText("lstat", text::InvalidPick);
        }
        return;
    }

    if (r != s_.selring) {
        w_.PlayWave(cue::Fehler);
        w_.SetLabelText("lstat", text::Rejected);
        return;
    }
    if (p == s_.selpos) {
        w_.PlayWave(cue::Auswahl);
        w_.SetLabelText("lstat", text::PutBack);
        s_.selected = false;
        w_.SetCursor(Cursor::crDefault);
        return;
    }
    if (!AreNeighbours(p, s_.selpos)) {
        w_.PlayWave(cue::Fehler);
        w_.SetLabelText("lstat", text::Rejected);
        return;
    }

    // The move: the picked-up piece changes places with its neighbour.
    std::swap(ring[p], ring[s_.selpos]);
    w_.SetImageSymbol(FieldName(r, p), ring[p]);
    w_.SetImageSymbol(FieldName(s_.selring, s_.selpos), ring[s_.selpos]);
    w_.PlayWave(cue::Setzen);
    w_.SetLabelText("lstat", text::ValidMove);
    CheckMoves();
    s_.selected = false;
    w_.SetCursor(Cursor::crDefault);
    NextStage();
    s_.zuege -= 1;
    w_.SetLabelText("lzuege", Number(s_.zuege));

    if (AllDone())
        Gewonnen();
    else if (s_.zuege == 0)
        Verloren();
}

// ---------------------------------------------------------------------------
// Rounds and game

void Engine::Gewonnen()
{
    w_.PlayWave(cue::Sieg);
    w_.SetLabelText("lstat", text::RoundWon);
    s_.punkte += RoundBonus(s_.maxzuege);
    s_.punkte += s_.zuege * (100 - s_.maxzuege);
    if (w_.IsMenuItemChecked(kStricterItem))
        s_.punkte += kStricterBonus;
    w_.SetLabelText("lpunkte", Number(s_.punkte));
    SetPuzzle();
}

void Engine::Verloren()
{
    s_.leben -= 1;
    w_.SetLabelText("lleben", Number(s_.leben));
    for (int k = 1; k <= kSymbols; ++k) {
        if (s_.done[k])
            s_.punkte += ConsolationPerSymbol(s_.maxzuege);
    }
    w_.SetLabelText("lpunkte", Number(s_.punkte));

    if (s_.leben > 0) {
        w_.PlayWave(cue::Runde);
        w_.SetLabelText("lstat", text::RoundLost);
        SetPuzzle();
        return;
    }

    // Game over: the final position stays on the board.
    w_.PlayWave(cue::Spiel);
    w_.SetLabelText("lstat", text::GameLost);
    w_.MessageBox(BoxKind::Information, GameOverText(s_.punkte), BoxButtons::Ok);
    s_.playing = false;
    scores_.Checkscore(s_.punkte);
}

void Engine::Neu1Click()
{
    if (s_.playing && !w_.MessageBox(BoxKind::Confirmation, text::AbortGame, BoxButtons::YesNo))
        return;
    s_.playing = true;
    s_.punkte = 0;
    w_.SetLabelText("lpunkte", Number(s_.punkte));
    s_.leben = kStartLives;
    w_.SetLabelText("lleben", Number(s_.leben));
    SetPuzzle();
}

void Engine::Leicht1Click(std::string_view sender, int tag)
{
    if (s_.playing && !w_.MessageBox(BoxKind::Warning, text::ChangeDifficulty, BoxButtons::YesNo))
        return;
    s_.maxzuege = tag;
    w_.CheckMenuItem(sender);
    if (s_.playing) {
        s_.playing = false;
        Neu1Click();
    }
}

void Engine::Normal1Click(std::string_view sender)
{
    if (s_.playing && !w_.MessageBox(BoxKind::Warning, text::ChangeMode, BoxButtons::YesNo))
        return;
    w_.CheckMenuItem(sender);
    if (s_.playing) {
        s_.playing = false;
        Neu1Click();
    }
}

}  // namespace rondelix
