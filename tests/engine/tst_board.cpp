// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The board: the deal, the matched symbols and the advance of the target.
#include "fakes.h"
#include "null_window.h"

#include <QTest>

#include <cmath>

using namespace rondelix;
using namespace rdxtest;

namespace {

const Board kAllMatched{"12345678", "12345678"};
// 8 and 6 matched by the deal.
const Board kTwoMatched{"31748265", "57218463"};

double ChiSquare(const std::vector<long>& counts)
{
    long total = 0;
    for (long c : counts)
        total += c;
    const double expected = double(total) / double(counts.size());
    double chi = 0;
    for (long c : counts)
        chi += (double(c) - expected) * (double(c) - expected) / expected;
    return chi;
}

QStringList MarksOf(const char* matched)
{
    QStringList marks;
    for (int k = 1; k <= 8; ++k)
        marks.append(QStringLiteral("visible h%1 %2").arg(k).arg(matched[k - 1] == '1' ? "true" : "false"));
    return marks;
}

}  // namespace

class BoardTest : public QObject {
    Q_OBJECT

private slots:
    void nextStage_data();
    void nextStage();
    void nextStageRunsRound_data();
    void nextStageRunsRound();
    void checkMoves_data();
    void checkMoves();
    void setPuzzleSequence();
    void setPuzzleEndsSelection();
    void dealDraws_data();
    void dealDraws();
    void fullyMatchedDealIsReplaced_data();
    void fullyMatchedDealIsReplaced();
    void roundStartsAtTargetOne_data();
    void roundStartsAtTargetOne();
    void ownGeneratorDealsValidBoards();
    void dealIsUniform();
};

// `done` lists the matched symbols as eight characters, '1' for matched.
void BoardTest::nextStage_data()
{
    QTest::addColumn<bool>("stricter");
    QTest::addColumn<int>("stage");
    QTest::addColumn<QString>("done");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("centreRedrawn");
    QTest::newRow("normal: 8, 1 and 2 matched") << false << 8 << "11000000" << 3 << true;
    QTest::newRow("normal: none matched") << false << 1 << "00000000" << 2 << true;
    QTest::newRow("normal: 4 to 6 matched") << false << 3 << "00011100" << 7 << true;
    QTest::newRow("normal: 8 matched, wraps") << false << 7 << "00000001" << 1 << true;
    QTest::newRow("normal: 8 and 1 matched") << false << 7 << "10000001" << 2 << true;
    QTest::newRow("normal: matched target") << false << 2 << "01000000" << 3 << true;
    QTest::newRow("normal: only the target unmatched") << false << 5 << "11110111" << 5 << true;
    QTest::newRow("normal: all matched") << false << 4 << "11111111" << 4 << false;
    QTest::newRow("stricter: 8, 1 and 2 matched") << true << 8 << "11000000" << 1 << true;
    QTest::newRow("stricter: onto a matched") << true << 3 << "00010000" << 4 << true;
    QTest::newRow("stricter: only the target unmatched") << true << 5 << "11110111" << 6 << true;
    QTest::newRow("stricter: none matched") << true << 6 << "00000000" << 7 << true;
    QTest::newRow("stricter: all matched") << true << 4 << "11111111" << 4 << false;
}

void BoardTest::nextStage()
{
    QFETCH(bool, stricter);
    QFETCH(int, stage);
    QFETCH(QString, done);
    QFETCH(int, expected);
    QFETCH(bool, centreRedrawn);
    Table t;
    if (stricter)
        t.engine.Normal1Click(MenuItem::Verschrft1);
    t.StartGame(kLoose);
    for (int k = 1; k <= 8; ++k)
        t.s().done[k] = done[k - 1] == '1';
    t.Force(stage, 50, 5, 0);
    GameState before = t.s();

    t.engine.NextStage();

    QCOMPARE(t.s().stage, expected);
    QCOMPARE(t.window.Events({"image", "label", "visible", "cursor", "wave"}),
             centreRedrawn ? QStringList{QStringLiteral("image istage %1").arg(expected)} : QStringList());
    before.stage = expected;
    QCOMPARE(StateText(t.s()), StateText(before));
}

// One advance after the other, as one move after the other would do.
void BoardTest::nextStageRunsRound_data()
{
    QTest::addColumn<bool>("stricter");
    QTest::addColumn<QList<int>>("targets");
    QTest::newRow("normal skips 2 and 5") << false << QList<int>{3, 4, 6, 7, 8, 1, 3, 4, 6};
    QTest::newRow("stricter steps onto every symbol") << true << QList<int>{2, 3, 4, 5, 6, 7, 8, 1, 2};
}

