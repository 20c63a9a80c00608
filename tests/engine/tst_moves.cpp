// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Clicks on the fields: every outcome, its cue and status text, the order of
// the window calls of a move, and the end of a round within the click.
#include "fakes.h"

#include <QTest>

using namespace rondelix;
using namespace rdxtest;

namespace {

// Prefixes for FakeWindow::Events. The trailing space ends the name, and "label lstat " keeps the
// status line while leaving out the move counter. Image, mark and cursor calls are filtered out
// here because moveCallOrder checks them.
const QStringList kOutcomeEvents = {"wave ", "label lstat ", "box ", "checkscore "};

// The status texts contain umlauts, which take two bytes in UTF-8, so they must be decoded with
// fromUtf8. Latin-1 decoding would make two wrong characters of each and no comparison would
// match. The cue names are plain ASCII.
QString Lstat(const char* text) { return QStringLiteral("label lstat ") + QString::fromUtf8(text); }
QString Wave(const char* cue) { return QStringLiteral("wave ") + QLatin1String(cue); }

}  // namespace

// The tests drive the engine through f18Click with a tag of ring * 10 + position, then read the
// result from the engine's state and from the fake window. Each test builds its own Table, so no
// game carries over between tests or rows. The usual order is StartGame, then Force to set target
// and counters, then the clicks. Force has to come second because starting a game sets these
// values itself.
class MoveTest : public QObject {
    Q_OBJECT

private slots:
    // QTest pairs a slot with the one named the same plus _data and runs it once for each row, so
    // the two names must stay in step.
    void outcome_data();
    void outcome();
    void moveCallOrder();
    void moveSwapsOnlyTheTwoPieces_data();
    void moveSwapsOnlyTheTwoPieces();
    void noGameMeansNoReaction_data();
    void noGameMeansNoReaction();
    void rejectedClickChangesNothing_data();
    void rejectedClickChangesNothing();
    void pickThenPutBackThenOtherRing();
    void statusTextStaysAfterMove();
};

