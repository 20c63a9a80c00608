// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The cue player when its sound server goes away in the middle of a cue
// and comes back, or stops answering for a while. The test kills, stops
// and restarts its own PulseAudio server (testsink.h) and records what
// reaches its null sink. Throughout, the event loop must keep turning.
#include "cuematch.h"
#include "cueplayer.h"
#include "procusage.h"
#include "recorder.h"
#include "testsink.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

#include <signal.h>

using namespace rdxtest::cue;

namespace {

// The longest the event loop went without turning, watched by a timer;
// not while the test itself blocks (starting and stopping the server).
class LoopWatch {
public:
    LoopWatch()
    {
        clock_.start();
        QObject::connect(&tick_, &QTimer::timeout, [this] { worst_ = std::max(worst_, clock_.restart()); });
        tick_.start(10);
    }
    qint64 worstMs() const { return std::max(worst_, clock_.elapsed()); }
    template <typename F>
    auto aside(F f)
    {
        worst_ = std::max(worst_, clock_.elapsed());
        auto result = f();
        clock_.restart();
        return result;
    }

private:
    QTimer tick_;
    QElapsedTimer clock_;
    qint64 worst_ = 0;
};

constexpr qint64 kLoopLimitMs = 500;

// Records the sink until the cue has played, then finds it there whole.
QString HeardWhole(rondelix::Cue id, Recorder& rec, qsizetype from)
{
    const QString cue = NameOf(id);
    const std::vector<double> r = rec.samples();
    const std::vector<double> x = CueSamples(cue);
    const Match m = Locate(r, x, from - kRate / 10, qsizetype(r.size()));
    if (m.correlation <= 0.99)
        return QString("%1 not heard (best match %2)").arg(cue).arg(m.correlation);
    const Heard h = Listen(r, x, m.lag);
    qInfo("%s", qPrintable(Describe(cue, h, x.size())));
    if (h.begin() < 0 || h.begin() > std::max<qsizetype>(0, FirstLoud(x)) + kStartSlack ||
        h.end() != qsizetype(x.size()))
        return Describe(cue, h, x.size());
    return {};
}

}  // namespace

class CueRestart : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void serverGoneAndBack_data();
    void serverGoneAndBack();
    void serverStopsAnswering();
};

void CueRestart::initTestCase()
{
    // Nothing may start another server while the test's own is down.
    QVERIFY2(qEnvironmentVariable("PULSE_CLIENTCONFIG").endsWith("no-autospawn.conf"),
             "run through CTest, which turns the client's autospawn off");
}

void CueRestart::serverGoneAndBack_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("midCue");
    QTest::newRow("killed in the middle of a cue") << int(SIGKILL) << true;
    QTest::newRow("shut down in the middle of a cue") << int(SIGTERM) << true;
    QTest::newRow("killed between cues") << int(SIGKILL) << false;
}

