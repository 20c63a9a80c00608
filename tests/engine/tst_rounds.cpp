// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Rounds, points and lives; the end of a game; a new game and the choice of
// difficulty and mode with their questions.
#include "fakes.h"

#include <QTest>

using namespace rondelix;
using namespace rdxtest;

namespace {

// On kNearlyDone, stage 7 at 28 to 27 wins, stage 3 at 13 to 14 leaves
// 1, 2, 5 and 6 matched.
const char* const kAbort = "Möchten Sie wirklich das aktuelle Spiel abbrechen?";
// Expected for all three difficulties, the ticked one included. The test compares the whole text,
// line break and all.
const char* const kChangeDifficulty =
    "Wenn Sie den Schwierigkeitsgrad ändern, wird das aktuelle Spiel abgebrochen und ein neues "
    "begonnen.\nFortfahren?";
const char* const kChangeMode =
    "Wenn Sie den Spielmodus ändern, wird das aktuelle Spiel abgebrochen und ein neues "
    "begonnen.\nFortfahren?";

// Gives the moves a round starts with at a difficulty. Whatever is neither Schwer1 nor Mittel1
// gets 50, so a mistyped item passes as Leicht1.
int TagOf(const QString& item) { return item == "Schwer1" ? 20 : item == "Mittel1" ? 35 : 50; }

// Chooses an option the way the menu does.
void Choose(Table& t, const QString& item)
{
    // Difficulties share one handler and modes another, with the item passed along. A name that is
    // none of the first three goes to the difficulty handler.
    if (item == "Neu1")
        t.engine.Neu1Click();
    else if (item == "Normal1" || item == "Verschrft1")
        t.engine.Normal1Click(ItemNamed(item));
    else
        t.engine.Leicht1Click(ItemNamed(item));
}

// Needs a table without a running game, where options take effect without a question. On a failure
// QVERIFY leaves this helper alone, and the calling test runs on.
void SetOptions(Table& t, const QString& difficulty, bool stricter)
{
    Choose(t, difficulty);
    // With stricter false no mode is chosen at all, which relies on a new table starting in the
    // normal mode.
    if (stricter)
        Choose(t, "Verschrft1");
    QVERIFY(t.window.boxes.isEmpty());
    t.window.ClearLog();
}

QString Checked(const FakeWindow& w)
{
    // The fixed order puts the difficulty before the mode, as in "Schwer1 Normal1". Tests rely on
    // it when they take the first word to look up the budget.
    QStringList items;
    for (const char* item : {"Leicht1", "Mittel1", "Schwer1", "Normal1", "Verschrft1"}) {
        if (w.Checked(item))
            items.append(QLatin1String(item));
    }
    return items.join(u' ');
}

// A game in progress with something to lose: moves made, points and lives
// changed, a piece picked up and a status text.
void MidGame(Table& t)
{
    t.StartGame(kLoose);
    // Stage, moves left, lives and points, in that order. All but the stage differ from a new
    // game's values once the move below is made, so a reset could not go unnoticed.
    t.Force(1, 50, 3, 700);
    t.engine.f18Click(FieldId::FromTag(11));
    t.engine.f18Click(FieldId::FromTag(12));  // 2 onto the spoke of position 1
    // Picks up the target in the outer ring and leaves it in hand, which also sets the status text
    // "Gültige Auswahl" that questionInGame looks for later.
    t.engine.f18Click(FieldId::FromTag(t.TargetTag(2)));
    QVERIFY(t.s().selected);
    QCOMPARE(t.s().zuege, 49);
    t.window.ClearLog();
}

}  // namespace

// Each test builds its own table or engine, so none depends on another's outcome or order. A slot
// ending in _data supplies the rows for the slot of the same name, which Qt Test runs once for
// each row.
class RoundTest : public QObject {
    Q_OBJECT

private slots:
    void startValues();
    void roundWonPoints_data();
    void roundWonPoints();
    void roundWonSequence();
    void wonRoundsAddUpAndKeepLives();
    void roundLostPoints_data();
    void roundLostPoints();
    void roundLostSequence();
    void gameOverSequence_data();
    void gameOverSequence();
    void fiveLostRoundsEndTheGame();
    void newGameSequence();
    void questionInGame_data();
    void questionInGame();
    void optionWithoutGame_data();
    void optionWithoutGame();
    void newBudgetAtNextGame_data();
    void newBudgetAtNextGame();
    void newModeAtNextGame();
};

