// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The engine's operations allocate nothing on the heap: every global
// allocation of this program is counted while a flag is up, and the flag is
// up only inside the call under test. The window and score sink do nothing,
// so what is counted is the engine's own.
#include "allocations.h"
#include "engine.h"
#include "null_window.h"

#include <QTest>

#include <string>

using namespace rondelix;
using namespace rdxtest;
using rdxtest::CountAllocations;

namespace {

int TagOf(const GameState& s, int ring)
{
    const Ring& r = ring == 1 ? s.ring1 : s.ring2;
    for (int p = 1; p <= kPositions; ++p) {
        if (r[p] == s.stage)
            return ring * 10 + p;
    }
    return 0;
}

enum class Step {
    Pick,
    BadPick,
    Rejected,
    PutBack,
    Move,
    LastMoveLost,
    LastMoveOfGame,
    Win,
    Deal,
    NewGame,
    Question,
    Option
};

}  // namespace

class NoAllocTest : public QObject {
    Q_OBJECT

private slots:
    void counterSeesAllocations();
    void engineAllocatesNothing_data();
    void engineAllocatesNothing();
};

// Without this the test below could pass with a counter that counts nothing.
void NoAllocTest::counterSeesAllocations()
{
    // through a volatile pointer, or the compiler may drop the pair
    static int* volatile kept = nullptr;
    QCOMPARE(CountAllocations([] { kept = new int(5); }), 1L);
    delete kept;
    QCOMPARE(CountAllocations([] { std::string s(100, 'x'); }), 1L);
}

void NoAllocTest::engineAllocatesNothing_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("stricter");
    for (bool stricter : {false, true}) {
        const char* mode = stricter ? "stricter" : "normal";
        QTest::addRow("pick up, %s", mode) << int(Step::Pick) << stricter;
        QTest::addRow("wrong pick, %s", mode) << int(Step::BadPick) << stricter;
        QTest::addRow("other ring, %s", mode) << int(Step::Rejected) << stricter;
        QTest::addRow("put back, %s", mode) << int(Step::PutBack) << stricter;
        QTest::addRow("move, %s", mode) << int(Step::Move) << stricter;
        QTest::addRow("last move, round lost, %s", mode) << int(Step::LastMoveLost) << stricter;
        QTest::addRow("last move of the game, %s", mode) << int(Step::LastMoveOfGame) << stricter;
        QTest::addRow("winning move, %s", mode) << int(Step::Win) << stricter;
        QTest::addRow("deal, %s", mode) << int(Step::Deal) << stricter;
        QTest::addRow("new game, %s", mode) << int(Step::NewGame) << stricter;
        QTest::addRow("question answered No, %s", mode) << int(Step::Question) << stricter;
        QTest::addRow("difficulty with restart, %s", mode) << int(Step::Option) << stricter;
    }
}

void NoAllocTest::engineAllocatesNothing()
{
    QFETCH(int, step);
    QFETCH(bool, stricter);
    NullWindow window;
    NullScores scores;
    ClockRandom random;
    random.Seed(99u);
    Engine engine(window, scores, &random);
    GameState& s = engine.state();
    engine.SetStartValues();
    if (stricter)
        engine.Normal1Click(MenuItem::Verschrft1);
    engine.Neu1Click();

    const int target = TagOf(s, 1);
    switch (Step(step)) {
    case Step::Pick:
        QCOMPARE(CountAllocations([&] { engine.f18Click(FieldId::FromTag(target)); }), 0L);
        QVERIFY(s.selected);
        return;
    case Step::BadPick:
        QCOMPARE(CountAllocations([&] { engine.f18Click(FieldId::FromTag(target % 8 + 11)); }), 0L);
        QVERIFY(!s.selected);
        return;
    case Step::Rejected:
    case Step::PutBack:
        engine.f18Click(FieldId::FromTag(target));
        QCOMPARE(CountAllocations([&] {
                     engine.f18Click(FieldId::FromTag(Step(step) == Step::PutBack ? target : target + 10));
                 }),
                 0L);
        QCOMPARE(s.selected, Step(step) == Step::Rejected);
        return;
    case Step::Deal: QCOMPARE(CountAllocations([&] { engine.SetPuzzle(); }), 0L); return;
    case Step::NewGame:
    case Step::Question:
        window.yes = Step(step) == Step::NewGame;
        QCOMPARE(CountAllocations([&] { engine.Neu1Click(); }), 0L);
        return;
    case Step::Option:
        QCOMPARE(CountAllocations([&] { engine.Leicht1Click(MenuItem::Schwer1); }), 0L);
        QCOMPARE(s.zuege, 20);
        return;
    default: break;
    }

    // The moves: the piece of the target one step on in the inner ring, with
    // the round's end set up beforehand where the row wants one.
    engine.f18Click(FieldId::FromTag(target));
    const int to = 10 + s.selpos % 8 + 1;
    if (Step(step) == Step::LastMoveLost || Step(step) == Step::LastMoveOfGame) {
        s.zuege = 1;
        s.leben = Step(step) == Step::LastMoveLost ? 3 : 1;
    }
    if (Step(step) == Step::Win) {
        // the outer ring made to match the inner one as it will be after the move
        s.ring2 = s.ring1;
        std::swap(s.ring2[s.selpos], s.ring2[to - 10]);
    }
    const std::int32_t lebenBefore = s.leben;
    QCOMPARE(CountAllocations([&] { engine.f18Click(FieldId::FromTag(to)); }), 0L);
    QVERIFY(!s.selected);
    switch (Step(step)) {
    case Step::Move: QCOMPARE(s.zuege, s.maxzuege - 1); break;
    case Step::LastMoveLost:
        QCOMPARE(s.leben, lebenBefore - 1);
        QVERIFY(s.playing);
        break;
    case Step::LastMoveOfGame: QVERIFY(!s.playing); break;
    case Step::Win:
        QCOMPARE(s.leben, lebenBefore);
        QVERIFY(s.punkte >= 1400);
        break;
    default: break;
    }
}

QTEST_APPLESS_MAIN(NoAllocTest)
#include "tst_noalloc.moc"