void BoardTest::nextStageRunsRound()
{
    QFETCH(bool, stricter);
    QFETCH(QList<int>, targets);
    Table t;
    if (stricter)
        t.engine.Normal1Click(MenuItem::Verschrft1);
    t.StartGame(kLoose);
    t.s().done[2] = true;
    t.s().done[5] = true;
    QList<int> seen;
    for (int i = 0; i < targets.size(); ++i) {
        t.engine.NextStage();
        seen.append(t.s().stage);
    }
    QCOMPARE(seen, targets);
}

void BoardTest::checkMoves_data()
{
    QTest::addColumn<QString>("r1");
    QTest::addColumn<QString>("r2");
    QTest::addColumn<QString>("matched");
    QTest::newRow("none") << "12345678"
                          << "23456781"
                          << "00000000";
    QTest::newRow("all") << "31748265"
                         << "31748265"
                         << "11111111";
    QTest::newRow("two by chance") << kTwoMatched.r1 << kTwoMatched.r2 << "00000101";
    QTest::newRow("same symbol, other spoke") << "12345678"
                                              << "81234567"
                                              << "00000000";
    QTest::newRow("first and last spoke") << "12345678"
                                          << "17654328"
                                          << "10000001";
    QTest::newRow("six") << "12345678"
                         << "12345687"
                         << "11111100";
}

// Matched flags and check marks come from the spokes alone; a flag left over
// from before is cleared.
void BoardTest::checkMoves()
{
    QFETCH(QString, r1);
    QFETCH(QString, r2);
    QFETCH(QString, matched);
    Table t;
    t.StartGame(kLoose);
    t.s().ring1 = RingFrom(r1.toLatin1().constData());
    t.s().ring2 = RingFrom(r2.toLatin1().constData());
    for (int k = 1; k <= 8; ++k)
        t.s().done[k] = matched[k - 1] != '1';  // all wrong on purpose

    t.engine.CheckMoves();

    for (int k = 1; k <= 8; ++k)
        QCOMPARE(t.s().done[k], matched[k - 1] == '1');
    QCOMPARE(t.window.log, MarksOf(matched.toLatin1().constData()));
    QCOMPARE(t.engine.AllDone(), matched == "11111111");
}

// Every window call of a deal, in order; the deal leaves the status line,
// points, lives and `playing` alone and takes the budget as it is now.
void BoardTest::setPuzzleSequence()
{
    Table t;
    t.engine.Leicht1Click(MenuItem::Mittel1);
    t.window.SetLabelText(LabelId::lstat, "Runde gewonnen!");
    t.Force(6, 12, 3, 4400);
    GameState before = t.s();
    PushDeal(t.random, kTwoMatched);

    t.engine.SetPuzzle();

    QStringList expected = {"image istage 1", "cursor crDefault", "label lzuege 35"};
    expected += MarksOf("00000000");
    expected += MarksOf("00000101");
    for (int n = 1; n <= 8; ++n) {
        expected.append(QStringLiteral("image f1%1 %2").arg(n).arg(kTwoMatched.r1[n - 1]));
        expected.append(QStringLiteral("image f2%1 %2").arg(n).arg(kTwoMatched.r2[n - 1]));
    }
    QCOMPARE(t.window.log, expected);
    QCOMPARE(t.window.Label("lstat"), QStringLiteral("Runde gewonnen!"));
    QCOMPARE(t.random.drawn(), 16);

    before.ring1 = RingFrom(kTwoMatched.r1);
    before.ring2 = RingFrom(kTwoMatched.r2);
    before.done[6] = true;
    before.done[8] = true;
    before.stage = 1;
    before.zuege = 35;
    QCOMPARE(StateText(t.s()), StateText(before));
    QCOMPARE(Inconsistency(t), QString());
}

void BoardTest::setPuzzleEndsSelection()
{
    Table t;
    t.StartGame(kLoose);
    t.Force(4, 30, 5, 0);
    t.engine.f18Click(FieldId::FromTag(14));
    QVERIFY(t.s().selected);
    PushDeal(t.random, kNext);
    t.engine.SetPuzzle();
    QVERIFY(!t.s().selected);
    QCOMPARE(t.window.cursor(), Cursor::crDefault);
    QCOMPARE(Inconsistency(t), QString());
}

