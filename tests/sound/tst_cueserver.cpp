// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The cue player on a real PulseAudio server (the test environment's): the
// test gives itself a null sink of its own on that server, so that no other
// test's sound mixes in, keeps it running with a silent stream, records its
// monitor and compares the recording sample by sample with the cues.
#include "catalogue.h"
#include "cuematch.h"
#include "cueplayer.h"
#include "procusage.h"
#include "recorder.h"
#include "testsink.h"

#include <QApplication>
#include <QAudioDevice>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMediaDevices>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>

using namespace cuetest;

class CueServer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void secondCueCutsFirst_data();
    void secondCueCutsFirst();
    void cuePlaysWholeThenStreamClosesAndPlayerRests();
    void playerGoneWhileCueSounds();

private:
    TestSink sink_;
};

void CueServer::initTestCase()
{
    if (qEnvironmentVariable("RONDELIX_TEST_SINK").isEmpty())
        QSKIP("RONDELIX_TEST_SINK is not set: no test sound server (run under scripts/with-test-env)");
    const QString error = sink_.open();
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void CueServer::cleanupTestCase() { sink_.close(); }

void CueServer::init() { QCOMPARE(ourStreams(), 0); }

void CueServer::secondCueCutsFirst_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("afterMs");  // how long the first has sounded when the second is asked for
    QTest::newRow("lost round, then a win") << "Runde"
                                            << "Sieg" << 300;
    QTest::newRow("game over, then a pick-up") << "Spiel"
                                               << "Auswahl" << 250;
    QTest::newRow("move, then a lost round") << "Setzen"
                                             << "runde" << 150;
    QTest::newRow("two refused clicks") << "Fehler"
                                        << "FEHLER" << 200;
}

void CueServer::secondCueCutsFirst()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, afterMs);
    const std::vector<double> a = cueSamples(first);
    const std::vector<double> b = cueSamples(second);
    QVERIFY(!a.empty() && !b.empty());

    Recorder rec(sink_.monitor());
    QVERIFY2(rec.startedAndFlowing(), qPrintable("no recording: " + rec.errorText()));

    rondelix::CuePlayer player;
    player.setOutput(sink_.device());
    QSignalSpy started(&player, &rondelix::CuePlayer::started);
    QSignalSpy finished(&player, &rondelix::CuePlayer::finished);
    QTRY_VERIFY(player.isLoaded());

    const qsizetype before = rec.sampleCount();
    player.play(first);
    QVERIFY(player.isPlaying());
    // The first cue has to be heard before it is cut: wait until the
    // recording holds afterMs of it.
    qsizetype onset = -1;
    QVERIFY2(waitFor(
                 [&] {
                     onset = rec.firstSound(kOnset, before);
                     return onset >= 0 && rec.sampleCount() - onset >= afterMs * kRate / 1000;
                 },
                 8000),
             "the first cue never reached the sound server");
    QVERIFY2(player.isPlaying(), "the first cue ended before it was cut");
    const qsizetype recordedAtCut = rec.sampleCount();

    QElapsedTimer call;
    call.start();
    player.play(second);
    const qint64 callMs = call.elapsed();
    QVERIFY2(callMs < 300, qPrintable(QString("play() took %1 ms").arg(callMs)));
    QCOMPARE(ourStreams(), 1);  // the first cue's stream is gone, the second's is there

    // The cue ends (and its stream closes) soon after its last sample.
    const int durationB = int(b.size()) * 1000 / kRate;
    QVERIFY2(waitFor([&] { return finished.size() == 2; }, durationB + kEndSlackMs),
             qPrintable(QString("the second cue did not end within %1 ms").arg(durationB + kEndSlackMs)));
    QCOMPARE(started.size(), 2);
    QCOMPARE(started[0][0].toString(), first.toUpper());
    QCOMPARE(started[1][0].toString(), second.toUpper());
    QCOMPARE(finished[0][0].toString(), first.toUpper());
    QCOMPARE(finished[1][0].toString(), second.toUpper());
    QVERIFY(!player.isPlaying());
    QVERIFY2(waitFor([] { return ourStreams() == 0; }, 2000), "a stream stayed open");
    idle(200);
    rec.stop();

    const std::vector<double> r = rec.samples();
    const qsizetype aOnset = std::max<qsizetype>(0, firstLoud(a));
    const qsizetype guess = onset - aOnset;
    const Match ma = locate(r, a, guess - kRate / 10, guess + kRate / 10);
    QVERIFY2(ma.correlation > 0.99,
             qPrintable(QString("first cue not found (correlation %1)").arg(ma.correlation)));
    const Heard ha = heard(r, a, ma.lag);
    const qsizetype heardAtCut = recordedAtCut - ha.lastLag();
    const QString aReport = describe(first, ha, a.size()) +
                            QString(", %1 recorded when %2 was asked for").arg(heardAtCut).arg(second);
    qInfo("%s", qPrintable(aReport));
    QVERIFY2(ha.begin() >= 0 && ha.begin() <= aOnset + kStartSlack, qPrintable(aReport));
    // It sounded for as long as it had been recorded when the second came...
    QVERIFY2(ha.end() >= heardAtCut - kBlock, qPrintable(aReport));
    // ...and stopped then, not at its end.
    QVERIFY2(ha.end() <= heardAtCut + kRate * 30 / 100, qPrintable(aReport));
    QVERIFY2(ha.end() < qsizetype(a.size()) - kRate / 10, qPrintable(aReport));

    const qsizetype cut = ha.lastLag() + ha.end();  // in the recording
    const Match mb = locate(r, b, cut - kStartSlack - kBlock, qsizetype(r.size()));
    QVERIFY2(mb.correlation > 0.99,
             qPrintable(QString("second cue not found (correlation %1)").arg(mb.correlation)));
    const Heard hb = heard(r, b, mb.lag);
    const qsizetype bOnset = std::max<qsizetype>(0, firstLoud(b));
    const qsizetype gapMs = (mb.lag + bOnset - cut) * 1000 / kRate;
    const QString bReport =
        describe(second, hb, b.size()) + QString(", its sound %1 ms after the cut").arg(gapMs);
    qInfo("%s", qPrintable(bReport));
    QVERIFY2(hb.begin() >= 0 && hb.begin() <= bOnset + kStartSlack, qPrintable(bReport));
    QVERIFY2(hb.end() == qsizetype(b.size()), qPrintable(bReport));  // to its last sample
    QVERIFY2(hb.inserted <= kRate * 3 / 10, qPrintable(bReport));
    QVERIFY2(gapMs <= 250, qPrintable(bReport));  // and at once

    // Nothing else reached the sink: the recording is the first cue's
    // beginning, the whole second cue, and silence, but for where the sink
    // took each stream in.
    std::vector<double> expected(r.size(), 0.0);
    for (const Heard* h : {&ha, &hb}) {
        const std::vector<double>& x = h == &ha ? a : b;
        for (const Segment& seg : h->segments)
            for (qsizetype i = seg.from; i < seg.to; ++i)
                expected[std::size_t(seg.lag + i)] = x[std::size_t(i)];
    }
    const qsizetype bStart = hb.segments.front().lag + hb.begin();
    const auto excused = [&](qsizetype i) {
        return (i >= ma.lag && i < ma.lag + ha.begin()) || (i >= cut - kBlock && i < bStart + kBlock);
    };
    double worst = 0;
    qsizetype worstAt = 0;
    for (qsizetype i = 0; i < qsizetype(r.size()); ++i) {
        if (excused(i))
            continue;
        const double e = std::fabs(r[std::size_t(i)] - expected[std::size_t(i)]);
        if (e > worst) {
            worst = e;
            worstAt = i;
        }
    }
    QVERIFY2(worst <= 2 * kSampleTolerance,
             qPrintable(QString("stray sound %1 at recording sample %2 (cut at %3, second cue from %4)")
                            .arg(worst)
                            .arg(worstAt)
                            .arg(cut)
                            .arg(bStart)));
}