void RoundTest::startValues()
{
    // The engine is put together by hand so that its state can be seen before SetStartValues has
    // run.
    FakeWindow window;
    FakeScores scores(window);
    ScriptedRandom random;
    Engine engine(window, scores, &random);
    const GameState zero;
    QCOMPARE(StateText(engine.state()), StateText(zero));

    engine.SetStartValues();
    QCOMPARE(window.log, (QStringList{"label lpunkte 0", "label lleben 5", "label lzuege 50"}));
    GameState expected;
    expected.leben = 5;
    expected.zuege = 50;
    expected.maxzuege = 50;
    QCOMPARE(StateText(engine.state()), StateText(expected));
    // Setting the start values deals nothing, so no random number may be used up.
    QCOMPARE(random.drawn(), 0);
}

// Points of a won round by difficulty, moves left and mode.
void RoundTest::roundWonPoints_data()
{
    QTest::addColumn<QString>("difficulty");
    QTest::addColumn<bool>("stricter");
    QTest::addColumn<int>("movesLeft");
    QTest::addColumn<int>("points");
    // A win brings a base, a sum for each move left, and 3000 more in the stricter mode. The base
    // and the sum for a move are 1400 and 50 at Leicht, 3800 and 65 at Mittel, 6600 and 80 at
    // Schwer. Here that is 1400 + 12 * 50 = 2000.
    QTest::newRow("Leicht, 12 left") << "Leicht1" << false << 12 << 2000;
    // 6600 + 5 * 80 + 3000 = 10000.
    QTest::newRow("Schwer, 5 left, stricter") << "Schwer1" << true << 5 << 10000;
    QTest::newRow("Mittel, won with the last move") << "Mittel1" << false << 0 << 3800;
    QTest::newRow("Leicht, last move, stricter") << "Leicht1" << true << 0 << 4400;
    // The most moves that can be left at Leicht, a win with the first of 50: 1400 + 49 * 50 + 3000
    // = 6850. The rows with 34 and 19 left are the same limit for the other two difficulties.
    QTest::newRow("Leicht, 49 left, stricter") << "Leicht1" << true << 49 << 6850;
    QTest::newRow("Mittel, 34 left") << "Mittel1" << false << 34 << 6010;
    QTest::newRow("Mittel, 10 left, stricter") << "Mittel1" << true << 10 << 7450;
    QTest::newRow("Schwer, 19 left") << "Schwer1" << false << 19 << 8120;
    QTest::newRow("Schwer, last move") << "Schwer1" << false << 0 << 6600;
}

void RoundTest::roundWonPoints()
{
    QFETCH(QString, difficulty);
    QFETCH(bool, stricter);
    QFETCH(int, movesLeft);
    QFETCH(int, points);
    Table t;
    // Options come before the game starts; once it runs, each of them would bring up a question.
    SetOptions(t, difficulty, stricter);
    t.StartGame(kNearlyDone);
    // The winning click deals the next round before it returns, so the rings for it must be queued
    // by now.
    PushDeal(t.random, kNext);
    // One more than the row says, because the winning move itself costs a move. For 0 left the
    // round is won with its last move, which must count as a win and not as a lost round.
    t.Force(7, movesLeft + 1, 4, 250);
    t.engine.f18Click(FieldId::FromTag(28));
    t.engine.f18Click(FieldId::FromTag(27));

    QCOMPARE(t.s().punkte, 250 + points);
    QCOMPARE(t.window.Label("lpunkte"), QString::number(250 + points));
    QCOMPARE(t.s().leben, 4);
    // The next round starts with the full budget of the difficulty, whatever was left of the last
    // one.
    QCOMPARE(t.s().zuege, TagOf(difficulty));
    QCOMPARE(t.window.Label("lstat"), QStringLiteral("Runde gewonnen!"));
    QCOMPARE(RingText(t.s().ring1), QString(kNext.r1));
    QVERIFY(t.window.boxes.isEmpty());
    QVERIFY(t.scores.points.isEmpty());
    QCOMPARE(Inconsistency(t), QString());
}