// One row per situation of a click. The state before the click is a deal
// (`r1`, `r2`), a target, an optional piece picked up by a real click, the
// counters and the mode; the row names the cues and texts of the click in
// their order, and the state after it.
void MoveTest::outcome_data()
{
    // The order and types of the columns must match the values streamed into each row below.
    // outcome() fetches them by name, so a new column also needs a value in every row.
    QTest::addColumn<QString>("r1");
    QTest::addColumn<QString>("r2");
    QTest::addColumn<bool>("stricter");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<int>("stage");
    QTest::addColumn<int>("zuege");
    QTest::addColumn<int>("leben");
    QTest::addColumn<int>("punkte");
    // Tag of the field clicked beforehand to pick up a piece; 0 means that nothing is picked up.
    QTest::addColumn<int>("pick");
    QTest::addColumn<int>("click");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<int>("selAfter");  // tag of the picked-up field, 0 for none
    QTest::addColumn<int>("stageAfter");
    QTest::addColumn<int>("zuegeAfter");
    QTest::addColumn<int>("lebenAfter");
    QTest::addColumn<int>("punkteAfter");
    QTest::addColumn<QString>("r1After");
    QTest::addColumn<QString>("r2After");
    QTest::addColumn<bool>("playingAfter");

    // In kLoose symbol k lies at position k of the inner ring but at k - 1 of the outer one, with
    // 1 at position 8. Target 3 is therefore at tag 13 and at tag 22.
    const QString L1 = kLoose.r1, L2 = kLoose.r2;
    const QString D1 = kNearlyDone.r1, D2 = kNearlyDone.r2;
    const QString N1 = kNext.r1, N2 = kNext.r2;
    const QStringList none;
    const QStringList picked = {Wave("Auswahl"), Lstat("Gültige Auswahl")};
    const QStringList badPick = {Wave("Fehler"), Lstat("Ungültige Auswahl")};
    const QStringList rejected = {Wave("Fehler"), Lstat("Fehler")};
    const QStringList putBack = {Wave("Auswahl"), Lstat("Rücknahme.")};
    const QStringList moved = {Wave("Setzen"), Lstat("Gültiger Zug.")};
    // The move's own cue and text are still expected before those of the round's end, so the three
    // endings extend `moved` and do not replace it.
    const QStringList won = moved + QStringList{Wave("Sieg"), Lstat("Runde gewonnen!")};
    const QStringList roundLost = moved + QStringList{Wave("Runde"), Lstat("Runde verloren!")};
    // The box text and the score sink must both get the total after the round's points are added:
    // 1000 held before plus 4 x 50 gives 1200. The box comes before the score call.
    const QStringList gameLost =
        moved +
        QStringList{Wave("Spiel"), Lstat("Spiel verloren"),
                    "box Information Ok Leider haben Sie dieses Spiel verloren. Sie haben insgesamt 1200 "
                    "Punkte erspielt.",
                    "checkscore 1200"};

    // clang-format off
    //                                         r1  r2  strict play stg zg lb  pkt pick click events    sel stg zg lb  pkt  r1After     r2After    playing
    QTest::newRow("no game: a target field")   << L1 << L2 << false << false << 3 << 50 << 5 << 0 << 0 << 13 << none << 0 << 3 << 50 << 5 << 0 << L1 << L2 << false;
    QTest::newRow("no game: another field")    << L1 << L2 << false << false << 3 << 50 << 5 << 0 << 0 << 14 << none << 0 << 3 << 50 << 5 << 0 << L1 << L2 << false;
    QTest::newRow("pick target, inner ring")   << L1 << L2 << false << true << 3 << 50 << 5 << 0 << 0 << 13 << picked << 13 << 3 << 50 << 5 << 0 << L1 << L2 << true;
    QTest::newRow("pick target, outer ring")   << L1 << L2 << false << true << 3 << 50 << 5 << 0 << 0 << 22 << picked << 22 << 3 << 50 << 5 << 0 << L1 << L2 << true;
    QTest::newRow("pick another symbol")       << L1 << L2 << false << true << 3 << 50 << 5 << 0 << 0 << 14 << badPick << 0 << 3 << 50 << 5 << 0 << L1 << L2 << true;
    QTest::newRow("pick on the target's spoke")<< L1 << L2 << false << true << 3 << 50 << 5 << 0 << 0 << 23 << badPick << 0 << 3 << 50 << 5 << 0 << L1 << L2 << true;
    // A target that is already matched may still be picked up; symbol 1 lies on spoke 1 in both
    // rings here.
    QTest::newRow("pick a matched target")     << D1 << D2 << false << true << 1 << 50 << 5 << 0 << 0 << 21 << picked << 21 << 1 << 50 << 5 << 0 << D1 << D2 << true;
    QTest::newRow("picked: target, other ring")<< L1 << L2 << false << true << 3 << 50 << 5 << 0 << 13 << 22 << rejected << 13 << 3 << 50 << 5 << 0 << L1 << L2 << true;
    QTest::newRow("picked: same spoke")        << L1 << L2 << false << true << 3 << 50 << 5 << 0 << 13 << 23 << rejected << 13 << 3 << 50 << 5 << 0 << L1 << L2 << true;
    QTest::newRow("picked: same field")        << L1 << L2 << false << true << 3 << 40 << 5 << 0 << 13 << 13 << putBack << 0 << 3 << 40 << 5 << 0 << L1 << L2 << true;
    QTest::newRow("picked: same field, outer") << L1 << L2 << true << true << 3 << 40 << 5 << 0 << 22 << 22 << putBack << 0 << 3 << 40 << 5 << 0 << L1 << L2 << true;
    QTest::newRow("picked: 1 and 3")           << L1 << L2 << false << true << 1 << 50 << 5 << 0 << 11 << 13 << rejected << 11 << 1 << 50 << 5 << 0 << L1 << L2 << true;
    QTest::newRow("picked: 8 and 6")           << L1 << L2 << false << true << 8 << 50 << 5 << 0 << 18 << 16 << rejected << 18 << 8 << 50 << 5 << 0 << L1 << L2 << true;
    // Tag 21 holds the 2 and tag 28 the 1. The swap goes across the seam between positions 8 and 1
    // and puts 1 on spoke 1 in both rings, but the target moves on from 2 to 3 as usual.
    QTest::newRow("move 1 to 8, target 2")     << L1 << L2 << false << true << 2 << 50 << 5 << 0 << 21 << 28 << moved << 0 << 3 << 49 << 5 << 0 << L1 << "13456782" << true;
    QTest::newRow("picked: opposite field")    << L1 << L2 << false << true << 3 << 50 << 5 << 0 << 13 << 17 << rejected << 13 << 3 << 50 << 5 << 0 << L1 << L2 << true;
    QTest::newRow("picked: no field (tag 19)") << L1 << L2 << false << true << 3 << 50 << 5 << 0 << 13 << 19 << none << 13 << 3 << 50 << 5 << 0 << L1 << L2 << true;
    QTest::newRow("picked: no field (tag 10)") << L1 << L2 << false << true << 3 << 50 << 5 << 0 << 13 << 10 << none << 13 << 3 << 50 << 5 << 0 << L1 << L2 << true;
    QTest::newRow("no field (tag 31)")         << L1 << L2 << false << true << 3 << 50 << 5 << 0 << 0 << 31 << none << 0 << 3 << 50 << 5 << 0 << L1 << L2 << true;
    QTest::newRow("no field (tag 0)")          << L1 << L2 << false << true << 3 << 50 << 5 << 0 << 0 << 0 << none << 0 << 3 << 50 << 5 << 0 << L1 << L2 << true;
    // 3 moves onto 4's place: 4 lands on 3's spoke and is matched, so the
    // normal mode skips it and the stricter one steps onto it.
    QTest::newRow("move up, normal")           << L1 << L2 << false << true << 3 << 50 << 5 << 0 << 13 << 14 << moved << 0 << 5 << 49 << 5 << 0 << "12435678" << L2 << true;
    QTest::newRow("move up, stricter")         << L1 << L2 << true << true << 3 << 50 << 5 << 0 << 13 << 14 << moved << 0 << 4 << 49 << 5 << 0 << "12435678" << L2 << true;
    QTest::newRow("move down")                 << L1 << L2 << false << true << 3 << 50 << 5 << 0 << 13 << 12 << moved << 0 << 4 << 49 << 5 << 0 << "13245678" << L2 << true;
    // After the swap both rings hold 1 at position 8, so 1 is matched. The advance from 8 wraps to
    // 1, skips it and stops at 2.
    QTest::newRow("move 8 to 1")               << L1 << L2 << false << true << 8 << 30 << 5 << 0 << 18 << 11 << moved << 0 << 2 << 29 << 5 << 0 << "82345671" << L2 << true;
    QTest::newRow("move 1 to 8")               << L1 << L2 << false << true << 1 << 30 << 5 << 0 << 11 << 18 << moved << 0 << 2 << 29 << 5 << 0 << "82345671" << L2 << true;
    QTest::newRow("move 1 to 8, outer")        << L1 << L2 << false << true << 1 << 30 << 5 << 0 << 28 << 21 << moved << 0 << 2 << 29 << 5 << 0 << L1 << "13456782" << true;
    // Takes 3 and 4 off their spokes; the target moves on to 4, now unmatched.
    QTest::newRow("move unmatches two")        << D1 << D2 << false << true << 3 << 50 << 5 << 0 << 13 << 14 << moved << 0 << 4 << 49 << 5 << 0 << "12435678" << D2 << true;
    // The stricter mode moves the target from 2 to 3 although 3 is matched; the normal mode would
    // go on to 7.
    QTest::newRow("stricter: move a matched")  << D1 << D2 << true << true << 2 << 50 << 5 << 0 << 12 << 11 << moved << 0 << 3 << 49 << 5 << 0 << "21345678" << D2 << true;
    // The last two symbols matched by one move: the round is won, the points
    // added and the next round dealt within the click.
    QTest::newRow("win, normal")               << D1 << D2 << false << true << 7 << 50 << 5 << 100 << 28 << 27 << won << 0 << 1 << 50 << 5 << 100 + 1400 + 49 * 50 << N1 << N2 << true;
    QTest::newRow("win, stricter")             << D1 << D2 << true << true << 7 << 50 << 5 << 100 << 28 << 27 << won << 0 << 1 << 50 << 5 << 100 + 1400 + 49 * 50 + 3000 << N1 << N2 << true;
    QTest::newRow("win, inner ring")           << D1 << D2 << false << true << 7 << 11 << 2 << 0 << 17 << 18 << won << 0 << 1 << 50 << 2 << 1400 + 10 * 50 << N1 << N2 << true;
    // A win on the last move counts as a win: the life is kept, and with no moves left the 49 * 50
    // part becomes 0.
    QTest::newRow("win with the last move")    << D1 << D2 << false << true << 7 << 1 << 1 << 0 << 28 << 27 << won << 0 << 1 << 50 << 1 << 1400 << N1 << N2 << true;
    // The last move of the budget leaves 1, 2, 5 and 6 matched: 4 x 50.
    QTest::newRow("last move, lives left")     << D1 << D2 << false << true << 3 << 1 << 3 << 1000 << 13 << 14 << roundLost << 0 << 1 << 50 << 2 << 1200 << N1 << N2 << true;
    QTest::newRow("last move, stricter")       << D1 << D2 << true << true << 3 << 1 << 2 << 1000 << 13 << 14 << roundLost << 0 << 1 << 50 << 1 << 1200 << N1 << N2 << true;
    // With the last life gone nothing new is dealt: the board stays as the move left it and the
    // budget stays at 0. The target has still advanced to 4, because the move is completed before
    // the game ends.
    QTest::newRow("last move, last life")      << D1 << D2 << false << true << 3 << 1 << 1 << 1000 << 13 << 14 << gameLost << 0 << 4 << 0 << 0 << 1200 << "12435678" << D2 << false;
    // Boundary case for the two endings: one move remains, so neither points nor lives change.
    QTest::newRow("next to last move")         << D1 << D2 << false << true << 3 << 2 << 1 << 1000 << 13 << 14 << moved << 0 << 4 << 1 << 1 << 1000 << "12435678" << D2 << true;
    // clang-format on
}