// A cue on its own plays to its last sample; afterwards no stream stays
// open on the server, and the player costs nothing while it waits.
void CueServer::cuePlaysWholeThenStreamClosesAndPlayerRests()
{
    const std::vector<double> cue = cueSamples("Auswahl");
    Recorder rec(sink_.monitor());
    QVERIFY2(rec.startedAndFlowing(), qPrintable("no recording: " + rec.errorText()));

    rondelix::CuePlayer player;
    player.setOutput(sink_.device());
    QSignalSpy finished(&player, &rondelix::CuePlayer::finished);
    QTRY_VERIFY(player.isLoaded());
    const qsizetype before = rec.sampleCount();
    player.play("auswahl");
    const int duration = int(cue.size()) * 1000 / kRate;
    QVERIFY2(waitFor([&] { return finished.size() == 1; }, duration + kEndSlackMs),
             qPrintable(QString("the cue did not end within %1 ms").arg(duration + kEndSlackMs)));
    QVERIFY2(waitFor([] { return ourStreams() == 0; }, 2000), "the cue's stream stayed open");
    idle(200);
    rec.stop();

    const std::vector<double> r = rec.samples();
    const Match m = locate(r, cue, before - kRate, qsizetype(r.size()));
    QVERIFY2(m.correlation > 0.99, qPrintable(QString("cue not found (%1)").arg(m.correlation)));
    const Heard h = heard(r, cue, m.lag);
    const QString report = describe("Auswahl", h, cue.size());
    qInfo("%s", qPrintable(report));
    QVERIFY2(h.begin() >= 0 && h.begin() <= firstLoud(cue) + kStartSlack, qPrintable(report));
    QVERIFY2(h.end() == qsizetype(cue.size()), qPrintable(report));

    // Idle: no timer, no stream, no thread kept awake.
    const Usage spent = idleUsage(3000);
    const double cpu = spent.cpuSeconds;
    const long wakeups = spent.wakeups;
    qInfo("idle 3 s after a cue: %.3f s CPU, %ld context switches", cpu, wakeups);
    QVERIFY2(cpu <= 0.05, qPrintable(QString("%1 s CPU while idle").arg(cpu)));
    QVERIFY2(wakeups <= 30, qPrintable(QString("%1 wake-ups while idle").arg(wakeups)));
}

// The window, and with it the player, may close while a cue sounds, at any
// moment of the sink's feeding: the cue stops with it, nothing crashes and
// no stream is left behind.
void CueServer::playerGoneWhileCueSounds()
{
    for (int delayMs = 0; delayMs <= 60; delayMs += 2) {
        auto* player = new rondelix::CuePlayer;
        player->setOutput(sink_.device());
        player->play(delayMs % 4 ? "Runde" : "Auswahl");
        QVERIFY(player->isPlaying());
        QTimer::singleShot(delayMs, [&player] {
            delete player;
            player = nullptr;
        });
        QTRY_VERIFY(player == nullptr);
    }
    QVERIFY2(waitFor([] { return ourStreams() == 0; }, 2000), "a cue's stream outlived its player");
}

QTEST_MAIN(CueServer)
#include "tst_cueserver.moc"
