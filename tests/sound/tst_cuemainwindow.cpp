// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the player hears when clicking the fields of the real main window:
// the window and its own cue player, on the suite's own sound server
// (testsink.h), whose null sink's monitor is recorded and searched for the
// cue.
#include "cuematch.h"
#include "cueplayer.h"
#include "image.h"
#include "mainwindow.h"
#include "procusage.h"
#include "recorder.h"
#include "testsink.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <memory>
#include <random>

using namespace rdxtest::cue;

namespace {

// Deals the rings it is given (each a list of the positions 0..7 drawn for
// symbols 1..8 in turn), then anything from a fixed seed.
class Deals final : public rondelix::RandomSource {
public:
    explicit Deals(const QList<int>& draws) : draws_(draws.begin(), draws.end()) {}
    int Next() override
    {
        if (draws_.empty())
            return int(generator_() % 8);
        const int v = draws_.front();
        draws_.pop_front();
        return v;
    }

private:
    std::deque<int> draws_;
    std::mt19937 generator_{20261218u};
};

// Inner ring 1..8 in order; symbol 1 lies on inner 1.
#define INNER_IN_ORDER 0, 1, 2, 3, 4, 5, 6, 7
// Outer ring turned by one: nothing matched.
#define OUTER_TURNED 7, 0, 1, 2, 3, 4, 5, 6
// Outer ring with symbols 1 and 2 swapped: the move inner 1 <-> 2 wins.
#define OUTER_ONE_MOVE_LEFT 1, 0, 2, 3, 4, 5, 6, 7

void ClickField(QWidget* window, const QString& name)
{
    auto* field = window->findChild<rondelix::TImage*>(name);
    QVERIFY2(field, qPrintable(name));
    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(25, 25));
}

}  // namespace

class CueMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void clickSoundsItsCue_data();
    void clickSoundsItsCue();

private:
    TestServer server_;
};

void CueMainWindow::initTestCase()
{
    const QString error = server_.start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void CueMainWindow::cleanupTestCase() { server_.kill(SIGTERM); }

void CueMainWindow::clickSoundsItsCue_data()
{
    QTest::addColumn<QList<int>>("deal");
    QTest::addColumn<bool>("soundOn");
    QTest::addColumn<QStringList>("before");  // fields clicked first, their cues let end
    QTest::addColumn<QString>("click");
    QTest::addColumn<QString>("cue");  // empty: nothing is heard

    const QList<int> turned{INNER_IN_ORDER, OUTER_TURNED};
    const QList<int> oneLeft{INNER_IN_ORDER, OUTER_ONE_MOVE_LEFT};
    QTest::newRow("pick-up") << turned << true << QStringList{} << "f11"
                             << "Auswahl";
    QTest::newRow("put back") << turned << true << QStringList{"f11"} << "f11"
                              << "Auswahl";
    QTest::newRow("not the target") << turned << true << QStringList{} << "f12"
                                    << "Fehler";
    QTest::newRow("not a neighbour") << turned << true << QStringList{"f11"} << "f13"
                                     << "Fehler";
    QTest::newRow("other ring") << turned << true << QStringList{"f11"} << "f21"
                                << "Fehler";
    QTest::newRow("move") << turned << true << QStringList{"f11"} << "f12"
                          << "Setzen";
    QTest::newRow("winning move: Sieg, not Setzen") << oneLeft << true << QStringList{"f11"} << "f12"
                                                    << "Sieg";
    QTest::newRow("sound off") << turned << false << QStringList{} << "f11"
                               << "";
}

void CueMainWindow::clickSoundsItsCue()
{
    QFETCH(QList<int>, deal);
    QFETCH(bool, soundOn);
    QFETCH(QStringList, before);
    QFETCH(QString, click);
    QFETCH(QString, cue);

    // The window writes its highscore file into the working folder.
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    auto restore = qScopeGuard([&] { QDir::setCurrent(previous); });

    Deals deals(deal);
    auto form = std::make_unique<rondelix::TForm1>(&deals);
    form->engine().state().showinfo = false;  // no greeting box to answer
    rondelix::CuePlayer* player = form->cuePlayer();
    QVERIFY(player);
    player->setOutput(server_.sink().toUtf8());
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QTRY_VERIFY(player->isLoaded());

    form->findChild<QAction*>("Neu1")->trigger();
    if (!soundOn)
        form->findChild<QAction*>("Soundeffekte1")->trigger();
    QCOMPARE(form->findChild<QAction*>("Soundeffekte1")->isChecked(), soundOn);

    Recorder rec(server_.monitor());
    QVERIFY2(rec.startedAndFlowing(), qPrintable("no recording: " + rec.errorText()));
    for (const QString& field : before) {
        ClickField(form.get(), field);
        QVERIFY2(WaitFor([&] { return !player->isPlaying(); }, 5000), "a cue before the click did not end");
    }
    Idle(100);

    const qsizetype from = rec.sampleCount();
    ClickField(form.get(), click);
    QVERIFY2(WaitFor([&] { return !player->isPlaying(); }, 5000), "the cue did not end");
    Idle(400);
    rec.stop();
    const std::vector<double> r = rec.samples();

    if (cue.isEmpty()) {
        const qsizetype sound = rec.firstSound(kOnset, from);
        QVERIFY2(sound < 0,
                 qPrintable(QString("sound at %1 ms after the click").arg((sound - from) * 1000 / kRate)));
        return;
    }
    const std::vector<double> x = CueSamples(cue);
    const Match m = Locate(r, x, from - kRate / 10, qsizetype(r.size()));
    QVERIFY2(m.correlation > 0.99,
             qPrintable(QString("%1 not heard (best match %2)").arg(cue).arg(m.correlation)));
    const Heard h = Listen(r, x, m.lag);
    const QString report = Describe(cue, h, x.size());
    qInfo("%s", qPrintable(report));
    QVERIFY2(h.begin() >= 0 && h.begin() <= std::max<qsizetype>(0, FirstLoud(x)) + kStartSlack,
             qPrintable(report));
    QVERIFY2(h.end() == qsizetype(x.size()), qPrintable(report));
    // Nothing but this cue: quiet from the click until it begins.
    const qsizetype other = rec.firstSound(kOnset, from);
    QVERIFY2(
        other >= m.lag + h.begin() - kBlock,
        qPrintable(
            QString("other sound %1 ms before %2").arg((m.lag + h.begin() - other) * 1000 / kRate).arg(cue)));
}

QTEST_MAIN(CueMainWindow)
#include "tst_cuemainwindow.moc"
