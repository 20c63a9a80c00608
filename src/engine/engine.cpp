// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine.h"

#include <charconv>
#include <chrono>
#include <utility>

namespace rondelix {
namespace {

// Every status line and box text of the game, as the player meets them.
namespace text {
constexpr std::string_view ValidPick = "Gültige Auswahl";
constexpr std::string_view InvalidPick = "Ungültige Auswahl";
// Shown when a piece is held and the second click lands on the other ring or on a position that is
// not next to it.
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

constexpr std::int32_t kStricterBonus = 3000;
constexpr std::int32_t kStartLives = 5;

// Ordered by FieldId::index(): inner ring first, so {2, 3} gives (2 - 1) * 8 + 3 - 1 = 10, which
// is "f23".
constexpr std::array<std::string_view, kFields> kFieldNames{
    "f11", "f12", "f13", "f14", "f15", "f16", "f17", "f18",
    "f21", "f22", "f23", "f24", "f25", "f26", "f27", "f28",
};
constexpr std::array<std::string_view, kSymbols> kMarkNames{"h1", "h2", "h3", "h4", "h5", "h6", "h7", "h8"};
constexpr std::array<std::string_view, kLabels> kLabelNames{"lzuege", "lpunkte", "lleben", "lstat"};
// This and the other name tables are indexed by the enum's numeric value, so their order must
// follow the enum declarations in engine.h.
constexpr std::array<std::string_view, kCues> kCueNames{"Auswahl", "Fehler", "Setzen",
                                                        "Sieg",    "Runde",  "Spiel"};
constexpr std::array<std::string_view, kMenuItems> kMenuItemNames{
    "Neu1",    "Highscoreanzeigen1", "Beenden1",      "Leicht1", "Mittel1",       "Schwer1",
    "Normal1", "Verschrft1",         "Soundeffekte1", "Hilfe2",  "Programminfo1",
};

// Decimal digits without grouping, on the stack.
class Number {
public:
    explicit Number(std::int32_t value)
    {
        size_ =
            static_cast<std::size_t>(std::to_chars(buffer_, buffer_ + sizeof buffer_, value).ptr - buffer_);
    }
    // The view points into this object, so a temporary Number passed to SetLabelText is valid only
    // until that call returns.
    operator std::string_view() const { return {buffer_, size_}; }

private:
    // Eleven characters hold the longest value, "-2147483648". to_chars writes no terminator,
    // hence the separate size.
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
    // The copy is cut to the room left, so an overlong text would be truncated rather than run
    // past the buffer.
    void Append(std::string_view text) { size_ += text.copy(buffer_ + size_, sizeof buffer_ - size_); }