// Everything a won round does after the move's own calls, in order.
void RoundTest::roundWonSequence()
{
    Table t;
    t.StartGame(kNearlyDone);
    PushDeal(t.random, kNext);
    t.Force(7, 13, 5, 0);
    t.engine.f18Click(FieldId::FromTag(28));
    // Drops the calls made by picking the piece up, so the log starts with the move itself.
    t.window.ClearLog();
    t.engine.f18Click(FieldId::FromTag(27));

    // 7 and 8 change places in the outer ring: 7 goes to position 7 and 8 to position 8. That
    // completes the last two matches, so all eight markers are then set visible.
    QStringList expected = {"image f27 7", "image f28 8", "wave Setzen", "label lstat Gültiger Zug."};
    for (int k = 1; k <= 8; ++k)
        expected.append(QStringLiteral("visible h%1 true").arg(k));
    // All eight matched: the target stays, then the round is scored and the
    // next one dealt.
    expected += {"cursor crDefault",   "label lzuege 12", "wave Sieg",        "label lstat Runde gewonnen!",
                 "label lpunkte 2000", "image istage 1",  "cursor crDefault", "label lzuege 50"};
    // The deal sets every marker to hidden twice over. None comes on afterwards, because the inner
    // ring of kNext runs from 8 down to 1 and the outer from 1 up to 8, and they agree nowhere.
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 1; k <= 8; ++k)
            expected.append(QStringLiteral("visible h%1 false").arg(k));
    }
    // The images are set position by position, inner ring before outer: for n = 3 first f13 with
    // 6, then f23 with 3.
    for (int n = 1; n <= 8; ++n) {
        expected.append(QStringLiteral("image f1%1 %2").arg(n).arg(9 - n));
        expected.append(QStringLiteral("image f2%1 %2").arg(n).arg(n));
    }
    // The whole log is compared, so an extra call or a changed order fails as well as a missing
    // call.
    QCOMPARE(t.window.log, expected);
}

void RoundTest::wonRoundsAddUpAndKeepLives()
{
    Table t;
    SetOptions(t, "Schwer1", false);
    t.StartGame(kNearlyDone);
    int expected = 0;
    for (int round = 1; round <= 4; ++round) {
        // The same board is dealt again after each win, which lets the same two clicks win the
        // next round.
        PushDeal(t.random, kNearlyDone);
        // Passes the current points back in, so the total grows across rounds. Each round starts
        // with one move fewer than the one before.
        t.Force(7, 20 - round, 5, t.s().punkte);
        t.engine.f18Click(FieldId::FromTag(28));
        t.engine.f18Click(FieldId::FromTag(27));
        // The winning move costs one of the 20 - round moves. Round 1 has 18 left and brings 6600
        // + 1440 = 8040, round 4 has 15 left and brings 7800; the four add up to 31680.
        expected += 6600 + (19 - round) * 80;
        QCOMPARE(t.s().punkte, expected);
        QCOMPARE(t.s().leben, 5);
        QCOMPARE(t.s().zuege, 20);
        QVERIFY(t.s().playing);
    }
    QCOMPARE(t.window.Label("lleben"), QStringLiteral("5"));
}

