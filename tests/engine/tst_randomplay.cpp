// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A long run of random play with fixed seeds: every difficulty and mode,
// many games, and after every click the rules of the board and the window
// are checked against the state.
#include "fakes.h"

#include <QElapsedTimer>
#include <QTest>

#include <random>

using namespace rondelix;
using namespace rdxtest;

namespace {

// Counts calls of f18Click, on a dead board as well as on a live one. Turns spent on the menu do
// not add to it.
constexpr long kClicks = 400000;

// Tallies for the closing report and for the check that the run met enough cases. A round's last
// move counts under moves as well as under its outcome, and a game given up for a new one stays in
// games without reaching gamesOver.
struct Figures {
    long clicks = 0;
    long moves = 0;
    long roundsWon = 0;
    long roundsLost = 0;
    long games = 0;
    long gamesOver = 0;
    long questions = 0;
    std::array<long, 3> gamesByDifficulty{};  // Leicht, Mittel, Schwer
    std::array<long, 2> gamesByMode{};        // normal, stricter
};

constexpr MenuItem kDifficultyItems[] = {MenuItem::Leicht1, MenuItem::Mittel1, MenuItem::Schwer1};

}  // namespace

class RandomPlayTest : public QObject {
    Q_OBJECT

private slots:
    void invariantsHoldThroughLongPlay();
};