void MoveTest::outcome()
{
    QFETCH(QString, r1);
    QFETCH(QString, r2);
    QFETCH(bool, stricter);
    QFETCH(bool, playing);
    QFETCH(int, stage);
    QFETCH(int, zuege);
    QFETCH(int, leben);
    QFETCH(int, punkte);
    QFETCH(int, pick);
    QFETCH(int, click);
    QFETCH(QStringList, events);

    Table t;
    // The mode is chosen before the game starts; the mark of the menu item is checked again after
    // the click.
    if (stricter)
        t.engine.Normal1Click(MenuItem::Verschrft1);
    // Board holds bare pointers, so these arrays keep the characters alive while StartGame reads
    // them.
    const QByteArray b1 = r1.toLatin1(), b2 = r2.toLatin1();
    t.StartGame({b1.constData(), b2.constData()});
    // Queued for the rows in which the click ends the round and deals again. In the other rows
    // these draws stay unused, which is why the end of the test checks for overruns but not for
    // leftover draws.
    PushDeal(t.random, kNext);
    t.Force(stage, zuege, leben, punkte);
    // The piece is picked up by a real click so that the engine sets selection, cursor and texts
    // itself. Clearing the log afterwards leaves only the events of the click under test.
    if (pick != 0) {
        t.engine.f18Click(FieldId::FromTag(pick));
        QVERIFY2(t.s().selected, "the piece of the target could not be picked up");
        t.window.ClearLog();
    }
    // Set as late as this because a click without a running game is ignored, and the snapshots
    // below must already include the flag.
    t.s().playing = playing;
    const QString stateBefore = StateText(t.s());
    const QString displayBefore = t.window.DisplayText();

    t.engine.f18Click(FieldId::FromTag(click));

    QCOMPARE(t.window.Events(kOutcomeEvents), events);
    // A row without events promises that nothing happens at all, so the unfiltered log, the state
    // and the display are compared too. This catches a stray image or cursor call that the
    // prefixes would hide.
    if (events.isEmpty()) {
        QCOMPARE(t.window.log, QStringList());
        QCOMPARE(StateText(t.s()), stateBefore);
        QCOMPARE(t.window.DisplayText(), displayBefore);
    }
    QFETCH(int, selAfter);
    QCOMPARE(t.s().selected, selAfter != 0);
    // The tag splits into ring and position: 22 gives ring 2, position 2. Without a selection the
    // two fields are not compared.
    if (selAfter != 0) {
        QCOMPARE(t.s().selring, selAfter / 10);
        QCOMPARE(t.s().selpos, selAfter % 10);
    }
    QFETCH(int, stageAfter);
    QFETCH(int, zuegeAfter);
    QFETCH(int, lebenAfter);
    QFETCH(int, punkteAfter);
    QFETCH(QString, r1After);
    QFETCH(QString, r2After);
    QFETCH(bool, playingAfter);
    QCOMPARE(t.s().stage, stageAfter);
    QCOMPARE(t.s().zuege, zuegeAfter);
    QCOMPARE(t.s().leben, lebenAfter);
    QCOMPARE(t.s().punkte, punkteAfter);
    QCOMPARE(RingText(t.s().ring1), r1After);
    QCOMPARE(RingText(t.s().ring2), r2After);
    QCOMPARE(t.s().playing, playingAfter);
    QCOMPARE(t.window.Checked("Verschrft1"), stricter);
    // `playing` is the value from before the click, so the row that loses the game is checked as
    // well. The rows without a game are left out.
    if (playing)
        QCOMPARE(Inconsistency(t), QString());
    QCOMPARE(t.random.overruns(), 0);
}