// Points of a lost round: the consolation rate for each symbol matched in the
// final position. The final position is `matched` on the board of
// MatchedBoard, reached by moving 2 from position 1 to 2 with the last move.
void RoundTest::roundLostPoints_data()
{
    QTest::addColumn<QString>("difficulty");
    QTest::addColumn<bool>("stricter");
    QTest::addColumn<QString>("r2");
    QTest::addColumn<int>("points");
    auto row = [](const char* name, const char* difficulty, bool stricter, std::initializer_list<int> matched,
                  int points) {
        // The text goes into a QString, which copies it, so the row does not depend on the board
        // that MatchedBoard returned.
        QTest::newRow(name) << difficulty << stricter << QString(MatchedBoard(matched).r2) << points;
    };
    // Each matched symbol brings 50 at Leicht, 100 at Mittel and 200 at Schwer, so three of them
    // give 150, 300 and 600 in these rows.
    row("Leicht, three matched", "Leicht1", false, {3, 4, 5}, 150);
    row("Mittel, three matched", "Mittel1", false, {3, 4, 5}, 300);
    row("Schwer, three matched", "Schwer1", false, {3, 4, 5}, 600);
    // With nothing matched the round ends without any points, and the total must stay at its 500.
    row("Leicht, none matched", "Leicht1", false, {}, 0);
    row("Schwer, none matched", "Schwer1", true, {}, 0);
    row("Schwer, six matched", "Schwer1", false, {1, 2, 3, 4, 5, 6}, 1200);
    row("Mittel, 1 and 8 matched", "Mittel1", false, {1, 8}, 200);
    // The 3000 of the stricter mode belong to a win. A lost round gets the plain rate, 2 * 50 =
    // 100.
    row("Leicht, stricter: no extra", "Leicht1", true, {2, 7}, 100);
    // The last move puts 2 on position 2 and pushes 1 back to position 1, so it makes both matches
    // itself. They count, 2 * 200 = 400, which shows that the score is taken after the move.
    row("Schwer, stricter, the moved pair", "Schwer1", true, {1, 2}, 400);
}

void RoundTest::roundLostPoints()
{
    QFETCH(QString, difficulty);
    QFETCH(bool, stricter);
    QFETCH(QString, r2);
    QFETCH(int, points);
    Table t;
    SetOptions(t, difficulty, stricter);
    // Kept in a variable because the board holds plain pointers, and constData() is valid only as
    // long as the byte array lives.
    const QByteArray outer = r2.toLatin1();
    // The inner ring has 1 and 2 swapped. The last move sorts it to 12345678, so the outer ring
    // alone decides which positions match.
    t.StartGame({"21345678", outer.constData()});
    PushDeal(t.random, kNext);
    // One move left and three lives: the next move loses the round but not the game, so a new deal
    // follows.
    t.Force(2, 1, 3, 500);
    t.engine.f18Click(FieldId::FromTag(11));
    t.engine.f18Click(FieldId::FromTag(12));

    QCOMPARE(RingText(t.s().ring1), QString(kNext.r1));  // dealt anew
    QCOMPARE(t.s().punkte, 500 + points);
    QCOMPARE(t.window.Label("lpunkte"), QString::number(500 + points));
    QCOMPARE(t.s().leben, 2);
    QCOMPARE(t.window.Label("lleben"), QStringLiteral("2"));
    QCOMPARE(t.window.Label("lstat"), QStringLiteral("Runde verloren!"));
    QVERIFY(t.window.boxes.isEmpty());
    QVERIFY(t.scores.points.isEmpty());
    QCOMPARE(Inconsistency(t), QString());
}

void RoundTest::roundLostSequence()
{
    Table t;
    t.StartGame(kNearlyDone);
    PushDeal(t.random, kNext);
    // 3 and 4 change places in a sorted ring. Positions 3 and 4 no longer match, 7 and 8 did not
    // match before, and the other four bring 4 * 50 = 200 points.
    t.Force(3, 1, 4, 0);
    t.engine.f18Click(FieldId::FromTag(13));
    t.window.ClearLog();
    t.engine.f18Click(FieldId::FromTag(14));

    const QStringList log = t.window.log;
    const int end = log.indexOf("label lzuege 0");
    // Cuts the log where the last move is paid for. The index must be above 0, since the move's
    // own images and sound come first; it would be -1 if the label had not been set.
    QVERIFY(end > 0);
    QStringList expected = {"label lzuege 0",
                            "label lleben 3",
                            "label lpunkte 200",
                            "wave Runde",
                            "label lstat Runde verloren!",
                            "image istage 1",
                            "cursor crDefault",
                            "label lzuege 50"};
    // Compares just the eight calls from the cut on; the markers and images of the new deal follow
    // and are left to roundWonSequence.
    QCOMPARE(log.mid(end, expected.size()), expected);
    // Looks through the whole log, so the lives label may be set once and not again by the deal.
    QCOMPARE(log.filter("label lleben"), QStringList{"label lleben 3"});
}