void RandomPlayTest::invariantsHoldThroughLongPlay()
{
    FakeWindow window;
    window.logging = false;
    FakeScores scores(window);
    ClockRandom dealer;
    dealer.Seed(4711u);
    Engine engine(window, scores, &dealer);
    // A reference to the live state, so it changes under the test's hands with each call;
    // comparisons need a copy taken beforehand.
    const GameState& s = engine.state();
    window.observed = &s;
    scores.Observe(&s);
    engine.SetStartValues();

    // The player draws from a generator of its own, so choosing clicks uses up none of the
    // dealer's numbers.
    std::mt19937 player(1848u);
    auto chance = [&player](int percent) { return int(player() % 100u) < percent; };
    // Gives 0 to n - 1, so n must be at least 1 and callers add 1 to get a ring or position.
    auto pickOne = [&player](int n) { return int(player() % unsigned(n)); };

    Figures f;
    QElapsedTimer timer;
    timer.start();
    // Must run after the engine has begun the game, because difficulty and mode are read back from
    // the new state and the menu ticks: maxzuege 50 counts under 0, 35 under 1 and 20 under 2.
    auto startGame = [&] {
        ++f.games;
        f.gamesByDifficulty[static_cast<std::size_t>(s.maxzuege == 50 ? 0 : s.maxzuege == 35 ? 1 : 2)]++;
        f.gamesByMode[window.Checked("Verschrft1") ? 1 : 0]++;
    };

    while (f.clicks < kClicks) {
        const GameState before = s;
        window.ClearLog();

        // Outside a game the board is dead.
        if (!s.playing && chance(50)) {
            // A tag is ring times ten plus position: pickOne(2) giving 1 and pickOne(8) giving 4
            // make 25, position 5 of ring 2.
            engine.f18Click(FieldId::FromTag((1 + pickOne(2)) * 10 + 1 + pickOne(8)));
            ++f.clicks;
            QCOMPARE(window.calls, 0LL);
            QVERIFY(s == before);
            continue;
        }

        // Now and then the menu: a new game, a difficulty or a mode, with a
        // random answer to the question a running game brings.
        if (!s.playing || player() % 1000u < 2u) {
            // In a game the six choices are equally likely. Outside one, a new game gets half the
            // turns plus a sixth of the rest, 7 in 12, so the run soon gets back to playing.
            const int what = s.playing ? pickOne(6) : (chance(50) ? 0 : pickOne(6));
            const bool yes = chance(60);
            window.Answer(yes);
            const int checkscoresBefore = int(scores.points.size());
            if (what == 0) {
                engine.Neu1Click();
            } else if (what <= 3) {
                engine.Leicht1Click(kDifficultyItems[what - 1]);
            } else {
                engine.Normal1Click(what == 4 ? MenuItem::Normal1 : MenuItem::Verschrft1);
            }
            // The answer is queued whether or not a question is due, so a used answer is the proof
            // that one was asked. A leftover answer is cleared below, or a later question would
            // take it.
            const bool asked = window.unusedAnswers() == 0;
            QCOMPARE(asked, before.playing);
            window.ClearAnswers();
            QCOMPARE(int(scores.points.size()), checkscoresBefore);
            if (asked && !yes) {
                QVERIFY(s == before);
            } else if (asked || what == 0) {
                QVERIFY(s.playing);
                QCOMPARE(s.punkte, 0);
                QCOMPARE(s.leben, 5);
                QCOMPARE(s.zuege, s.maxzuege);
                QCOMPARE(s.stage, 1);
                startGame();
            } else {
                // An option chosen without a game may change the budget for the next game, but
                // moves left and both rings stay as they were.
                QVERIFY(!s.playing);
                QCOMPARE(s.zuege, before.zuege);
                QVERIFY(s.ring1 == before.ring1 && s.ring2 == before.ring2);
            }
            const QString broken = Inconsistency(engine, window);
            QVERIFY2(broken.isEmpty(), qPrintable(broken));
            continue;
        }

        // A click: mostly the way a player would play, sometimes anywhere.
        int tag;
        if (!s.selected) {
            const int ring = 1 + pickOne(2);
            const Ring& r = ring == 1 ? s.ring1 : s.ring2;
            tag = 0;
            if (chance(85)) {
                for (int p = 1; p <= 8; ++p) {
                    if (r[p] == s.stage)
                        tag = ring * 10 + p;
                }
            } else {
                tag = ring * 10 + 1 + pickOne(8);
            }
        } else if (chance(85)) {
            // towards the piece's own spoke partner when it is one step away
            const Ring& other = s.selring == 1 ? s.ring2 : s.ring1;
            // Both neighbours wrap round the ring of eight: from position 8, up is 8 % 8 + 1 = 1;
            // from position 1, down is 7 % 8 + 1 = 8.
            const int up = s.selpos % 8 + 1;
            const int down = (s.selpos + 6) % 8 + 1;
            // A coin toss unless a neighbour would match the target across the rings. Such a
            // neighbour is taken in 70 of 100 cases at once and in half of the other 30 by the
            // toss, about 85 in all.
            int to = chance(50) ? up : down;
            if (other[up] == s.stage && chance(70))
                to = up;
            else if (other[down] == s.stage && chance(70))
                to = down;
            tag = s.selring * 10 + to;
        } else if (chance(50)) {
            tag = s.selring * 10 + s.selpos;
        } else {
            tag = (1 + pickOne(2)) * 10 + 1 + pickOne(8);
        }

        const int checkscoresBefore = int(scores.points.size());
        engine.f18Click(FieldId::FromTag(tag));
        ++f.clicks;

        // A round's end deals new rings, so this holds for the moves that end a round too. Picking
        // up, putting back and refused clicks leave both rings alone.
        const bool moved = !(s.ring1 == before.ring1 && s.ring2 == before.ring2);
        QVERIFY2(window.boxes.size() <= 1, "more than one box in a click");
        if (moved) {
            ++f.moves;
            if (!s.playing) {
                // the last life: the final position stays, the points go on
                ++f.gamesOver;
                QCOMPARE(s.leben, 0);
                QCOMPARE(s.zuege, 0);
                QCOMPARE(window.boxes.size(), 1);
                QCOMPARE(int(scores.points.size()), checkscoresBefore + 1);
                QCOMPARE(scores.points.last(), s.punkte);
                QVERIFY(s.punkte >= before.punkte);
            } else if (s.zuege == before.zuege - 1) {
                // One move fewer means the round goes on. A fresh deal cannot look like this,
                // since it fills zuege up to maxzuege. Points and lives change at a round's end,
                // not here.
                QCOMPARE(s.leben, before.leben);
                QCOMPARE(s.punkte, before.punkte);
                QVERIFY(!engine.AllDone());
            } else {
                // a round ended and the next one was dealt
                QCOMPARE(s.zuege, s.maxzuege);
                QCOMPARE(s.stage, 1);
                QVERIFY(!engine.AllDone());
                // Lives tell the two endings apart, as a won round costs none. 1400 is the least a
                // win brings: Leicht, normal mode, no moves left.
                if (s.leben == before.leben) {
                    ++f.roundsWon;
                    QVERIFY(s.punkte - before.punkte >= 1400);
                } else {
                    ++f.roundsLost;
                    QCOMPARE(before.zuege, 1);
                    QCOMPARE(s.leben, before.leben - 1);
                    QVERIFY(s.punkte >= before.punkte);
                }
            }
        } else {
            QVERIFY(window.boxes.isEmpty());
            QCOMPARE(s.zuege, before.zuege);
            QCOMPARE(s.stage, before.stage);
            QCOMPARE(s.punkte, before.punkte);
            QCOMPARE(s.leben, before.leben);
        }
        const QString broken = Inconsistency(engine, window);
        QVERIFY2(broken.isEmpty(),
                 qPrintable(QStringLiteral("after click %1 on %2: %3").arg(f.clicks).arg(tag).arg(broken)));
    }

    qInfo("%ld clicks, %ld moves, %ld rounds won, %ld rounds lost, %ld games (%ld over), "
          "games Leicht/Mittel/Schwer %ld/%ld/%ld, normal/stricter %ld/%ld, in %lld ms",
          f.clicks, f.moves, f.roundsWon, f.roundsLost, f.games, f.gamesOver, f.gamesByDifficulty[0],
          f.gamesByDifficulty[1], f.gamesByDifficulty[2], f.gamesByMode[0], f.gamesByMode[1],
          static_cast<long long>(timer.elapsed()));
    // The run must have seen what it is meant to check.
    QVERIFY(f.roundsWon > 0);
    // Eleven finished games or more are asked for, so the branch for the last life has been
    // checked repeatedly.
    QVERIFY(f.gamesOver > 10);
    for (long games : f.gamesByDifficulty)
        QVERIFY(games > 0);
    for (long games : f.gamesByMode)
        QVERIFY(games > 0);
}

QTEST_APPLESS_MAIN(RandomPlayTest)
#include "tst_randomplay.moc"