// The window calls of one move that does not end the round, in their order.
void MoveTest::moveCallOrder()
{
    Table t;
    t.StartGame(kLoose);
    t.Force(3, 50, 5, 0);
    t.engine.f18Click(FieldId::FromTag(13));
    // Force emptied the log, so it holds just the pick. Comparing the whole log makes an extra or
    // repeated call fail too.
    QCOMPARE(t.window.log,
             (QStringList{"wave Auswahl", "label lstat Gültige Auswahl", "cursor crHandPoint"}));
    t.window.ClearLog();

    t.engine.f18Click(FieldId::FromTag(14));
    // The destination is drawn before the source. The centre shows 5 because 4 has just been
    // matched and is skipped, and the move counter comes last.
    const QStringList expected = {"image f14 3", "image f13 4", "wave Setzen", "label lstat Gültiger Zug.",
                                  // the marks after the swap: 4 now lies on the spoke of position 3
                                  "visible h1 false", "visible h2 false", "visible h3 false",
                                  "visible h4 true", "visible h5 false", "visible h6 false",
                                  "visible h7 false", "visible h8 false", "cursor crDefault",
                                  "image istage 5", "label lzuege 49"};
    QCOMPARE(t.window.log, expected);
}

// Only the two fields of the move change, whatever the pair of neighbours.
void MoveTest::moveSwapsOnlyTheTwoPieces_data()
{
    QTest::addColumn<int>("ring");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    for (int ring = 1; ring <= 2; ++ring) {
        for (int from = 1; from <= 8; ++from) {
            // Neighbours wrap around the ring: from 8, up gives 8 % 8 + 1 = 1; from 1, down gives
            // (1 + 6) % 8 + 1 = 8. With two rings and eight positions this makes 32 rows.
            const int up = from % 8 + 1;
            const int down = (from + 6) % 8 + 1;
            QTest::addRow("ring %d, %d to %d", ring, from, up) << ring << from << up;
            QTest::addRow("ring %d, %d to %d", ring, from, down) << ring << from << down;
        }
    }
}