// The last life lost: the total includes the round's consolation points,
// `playing` turns false only after the box and before the highscore.
void RoundTest::gameOverSequence_data()
{
    QTest::addColumn<QString>("difficulty");
    QTest::addColumn<bool>("stricter");
    QTest::addColumn<int>("total");
    // 1, 2, 5 and 6 stay matched after the last move
    QTest::newRow("Leicht") << "Leicht1" << false << 1234 + 200;
    // Four symbols at 100 each. The stricter row below gets 4 * 200 = 800 with nothing added for
    // the mode.
    QTest::newRow("Mittel") << "Mittel1" << false << 1234 + 400;
    QTest::newRow("Schwer, stricter") << "Schwer1" << true << 1234 + 800;
}

void RoundTest::gameOverSequence()
{
    QFETCH(QString, difficulty);
    QFETCH(bool, stricter);
    QFETCH(int, total);
    Table t;
    SetOptions(t, difficulty, stricter);
    t.StartGame(kNearlyDone);
    // The last move and the last life together, so the round's end is the game's end. No further
    // rings are queued.
    t.Force(3, 1, 1, 1234);
    t.engine.f18Click(FieldId::FromTag(13));
    t.window.ClearLog();
    const int drawsBefore = t.random.drawn();
    t.engine.f18Click(FieldId::FromTag(14));

    const QString text =
        QStringLiteral("Leider haben Sie dieses Spiel verloren. Sie haben insgesamt %1 Punkte erspielt.")
            .arg(total);
    const QStringList log = t.window.log;
    const int end = log.indexOf("label lzuege 0");
    QVERIFY(end > 0);
    const QStringList expected = {"label lzuege 0",
                                  "label lleben 0",
                                  QStringLiteral("label lpunkte %1").arg(total),
                                  "wave Spiel",
                                  "label lstat Spiel verloren",
                                  "box Information Ok " + text,
                                  QStringLiteral("checkscore %1").arg(total)};
    // Taken to the end of the log: once the score has been handed over, no window call may follow.
    QCOMPARE(log.mid(end), expected);
    QCOMPARE(t.window.boxes.size(), 1);
    QCOMPARE(t.window.boxes[0].kind, BoxKind::Information);
    QCOMPARE(t.window.boxes[0].buttons, BoxButtons::Ok);
    QCOMPARE(t.window.boxes[0].text, text);
    // The fake window notes the state at the moment the box opens. By the time the click returns
    // the flag is false, so it could not be checked afterwards.
    QVERIFY2(t.window.boxes[0].playing, "playing must stay true while the box is open");
    QCOMPARE(t.scores.points, QList<int>{total});
    // Together with the check on the box this fixes the order: box, then playing turned false,
    // then the score.
    QCOMPARE(t.scores.playingAtCall, QList<bool>{false});
    QVERIFY(!t.s().playing);
    // No new deal: the final position stays.
    QCOMPARE(t.random.drawn(), drawsBefore);
    // The sorted inner ring with 3 and 4 swapped, just as the last move left it.
    QCOMPARE(RingText(t.s().ring1), QStringLiteral("12435678"));
    QCOMPARE(t.window.Label("lzuege"), QStringLiteral("0"));
    QCOMPARE(t.window.Label("lleben"), QStringLiteral("0"));
    QCOMPARE(Inconsistency(t), QString());
}