void CueRestart::serverGoneAndBack()
{
    QFETCH(int, signal);
    QFETCH(bool, midCue);
    TestServer server;
    QString error = server.start();
    QVERIFY2(error.isEmpty(), qPrintable(error));

    LoopWatch watch;
    rondelix::CuePlayer player;
    QSignalSpy started(&player, &rondelix::CuePlayer::started);
    QSignalSpy finished(&player, &rondelix::CuePlayer::finished);
    QTRY_VERIFY(player.isLoaded());
    {
        Recorder rec(server.monitor());
        QVERIFY2(rec.startedAndFlowing(), qPrintable("no recording: " + rec.errorText()));
        const qsizetype from = rec.sampleCount();
        player.play(midCue ? rondelix::Cue::Runde : rondelix::Cue::Auswahl);
        QVERIFY(player.isPlaying());
        if (midCue) {
            // Well into the cue, with most of it still to come.
            QVERIFY2(WaitFor(
                         [&] {
                             const qsizetype onset = rec.firstSound(kOnset, from);
                             return onset >= 0 && rec.sampleCount() - onset > kRate / 5;
                         },
                         5000),
                     "the cue was never heard");
        } else {
            QVERIFY2(WaitFor([&] { return finished.size() == 1; }, 5000), "the cue did not end");
        }
        watch.aside([&] {
            server.kill(signal);
            return 0;
        });
    }
    // The cue sounding ends with its server.
    QVERIFY2(WaitFor([&] { return !player.isPlaying(); }, 3000), "the cue outlived its server");
    QCOMPARE(finished.size(), started.size());

    // Without a server: silence, at once, and the game goes on.
    for (const rondelix::Cue cue : {rondelix::Cue::Fehler, rondelix::Cue::Setzen}) {
        QElapsedTimer call;
        call.start();
        player.play(cue);
        QVERIFY2(call.elapsed() < 200,
                 qPrintable(QString("play(%1) took %2 ms").arg(NameOf(cue)).arg(call.elapsed())));
        QVERIFY2(WaitFor([&] { return !player.isPlaying(); }, 3000), "a cue without a server kept playing");
    }

    // The server is back: the very next cue is heard, whole.
    error = watch.aside([&] { return server.start(); });
    QVERIFY2(error.isEmpty(), qPrintable(error));
    Recorder rec(server.monitor());
    QVERIFY2(rec.startedAndFlowing(), qPrintable("no recording: " + rec.errorText()));
    const qsizetype from = rec.sampleCount();
    const qsizetype before = started.size();
    player.play(rondelix::Cue::Sieg);
    QVERIFY2(WaitFor([&] { return started.size() == before + 1; }, 2000),
             "the first cue after the server came back did not start");
    QVERIFY2(WaitFor([&] { return !player.isPlaying(); }, 5000), "the cue did not end");
    Idle(300);
    QVERIFY2(watch.worstMs() < kLoopLimitMs,
             qPrintable(QString("the event loop stood still for %1 ms").arg(watch.worstMs())));
    rec.stop();
    error = HeardWhole(rondelix::Cue::Sieg, rec, from);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

// A server that stops answering (SIGSTOP) holds up neither a cue, nor the
// window, nor the player's end; once it goes on, so do the cues.
void CueRestart::serverStopsAnswering()
{
    TestServer server;
    QString error = server.start();
    QVERIFY2(error.isEmpty(), qPrintable(error));

    LoopWatch watch;
    auto player = std::make_unique<rondelix::CuePlayer>();
    auto other = std::make_unique<rondelix::CuePlayer>();
    QTRY_VERIFY(player->isLoaded() && other->isLoaded());
    {
        Recorder rec(server.monitor());
        QVERIFY2(rec.startedAndFlowing(), qPrintable("no recording: " + rec.errorText()));
        const qsizetype from = rec.sampleCount();
        player->play(rondelix::Cue::Runde);
        QVERIFY2(WaitFor([&] { return rec.firstSound(kOnset, from) >= 0; }, 5000), "the cue was never heard");
        watch.aside([&] {
            server.kill(SIGSTOP);
            return 0;
        });
    }
    for (const rondelix::Cue cue : {rondelix::Cue::Sieg, rondelix::Cue::Auswahl, rondelix::Cue::Spiel}) {
        QElapsedTimer call;
        call.start();
        player->play(cue);
        QVERIFY2(call.elapsed() < 200,
                 qPrintable(QString("play(%1) took %2 ms").arg(NameOf(cue)).arg(call.elapsed())));
        Idle(300);
    }
    QElapsedTimer gone;
    gone.start();
    other->play(rondelix::Cue::Fehler);
    other.reset();
    QVERIFY2(gone.elapsed() < 500, qPrintable(QString("closing a player took %1 ms").arg(gone.elapsed())));
    QVERIFY2(watch.worstMs() < kLoopLimitMs,
             qPrintable(QString("the event loop stood still for %1 ms").arg(watch.worstMs())));

    server.kill(SIGCONT);
    QVERIFY2(WaitFor([&] { return !player->isPlaying(); }, 8000),
             "the cue did not end after the server went on");
    Recorder rec(server.monitor());
    QVERIFY2(rec.startedAndFlowing(), qPrintable("no recording: " + rec.errorText()));
    const qsizetype from = rec.sampleCount();
    player->play(rondelix::Cue::Setzen);
    QVERIFY(player->isPlaying());
    QVERIFY2(WaitFor([&] { return !player->isPlaying(); }, 5000), "the cue did not end");
    Idle(300);
    rec.stop();
    error = HeardWhole(rondelix::Cue::Setzen, rec, from);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

QTEST_GUILESS_MAIN(CueRestart)
#include "tst_cuerestart.moc"