void MoveTest::moveSwapsOnlyTheTwoPieces()
{
    QFETCH(int, ring);
    QFETCH(int, from);
    QFETCH(int, to);
    Table t;
    // This deal has two symbols matched, and one swap changes two spokes at most, so no row can
    // win the round and trigger a new deal.
    t.StartGame({"31748265", "57218463"});
    // Both rings are copied before the clicks, since RingOf returns a reference into the live
    // state.
    const Ring other = ring == 1 ? t.s().ring2 : t.s().ring1;
    Ring expected = t.RingOf(ring);
    std::swap(expected[from], expected[to]);
    // Whatever symbol lies at `from` becomes the target, which makes the first click a valid pick
    // in every row.
    t.Force(t.RingOf(ring)[from], 50, 5, 0);

    t.engine.f18Click(FieldId::FromTag(ring * 10 + from));
    t.engine.f18Click(FieldId::FromTag(ring * 10 + to));

    QCOMPARE(RingText(t.RingOf(ring)), RingText(expected));
    QCOMPARE(RingText(ring == 1 ? t.s().ring2 : t.s().ring1), RingText(other));
    QCOMPARE(t.s().zuege, 49);
    // Exactly two fields are redrawn, destination first. For ring 1, 1 to 2, the 3 and the 1
    // change places: "image f12 3", then "image f11 1".
    QCOMPARE(t.window.Events({"image f"}),
             (QStringList{QStringLiteral("image f%1%2 %3").arg(ring).arg(to).arg(expected[to]),
                          QStringLiteral("image f%1%2 %3").arg(ring).arg(from).arg(expected[from])}));
    QCOMPARE(Inconsistency(t), QString());
}