// A whole game of five lost rounds at "Mittel": one game-over, one entry.
void RoundTest::fiveLostRoundsEndTheGame()
{
    Table t;
    SetOptions(t, "Mittel1", false);
    t.StartGame(kNearlyDone);
    QStringList endCues;
    for (int round = 1; round <= 5; ++round) {
        // Four deals are queued for five rounds. The fifth loss ends the game, and the check on
        // overruns at the end fails if more random numbers were asked for than the queue held.
        if (round < 5)
            PushDeal(t.random, kNearlyDone);
        // Sets the target back to 3 and leaves one move, while lives and points carry over from
        // the round before.
        t.Force(3, 1, t.s().leben, t.s().punkte);
        t.engine.f18Click(FieldId::FromTag(13));
        t.engine.f18Click(FieldId::FromTag(14));
        QCOMPARE(t.s().leben, 5 - round);
        // Four matched symbols at 100 each in every round, 2000 after the fifth.
        QCOMPARE(t.s().punkte, round * 400);
        QCOMPARE(t.s().playing, round < 5);
        endCues += t.window.Events({"wave Spiel", "wave Runde", "box", "checkscore"});
    }
    QCOMPARE(t.window.boxes.size(), 1);
    QCOMPARE(t.scores.points, QList<int>{2000});
    QCOMPARE(endCues, (QStringList{"wave Runde", "wave Runde", "wave Runde", "wave Runde", "wave Spiel",
                                   "box Information Ok Leider haben Sie dieses Spiel verloren. Sie haben "
                                   "insgesamt 2000 Punkte erspielt.",
                                   "checkscore 2000"}));
    QCOMPARE(t.random.overruns(), 0);
}

// "&Neu" without a game: no box, the counters, then the deal; the status
// line keeps its text.
void RoundTest::newGameSequence()
{
    Table t;
    // A text from an earlier game, set by hand, to show that a new game leaves the status line
    // alone.
    t.window.SetLabelText(LabelId::lstat, "Spiel verloren");
    t.window.ClearLog();
    PushDeal(t.random, kLoose);
    t.engine.Neu1Click();
    const QStringList head = {"label lpunkte 0", "label lleben 5", "image istage 1", "cursor crDefault",
                              "label lzuege 50"};
    // Only the first five calls are compared: the counters are reset before the deal starts with
    // the target image.
    QCOMPARE(t.window.log.mid(0, head.size()), head);
    QVERIFY(t.window.boxes.isEmpty());
    QVERIFY(t.s().playing);
    QCOMPARE(t.window.Label("lstat"), QStringLiteral("Spiel verloren"));
    QCOMPARE(RingText(t.s().ring2), QString(kLoose.r2));
    QCOMPARE(Inconsistency(t), QString());
}

// Each option during a game asks once; No leaves everything as it was, Yes
// starts a new game at once without a second box.
void RoundTest::questionInGame_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("checkedAfterYes");
    // The column is declared as int, so the enumerators are converted here and the box's kind is
    // converted again when compared.
    const int confirmation = int(BoxKind::Confirmation), warning = int(BoxKind::Warning);
    for (bool yes : {false, true}) {
        const char* answer = yes ? "Yes" : "No";
        // A new game asks with a confirmation, while difficulty and mode ask with a warning. The
        // last column matters for Yes alone, as the test returns before reading it when the answer
        // is No.
        QTest::addRow("Neu, %s", answer) << "Neu1" << yes << confirmation << kAbort << "Leicht1 Normal1";
        QTest::addRow("Schwer, %s", answer)
            << "Schwer1" << yes << warning << kChangeDifficulty << "Schwer1 Normal1";
        QTest::addRow("Mittel, %s", answer)
            << "Mittel1" << yes << warning << kChangeDifficulty << "Mittel1 Normal1";
        // Choosing the item already ticked is no shortcut: it asks all the same, and Yes starts a
        // new game.
        QTest::addRow("Leicht (ticked), %s", answer)
            << "Leicht1" << yes << warning << kChangeDifficulty << "Leicht1 Normal1";
        // Changing the mode keeps the difficulty, so Leicht1 stays ticked and the new game has 50
        // moves.
        QTest::addRow("Verschärft, %s", answer)
            << "Verschrft1" << yes << warning << kChangeMode << "Leicht1 Verschrft1";
        QTest::addRow("Normal (ticked), %s", answer)
            << "Normal1" << yes << warning << kChangeMode << "Leicht1 Normal1";
    }
}