// The draws of a deal: the inner ring first, symbol by symbol, each drawn
// again until it finds a free place; then the outer ring.
void BoardTest::dealDraws_data()
{
    QTest::addColumn<QList<int>>("draws");
    QTest::addColumn<QString>("r1");
    QTest::addColumn<QString>("r2");

    QTest::newRow("every draw free") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 7, 6, 5, 4, 3, 2, 1, 0}
                                     << "12345678"
                                     << "87654321";
    // symbol k tries every taken place before its own
    QList<int> retries;
    for (int k = 1; k <= 8; ++k) {
        for (int p = 0; p < k; ++p)
            retries.append(p);
    }
    for (int k = 1; k <= 8; ++k) {
        for (int p = 7; p >= 8 - k; --p)
            retries.append(p);
    }
    QTest::newRow("every taken place tried first") << retries << "12345678"
                                                   << "87654321";
    QTest::newRow("a favourite place") << QList<int>{4, 4, 5, 4, 5, 6, 4, 5, 6, 7, 4, 0, 4, 1, 4,
                                                     2, 4, 3, 7, 7, 0, 7, 0, 1, 2, 3, 4, 5, 7, 6}
                                       << "56781234"
                                       << "23456781";
    QTest::newRow("draws outside 0..7 are drawn again")
        << QList<int>{-1, 0, 8, 1, 100, 2, 3, -8, 4, 5, 6, 7, 9, 7, 6, 5, 4, 3, 2, 1, -100, 0} << "12345678"
        << "87654321";
}

void BoardTest::dealDraws()
{
    QFETCH(QList<int>, draws);
    QFETCH(QString, r1);
    QFETCH(QString, r2);
    Table t;
    for (int d : draws)
        t.random.Push(d);
    t.engine.Neu1Click();
    QCOMPARE(t.random.overruns(), 0);
    QCOMPARE(t.random.remaining(), 0);
    QCOMPARE(RingText(t.s().ring1), r1);
    QCOMPARE(RingText(t.s().ring2), r2);
    QCOMPARE(Inconsistency(t), QString());
}

// A deal with all eight matched is never shown: no field ever gets its
// pictures and the next deal takes its place; the marks follow the last one.
void BoardTest::fullyMatchedDealIsReplaced_data()
{
    QTest::addColumn<int>("fullyMatched");
    QTest::newRow("once") << 1;
    QTest::newRow("three times in a row") << 3;
}

void BoardTest::fullyMatchedDealIsReplaced()
{
    QFETCH(int, fullyMatched);
    Table t;
    for (int i = 0; i < fullyMatched; ++i)
        PushDeal(t.random, i % 2 ? Board{"53172846", "53172846"} : kAllMatched);
    PushDeal(t.random, kTwoMatched);
    t.engine.Neu1Click();

    QCOMPARE(t.random.remaining(), 0);
    QCOMPARE(t.random.overruns(), 0);
    QCOMPARE(RingText(t.s().ring1), QString(kTwoMatched.r1));
    QCOMPARE(RingText(t.s().ring2), QString(kTwoMatched.r2));
    QCOMPARE(t.s().stage, 1);
    QCOMPARE(t.s().zuege, 50);
    const QStringList fields = t.window.Events({"image f"});
    QVERIFY(!fields.isEmpty());
    for (const QString& event : fields) {
        const int ring = event.at(7).digitValue();
        const int p = event.at(8).digitValue();
        const int symbol = event.mid(10).toInt();
        QCOMPARE(symbol, (ring == 1 ? kTwoMatched.r1 : kTwoMatched.r2)[p - 1] - '0');
    }
    // each deal hides the marks first, and each check shows what it found
    QStringList marks;
    for (int i = 0; i < fullyMatched; ++i)
        marks += MarksOf("00000000") + MarksOf("11111111");
    marks += MarksOf("00000000") + MarksOf("00000101");
    QCOMPARE(t.window.Events({"visible"}), marks);
    QCOMPARE(Inconsistency(t), QString());
}

// Every round begins at symbol 1 in either mode, also when the deal has
// matched it.
void BoardTest::roundStartsAtTargetOne_data()
{
    QTest::addColumn<bool>("stricter");
    QTest::addColumn<QString>("r2");
    for (bool stricter : {false, true}) {
        const char* mode = stricter ? "stricter" : "normal";
        QTest::addRow("%s, 1 matched", mode) << stricter << QString(MatchedBoard({1, 2}).r2);
        QTest::addRow("%s, 1 unmatched", mode) << stricter << QString(MatchedBoard({3}).r2);
        QTest::addRow("%s, all but 7 and 8", mode)
            << stricter << QString(MatchedBoard({1, 2, 3, 4, 5, 6}).r2);
    }
}