// Before the first game and after a lost game every field is dead.
void MoveTest::noGameMeansNoReaction_data()
{
    QTest::addColumn<bool>("afterGame");
    QTest::newRow("before the first game") << false;
    QTest::newRow("after the game is lost") << true;
}

void MoveTest::noGameMeansNoReaction()
{
    QFETCH(bool, afterGame);
    Table t;
    // Loses a game for real: one move and one life are left, and moving 3 onto the place of 4 does
    // not complete the board.
    if (afterGame) {
        t.StartGame(kNearlyDone);
        t.Force(3, 1, 1, 0);
        t.engine.f18Click(FieldId::FromTag(13));
        t.engine.f18Click(FieldId::FromTag(14));
        QVERIFY(!t.s().playing);
        t.window.ClearLog();
    }
    const QString stateBefore = StateText(t.s());
    const QString displayBefore = t.window.DisplayText();
    // Clicks all sixteen fields, so the ones that hold the target symbol are among them.
    for (int ring = 1; ring <= 2; ++ring) {
        for (int p = 1; p <= 8; ++p)
            t.engine.f18Click(FieldId::FromTag(ring * 10 + p));
    }
    QCOMPARE(t.window.log, QStringList());
    // The call counter is compared besides the log. ClearLog resets both after the lost game; in
    // the other row they are still untouched.
    QCOMPARE(t.window.calls, 0LL);
    QCOMPARE(StateText(t.s()), stateBefore);
    QCOMPARE(t.window.DisplayText(), displayBefore);
}

// A rejected click leaves every variable and every control as it was, and
// only cue and status line move.
void MoveTest::rejectedClickChangesNothing_data()
{
    QTest::addColumn<int>("pick");
    QTest::addColumn<int>("click");
    // With target 3 on kLoose, tag 15 holds a 5. Tag 25 lies in the other ring than the picked
    // piece, and position 8 is three steps from position 3.
    QTest::newRow("wrong symbol") << 0 << 15;
    QTest::newRow("other ring") << 13 << 25;
    QTest::newRow("not a neighbour") << 13 << 18;
}