void RoundTest::questionInGame()
{
    QFETCH(QString, item);
    QFETCH(bool, yes);
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QString, checkedAfterYes);
    Table t;
    MidGame(t);
    // Queued after MidGame has dealt its own board, so these rings are there for the new game that
    // Yes starts.
    PushDeal(t.random, kNext);
    const QString stateBefore = StateText(t.s());
    const QString displayBefore = t.window.DisplayText();
    const int drawsBefore = t.random.drawn();

    // The answer must be waiting before the choice, since the box is answered inside that call.
    t.window.Answer(yes);
    Choose(t, item);

    QCOMPARE(t.window.boxes.size(), 1);
    QCOMPARE(int(t.window.boxes[0].kind), kind);
    QCOMPARE(t.window.boxes[0].buttons, BoxButtons::YesNo);
    QCOMPARE(t.window.boxes[0].text, text);
    QCOMPARE(t.window.unusedAnswers(), 0);
    QVERIFY(t.window.violations.isEmpty());
    if (!yes) {
        // The one entry is the box itself. After No the engine makes no further window call, not
        // even to set a tick or label to the value it has.
        QCOMPARE(t.window.log.size(), 1);
        QCOMPARE(StateText(t.s()), stateBefore);
        QCOMPARE(t.window.DisplayText(), displayBefore);
        QCOMPARE(t.random.drawn(), drawsBefore);
        return;
    }
    QCOMPARE(Checked(t.window), checkedAfterYes);
    QVERIFY(t.s().playing);
    QCOMPARE(t.s().punkte, 0);
    QCOMPARE(t.s().leben, 5);
    // The first ticked item is the difficulty; "Schwer1 Normal1" gives Schwer1 and so 20 moves.
    QCOMPARE(t.s().maxzuege, TagOf(checkedAfterYes.section(' ', 0, 0)));
    QCOMPARE(t.s().zuege, t.s().maxzuege);
    QCOMPARE(t.s().stage, 1);
    QVERIFY(!t.s().selected);
    QCOMPARE(RingText(t.s().ring1), QString(kNext.r1));
    QCOMPARE(RingText(t.s().ring2), QString(kNext.r2));
    // Still the text from picking up the piece in the abandoned game, because a new deal does not
    // write the status line.
    QCOMPARE(t.window.Label("lstat"), QStringLiteral("Gültige Auswahl"));
    // An abandoned game is not entered in the highscore, although it had points.
    QVERIFY(t.scores.points.isEmpty());
    QCOMPARE(Inconsistency(t), QString());
}

// Outside a game the options ask nothing and deal nothing; "&Neu" starts a
// game without a question.
void RoundTest::optionWithoutGame_data()
{
    QTest::addColumn<bool>("afterGame");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("checkedAfter");
    for (bool afterGame : {false, true}) {
        const char* when = afterGame ? "after a game" : "before the first game";
        // The ticks change at once even without a game, so the last column holds for every row
        // here.
        QTest::addRow("Schwer, %s", when) << afterGame << "Schwer1"
                                          << "Schwer1 Normal1";
        QTest::addRow("Mittel, %s", when) << afterGame << "Mittel1"
                                          << "Mittel1 Normal1";
        QTest::addRow("Leicht, %s", when) << afterGame << "Leicht1"
                                          << "Leicht1 Normal1";
        QTest::addRow("Verschärft, %s", when) << afterGame << "Verschrft1"
                                              << "Leicht1 Verschrft1";
        QTest::addRow("Normal, %s", when) << afterGame << "Normal1"
                                          << "Leicht1 Normal1";
        QTest::addRow("Neu, %s", when) << afterGame << "Neu1"
                                       << "Leicht1 Normal1";
    }
}