    // The fixed parts take 60 and 17 bytes and the number at most 11, so 88 of the 96 are used at
    // most.
    char buffer_[96];
    std::size_t size_ = 0;
};

// Positions form a circle, so 8 and 1 touch. A position is not its own neighbour.
bool AreNeighbours(int a, int b)
{
    return a - b == 1 || b - a == 1 || (a == 8 && b == 1) || (a == 1 && b == 8);
}

}  // namespace

std::string_view FieldName(FieldId field)
{
    return field.valid() ? kFieldNames[field.index()] : std::string_view();
}

std::string_view MarkName(int symbol)
{
    return symbol >= 1 && symbol <= kSymbols ? kMarkNames[static_cast<std::size_t>(symbol - 1)]
                                             : std::string_view();
}

std::string_view LabelName(LabelId label) { return kLabelNames[static_cast<std::size_t>(label)]; }
std::string_view CueName(Cue cue) { return kCueNames[static_cast<std::size_t>(cue)]; }
std::string_view MenuItemName(MenuItem item) { return kMenuItemNames[static_cast<std::size_t>(item)]; }

void ClockRandom::Randomize()
{
    auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    // Folds the high half of the tick count into the low half before the cut to 32 bits, so both
    // halves affect the seed.
    generator_.seed(static_cast<std::uint32_t>(ticks ^ (ticks >> 32)));
}

// The window, the sink and a supplied random source are held by reference and must outlive the
// engine.
Engine::Engine(WindowOps& window, ScoreSink& scores, RandomSource* random)
    : w_(window), scores_(scores), random_(random ? *random : clock_)
{
}

// Seeds only the engine's own generator; a source passed to the constructor is unaffected.
void Engine::Randomize() { clock_.Randomize(); }

void Engine::SetStartValues()
{
    s_.punkte = 0;
    w_.SetLabelText(LabelId::lpunkte, Number(s_.punkte));
    s_.leben = kStartLives;
    w_.SetLabelText(LabelId::lleben, Number(s_.leben));
    // With no game in progress f18Click ignores the board; Neu1Click deals the first round.
    s_.playing = false;
    difficulty_ = &kDifficulties[0];
    s_.zuege = difficulty_->budget;
    // SetPuzzle copies this into zuege for each round. It must be positive: from 0, the first move
    // would give -1 and miss the zero test in f18Click.
    s_.maxzuege = difficulty_->budget;
    w_.SetLabelText(LabelId::lzuege, Number(s_.zuege));
}

// ---------------------------------------------------------------------------
// Board and deal

void Engine::SetPuzzle()
{
    s_.stage = 1;
    w_.SetTargetSymbol(1);

    s_.selected = false;
    w_.SetCursor(Cursor::crDefault);

    s_.zuege = s_.maxzuege;
    w_.SetLabelText(LabelId::lzuege, Number(s_.zuege));

    for (int p = 1; p <= kPositions; ++p) {
        // -1 marks a free position, which the deal below tests for, so both rings must be cleared
        // first.
        s_.ring1[p] = -1;
        s_.ring2[p] = -1;
    }
    for (int k = 1; k <= kSymbols; ++k)
        s_.done[k] = false;
    for (int k = 1; k <= kSymbols; ++k)
        w_.SetMarkVisible(k, false);

    // Each symbol lands on a position drawn uniformly from those still free.
    // No window events are processed during the deal, so no click and no
    // second deal can run inside it. A draw outside 0..7 from a foreign
    // source is drawn again rather than written past the ring.
    auto deal = [this](Ring& ring) {
        // Draws that hit a taken position are repeated. The last symbol has one free position out
        // of eight, so the source must be able to produce every value from 0 to 7 or the loop
        // would not end.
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

    // Fills the done flags from the new rings, which the AllDone test below relies on.
    CheckMoves();

    // A deal with every symbol already matched is never shown.
    if (AllDone())
        SetPuzzle();

    // Pictures are set only once the deal is accepted. After a repeated deal the inner call has
    // already set them, and this pass sets the same ones again.
    for (int n = 1; n <= kPositions; ++n) {
        w_.SetImageSymbol({1, n}, s_.ring1[n]);
        w_.SetImageSymbol({2, n}, s_.ring2[n]);
    }
}

// Rebuilds every flag from the rings instead of adding to them, because a swap can also break an
// earlier match. Symbol 5 at position 3 of both rings sets done[5].
void Engine::CheckMoves()
{
    for (int k = 1; k <= kSymbols; ++k)
        s_.done[k] = false;
    for (int p = 1; p <= kPositions; ++p) {
        // The range test keeps two free positions, both -1, from counting as a match and indexing
        // done out of range.
        if (s_.ring2[p] == s_.ring1[p] && s_.ring1[p] >= 1 && s_.ring1[p] <= kSymbols)
            s_.done[s_.ring1[p]] = true;
    }
    for (int k = 1; k <= kSymbols; ++k)
        w_.SetMarkVisible(k, s_.done[k]);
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
    // Without this exit the normal mode would search forever for an unmatched symbol.
    if (AllDone())
        return;
    // The stricter mode steps onto matched symbols too; the normal mode
    // skips them. At least one symbol is unmatched, so the loop ends.
    do {
        // Steps 1 to 2 and so on, and wraps 8 to 1, since 8 % 8 + 1 = 1. If only the current
        // symbol is unmatched, the normal mode comes back to it.
        s_.stage = s_.stage % kSymbols + 1;
    } while (s_.done[s_.stage] && !stricter_);
    w_.SetTargetSymbol(s_.stage);
}

// ---------------------------------------------------------------------------
// Moves

void Engine::f18Click(FieldId field)
{
    if (!s_.playing || !field.valid())
        return;
    const int r = field.ring;
    const int p = field.position;
    Ring& ring = r == 1 ? s_.ring1 : s_.ring2;

    if (!s_.selected) {
        if (ring[p] == s_.stage) {
            w_.PlayWave(Cue::Auswahl);
            w_.SetLabelText(LabelId::lstat, text::ValidPick);
            s_.selpos = p;
            s_.selected = true;
            s_.selring = r;
            w_.SetCursor(Cursor::crHandPoint);
        } else {
            w_.PlayWave(Cue::Fehler);
            w_.SetLabelText(LabelId::lstat, text::InvalidPick);
        }
        return;
    }

    if (r != s_.selring) {
        w_.PlayWave(Cue::Fehler);
        w_.SetLabelText(LabelId::lstat, text::Rejected);
        return;
    }
    // Putting the piece back costs no move and leaves the target as it was.
    if (p == s_.selpos) {
        w_.PlayWave(Cue::Auswahl);
        w_.SetLabelText(LabelId::lstat, text::PutBack);
        s_.selected = false;
        w_.SetCursor(Cursor::crDefault);
        return;
    }
    if (!AreNeighbours(p, s_.selpos)) {
        w_.PlayWave(Cue::Fehler);
        w_.SetLabelText(LabelId::lstat, text::Rejected);
        return;
    }

    // The move: the picked-up piece changes places with its neighbour.
    std::swap(ring[p], ring[s_.selpos]);
    w_.SetImageSymbol({r, p}, ring[p]);
    w_.SetImageSymbol({s_.selring, s_.selpos}, ring[s_.selpos]);
    w_.PlayWave(Cue::Setzen);
    w_.SetLabelText(LabelId::lstat, text::ValidMove);
    // Must run before NextStage and AllDone, which both read the flags it refreshes.
    CheckMoves();
    s_.selected = false;
    w_.SetCursor(Cursor::crDefault);
    NextStage();
    s_.zuege -= 1;
    w_.SetLabelText(LabelId::lzuege, Number(s_.zuege));

    // The win is tested first, so matching the last symbol with the final move wins the round. The
    // else matters too, as Gewonnen has already dealt a new board by the time it returns.
    if (AllDone())
        Gewonnen();
    else if (s_.zuege == 0)
        Verloren();
}

// ---------------------------------------------------------------------------
// Rounds and game

void Engine::Gewonnen()
{
    w_.PlayWave(Cue::Sieg);
    w_.SetLabelText(LabelId::lstat, text::RoundWon);
    s_.punkte += difficulty_->roundBonus;
    // Must be counted before SetPuzzle refills zuege. On Leicht1 with 10 moves left the round
    // gives 1400 + 10 * 50 = 1900, or 4900 in the stricter mode.
    s_.punkte += s_.zuege * difficulty_->perMoveLeft;
    if (stricter_)
        s_.punkte += kStricterBonus;
    w_.SetLabelText(LabelId::lpunkte, Number(s_.punkte));
    SetPuzzle();
}

void Engine::Verloren()
{
    s_.leben -= 1;
    w_.SetLabelText(LabelId::lleben, Number(s_.leben));
    // Counted before SetPuzzle clears the flags. Three matched symbols on Schwer1 give 3 * 200 =
    // 600, and the last lost round of a game earns this as well.
    for (int k = 1; k <= kSymbols; ++k) {
        if (s_.done[k])
            s_.punkte += difficulty_->consolation;
    }
    w_.SetLabelText(LabelId::lpunkte, Number(s_.punkte));

    if (s_.leben > 0) {
        w_.PlayWave(Cue::Runde);
        w_.SetLabelText(LabelId::lstat, text::RoundLost);
        SetPuzzle();
        return;
    }

    // Game over: the final position stays on the board.
    w_.PlayWave(Cue::Spiel);
    w_.SetLabelText(LabelId::lstat, text::GameLost);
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
    w_.SetLabelText(LabelId::lpunkte, Number(s_.punkte));
    s_.leben = kStartLives;
    w_.SetLabelText(LabelId::lleben, Number(s_.leben));
    SetPuzzle();
}

// Answering No leaves the difficulty, the budget and the menu mark unchanged. With no game in
// progress the choice is only stored, and the next deal uses its budget.
void Engine::Leicht1Click(MenuItem sender)
{
    const Difficulty* chosen = DifficultyOf(sender);
    if (!chosen)
        return;
    if (s_.playing && !w_.MessageBox(BoxKind::Warning, text::ChangeDifficulty, BoxButtons::YesNo))
        return;
    difficulty_ = chosen;
    s_.maxzuege = chosen->budget;
    w_.CheckMenuItem(sender);
    if (s_.playing) {
        // Cleared first so that Neu1Click does not ask for confirmation a second time.
        s_.playing = false;
        Neu1Click();
    }
}

void Engine::Normal1Click(MenuItem sender)
{
    if (sender != MenuItem::Normal1 && sender != MenuItem::Verschrft1)
        return;
    if (s_.playing && !w_.MessageBox(BoxKind::Warning, text::ChangeMode, BoxButtons::YesNo))
        return;
    // Set before the restart below; NextStage and Gewonnen read it from then on.
    stricter_ = sender == MenuItem::Verschrft1;
    w_.CheckMenuItem(sender);
    if (s_.playing) {
        s_.playing = false;
        Neu1Click();
    }
}

}  // namespace rondelix