void BoardTest::roundStartsAtTargetOne()
{
    QFETCH(bool, stricter);
    QFETCH(QString, r2);
    Table t;
    if (stricter)
        t.engine.Normal1Click(MenuItem::Verschrft1);
    const QByteArray outer = r2.toLatin1();
    t.StartGame(kLoose);
    t.Force(6, 20, 5, 0);
    PushDeal(t.random, {"12345678", outer.constData()});
    t.engine.SetPuzzle();
    QCOMPARE(t.s().stage, 1);
    QCOMPARE(t.window.Picture("istage"), 1);
    // the piece of symbol 1 can be picked up at once, matched or not
    t.engine.f18Click(FieldId::FromTag(11));
    QVERIFY(t.s().selected);
    QCOMPARE(Inconsistency(t), QString());
}

void BoardTest::ownGeneratorDealsValidBoards()
{
    FakeWindow window;
    FakeScores scores(window);
    Engine engine(window, scores);
    engine.Randomize();
    engine.SetStartValues();
    for (int round = 0; round < 200; ++round) {
        engine.SetPuzzle();
        QCOMPARE(Inconsistency(engine, window), QString());
        QVERIFY(!engine.AllDone());
    }
}

// The deal with the run's own generator, seeded fixed so that the figures
// are the same on every run. Chi-square bounds at p = 0.0001:
//  - each symbol's place in each ring is uniform over 8 places,
//  - the step from one symbol to the next in the inner ring is uniform over
//    the 7 other places (a deal that slides onto the next free place fails),
//  - the outer place of a symbol relative to its inner place is uniform over
//    8 offsets (a deal that repeats the inner ring fails).
void BoardTest::dealIsUniform()
{
    NullWindow window;  // the fake's bookkeeping would only cost time here
    NullScores scores;
    ClockRandom random;
    random.Seed(20240611u);
    Engine engine(window, scores, &random);
    engine.SetStartValues();

    constexpr long kDeals = 40000;
    std::vector<std::vector<long>> place(16, std::vector<long>(8));
    std::vector<std::vector<long>> step(7, std::vector<long>(7));
    std::vector<std::vector<long>> offset(8, std::vector<long>(8));
    for (long deal = 0; deal < kDeals; ++deal) {
        engine.SetPuzzle();
        std::array<int, 9> at1{}, at2{};
        for (int p = 1; p <= 8; ++p) {
            at1[static_cast<std::size_t>(engine.state().ring1[p])] = p;
            at2[static_cast<std::size_t>(engine.state().ring2[p])] = p;
        }
        for (int k = 1; k <= 8; ++k) {
            const auto uk = static_cast<std::size_t>(k);
            place[uk - 1][static_cast<std::size_t>(at1[uk] - 1)]++;
            place[uk + 7][static_cast<std::size_t>(at2[uk] - 1)]++;
            offset[uk - 1][static_cast<std::size_t>((at2[uk] - at1[uk] + 8) % 8)]++;
            if (k < 8)
                step[uk - 1][static_cast<std::size_t>((at1[uk + 1] - at1[uk] + 8) % 8 - 1)]++;
        }
    }
    for (std::size_t i = 0; i < place.size(); ++i) {
        const double chi = ChiSquare(place[i]);
        QVERIFY2(
            chi < 29.88,
            qPrintable(
                QStringLiteral("ring %1, symbol %2: chi-square %3").arg(i / 8 + 1).arg(i % 8 + 1).arg(chi)));
    }
    for (std::size_t i = 0; i < step.size(); ++i) {
        const double chi = ChiSquare(step[i]);
        QVERIFY2(chi < 27.86,
                 qPrintable(QStringLiteral("step %1 to %2: chi-square %3").arg(i + 1).arg(i + 2).arg(chi)));
    }
    for (std::size_t i = 0; i < offset.size(); ++i) {
        const double chi = ChiSquare(offset[i]);
        QVERIFY2(chi < 29.88,
                 qPrintable(QStringLiteral("offset of symbol %1: chi-square %2").arg(i + 1).arg(chi)));
    }
}

QTEST_APPLESS_MAIN(BoardTest)
#include "tst_board.moc"