void MoveTest::rejectedClickChangesNothing()
{
    QFETCH(int, pick);
    QFETCH(int, click);
    Table t;
    t.StartGame(kLoose);
    t.Force(3, 17, 4, 2500);
    if (pick)
        t.engine.f18Click(FieldId::FromTag(pick));
    // A known status text goes in before the snapshot, because DisplayText includes that label.
    // The log is cleared afterwards since this call is recorded as well.
    t.window.SetLabelText(LabelId::lstat, "vorher");
    t.window.ClearLog();
    const QString stateBefore = StateText(t.s());
    const QString displayBefore = t.window.DisplayText();

    t.engine.f18Click(FieldId::FromTag(click));

    // Exactly two entries rule out any redraw, cursor or counter call. QCOMPARE leaves the test on
    // a mismatch, so the two lookups below stay in range.
    QCOMPARE(t.window.log.size(), 2);
    QCOMPARE(t.window.log.at(0), QStringLiteral("wave Fehler"));
    QVERIFY(t.window.log.at(1).startsWith(QStringLiteral("label lstat ")));
    QCOMPARE(StateText(t.s()), stateBefore);
    // Undoes the one permitted change, so that any difference left in the display comes from
    // something the click should not have touched.
    t.window.SetLabelText(LabelId::lstat, "vorher");
    QCOMPARE(t.window.DisplayText(), displayBefore);
}

// The player must put the piece back before picking up its twin in the other
// ring; putting back uses no move and keeps the target.
void MoveTest::pickThenPutBackThenOtherRing()
{
    Table t;
    t.StartGame(kLoose);
    t.Force(5, 50, 5, 0);
    // The inner 5 is at tag 15, the outer one at tag 24. The same click on 24 is made twice:
    // rejected while the inner piece is held, accepted once it has been put back.
    t.engine.f18Click(FieldId::FromTag(15));
    t.engine.f18Click(FieldId::FromTag(24));  // the other 5
    QVERIFY(t.s().selected);
    QCOMPARE(t.s().selring, 1);
    t.engine.f18Click(FieldId::FromTag(15));
    QVERIFY(!t.s().selected);
    t.engine.f18Click(FieldId::FromTag(24));
    QVERIFY(t.s().selected);
    QCOMPARE(t.s().selring, 2);
    QCOMPARE(t.s().selpos, 4);
    QCOMPARE(t.s().zuege, 50);
    QCOMPARE(t.s().stage, 5);
    QCOMPARE(t.window.Events({"wave", "label lstat"}),
             (QStringList{"wave Auswahl", "label lstat Gültige Auswahl", "wave Fehler", "label lstat Fehler",
                          "wave Auswahl", "label lstat Rücknahme.", "wave Auswahl",
                          "label lstat Gültige Auswahl"}));
    QCOMPARE(Inconsistency(t), QString());
}

// The target advance and the counter update follow the status text within a move and must not
// overwrite it. Here the swap matches 2 on spoke 1, so the target goes from 1 to 3.
void MoveTest::statusTextStaysAfterMove()
{
    Table t;
    t.StartGame(kLoose);
    t.Force(1, 50, 5, 0);
    t.engine.f18Click(FieldId::FromTag(11));
    t.engine.f18Click(FieldId::FromTag(12));
    QCOMPARE(t.window.Label("lstat"), QStringLiteral("Gültiger Zug."));
    QCOMPARE(t.window.Label("lzuege"), QStringLiteral("49"));
    QCOMPARE(t.window.Picture("istage"), t.s().stage);
    QVERIFY(t.s().stage != 1);
}

// The tests need no application object or event loop. The moc include below is required because
// the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(MoveTest)
#include "tst_moves.moc"