void RoundTest::optionWithoutGame()
{
    QFETCH(bool, afterGame);
    QFETCH(QString, item);
    QFETCH(QString, checkedAfter);
    Table t;
    if (afterGame) {
        t.StartGame(kNearlyDone);
        // One move and one life, so the next two clicks end the game and leave zuege and leben at
        // 0.
        t.Force(3, 1, 1, 0);
        t.engine.f18Click(FieldId::FromTag(13));
        t.engine.f18Click(FieldId::FromTag(14));
        QVERIFY(!t.s().playing);
        t.window.ClearLog();
    }
    // Only the Neu rows use this deal. For the options it waits in the queue, and the draw count
    // shows that they did not touch it.
    PushDeal(t.random, kNext);
    const GameState before = t.s();
    const int drawsBefore = t.random.drawn();

    Choose(t, item);

    QVERIFY(t.window.boxes.isEmpty());
    QCOMPARE(Checked(t.window), checkedAfter);
    if (item == "Neu1") {
        QVERIFY(t.s().playing);
        QCOMPARE(RingText(t.s().ring1), QString(kNext.r1));
        QCOMPARE(t.s().zuege, 50);
        QCOMPARE(t.s().leben, 5);
    } else {
        // The budget is the one field that may differ. For Schwer after a finished game, maxzuege
        // becomes 20 while zuege stays 0; a mode alone leaves the budget at 50.
        GameState expected = before;
        expected.maxzuege = TagOf(checkedAfter.section(' ', 0, 0));
        QCOMPARE(StateText(t.s()), StateText(expected));
        QCOMPARE(t.random.drawn(), drawsBefore);
        // the moves label keeps its old number until the next game
        QCOMPARE(t.window.Label("lzuege"), QString::number(before.zuege));
        // Apart from the ticks, compared above, nothing on the display may be touched.
        QCOMPARE(t.window.Events({"label", "image", "visible", "cursor", "wave", "box"}), QStringList());
    }
    QCOMPARE(Inconsistency(t), QString());
}

void RoundTest::newBudgetAtNextGame_data()
{
    QTest::addColumn<QString>("item");
    QTest::newRow("Schwer") << "Schwer1";
    QTest::newRow("Mittel") << "Mittel1";
    QTest::newRow("Leicht") << "Leicht1";
}

void RoundTest::newBudgetAtNextGame()
{
    QFETCH(QString, item);
    Table t;
    // Moves the budget away from its start value first. Otherwise the Leicht row would find 50
    // without the choice having done anything.
    Choose(t, "Mittel1");
    Choose(t, item);
    // Two choices later the label still shows the start value, as the new budget is not shown
    // before a game begins.
    QCOMPARE(t.window.Label("lzuege"), QStringLiteral("50"));
    PushDeal(t.random, kLoose);
    t.engine.Neu1Click();
    QCOMPARE(t.s().zuege, TagOf(item));
    QCOMPARE(t.window.Label("lzuege"), QString::number(TagOf(item)));
}

// The mode chosen outside a game rules the next one: the target steps onto
// the matched symbol 4 in the stricter mode.
void RoundTest::newModeAtNextGame()
{
    for (bool stricter : {false, true}) {
        Table t;
        Choose(t, stricter ? "Verschrft1" : "Normal1");
        t.StartGame(kLoose);
        // Plenty of moves and lives, so the one move below cannot end the round and reset the
        // target.
        t.Force(3, 50, 5, 0);
        t.engine.f18Click(FieldId::FromTag(13));
        t.engine.f18Click(FieldId::FromTag(14));
        // Placing 3 finishes that target. The normal mode passes over the already matched 4 and
        // goes on to 5, while the stricter mode stops at 4.
        QCOMPARE(t.s().stage, stricter ? 4 : 5);
    }
}

// Provides a main() without an application object, so there is no event loop and the tests drive
// the engine by direct calls.
QTEST_APPLESS_MAIN(RoundTest)
#include "tst_rounds.moc"
