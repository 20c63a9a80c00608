// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The cue player on a real PulseAudio server, the suite's own (testsink.h):
// the test records its null sink's monitor and compares the recording
// sample by sample with the cues.
#include "catalogue.h"
#include "cuematch.h"
#include "cueplayer.h"
#include "procusage.h"
#include "recorder.h"
#include "testsink.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>

using namespace rdxtest::cue;

class CueServer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void secondCueCutsFirst_data();
    void secondCueCutsFirst();
    void cuePlaysToItsLastSample_data();
    void cuePlaysToItsLastSample();
    void cueCarriesItsSilence_data();
    void cueCarriesItsSilence();
    void streamClosesAndPlayerRests();
    void cueSoundsWhileItsThreadIsBusy();
    void playerGoneWhileCueSounds();

private:
    TestServer server_;
};

namespace {

// A sink at its own pace: nothing asks it to hurry, so it renders far
// ahead of playing, and that is what closing a stream takes back.
const QString kLeisurelySink = QStringLiteral("rondelix_leisurely");

}  // namespace

void CueServer::initTestCase()
{
    QString error = server_.start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    error = server_.addSink(kLeisurelySink);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void CueServer::cleanupTestCase() { server_.kill(SIGTERM); }

void CueServer::init() { QCOMPARE(OurStreams(), 0); }

void CueServer::secondCueCutsFirst_data()
{
    using rondelix::Cue;
    QTest::addColumn<Cue>("firstCue");
    QTest::addColumn<Cue>("secondCue");
    QTest::addColumn<int>("afterMs");  // how long the first has sounded when the second is asked for
    QTest::newRow("lost round, then a win") << Cue::Runde << Cue::Sieg << 300;
    QTest::newRow("game over, then a pick-up") << Cue::Spiel << Cue::Auswahl << 250;
    QTest::newRow("move, then a lost round") << Cue::Setzen << Cue::Runde << 150;
    QTest::newRow("two refused clicks") << Cue::Fehler << Cue::Fehler << 200;
}

void CueServer::secondCueCutsFirst()
{
    QFETCH(rondelix::Cue, firstCue);
    QFETCH(rondelix::Cue, secondCue);
    QFETCH(int, afterMs);
    const QString first = NameOf(firstCue), second = NameOf(secondCue);
    const std::vector<double> a = CueSamples(first);
    const std::vector<double> b = CueSamples(second);
    QVERIFY(!a.empty() && !b.empty());

    Recorder rec(server_.monitor());
    QVERIFY2(rec.startedAndFlowing(), qPrintable("no recording: " + rec.errorText()));

    rondelix::CuePlayer player;
    player.setOutput(server_.sink().toUtf8());
    QSignalSpy started(&player, &rondelix::CuePlayer::started);
    QSignalSpy finished(&player, &rondelix::CuePlayer::finished);
    QTRY_VERIFY(player.isLoaded());

    const qsizetype before = rec.sampleCount();
    player.play(firstCue);
    QVERIFY(player.isPlaying());
    // The first cue has to be heard before it is cut: wait until the
    // recording holds afterMs of it.
    qsizetype onset = -1;
    QVERIFY2(WaitFor(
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
    player.play(secondCue);
    const qint64 callMs = call.elapsed();
    QVERIFY2(callMs < 300, qPrintable(QString("play() took %1 ms").arg(callMs)));
    // The first cue's stream goes, the second's comes.
    QTRY_COMPARE_WITH_TIMEOUT(started.size(), 2, 2000);
    QCOMPARE(OurStreams(), 1);

    // The cue ends (and its stream closes) soon after its last sample.
    const int durationB = int(b.size()) * 1000 / kRate;
    QVERIFY2(WaitFor([&] { return finished.size() == 2; }, durationB + kEndSlackMs),
             qPrintable(QString("the second cue did not end within %1 ms").arg(durationB + kEndSlackMs)));
    QCOMPARE(started.size(), 2);
    QCOMPARE(started[0][0].toString(), first.toUpper());
    QCOMPARE(started[1][0].toString(), second.toUpper());
    QCOMPARE(finished[0][0].toString(), first.toUpper());
    QCOMPARE(finished[1][0].toString(), second.toUpper());
    QVERIFY(!player.isPlaying());
    QVERIFY2(WaitFor([] { return OurStreams() == 0; }, 2000), "a stream stayed open");
    Idle(200);
    rec.stop();

    const std::vector<double> r = rec.samples();
    const qsizetype aOnset = std::max<qsizetype>(0, FirstLoud(a));
    const qsizetype guess = onset - aOnset;
    const Match ma = Locate(r, a, guess - kRate / 10, guess + kRate / 10);
    QVERIFY2(ma.correlation > 0.99,
             qPrintable(QString("first cue not found (correlation %1)").arg(ma.correlation)));
    const Heard ha = Listen(r, a, ma.lag);
    const qsizetype heardAtCut = recordedAtCut - ha.lastLag();
    const QString aReport = Describe(first, ha, a.size()) +
                            QString(", %1 recorded when %2 was asked for").arg(heardAtCut).arg(second);
    qInfo("%s", qPrintable(aReport));
    QVERIFY2(ha.begin() >= 0 && ha.begin() <= aOnset + kStartSlack, qPrintable(aReport));
    // It sounded for as long as it had been recorded when the second came...
    QVERIFY2(ha.end() >= heardAtCut - kBlock, qPrintable(aReport));
    // ...and stopped then, not at its end.
    QVERIFY2(ha.end() <= heardAtCut + kRate * 30 / 100, qPrintable(aReport));
    QVERIFY2(ha.end() < qsizetype(a.size()) - kRate / 10, qPrintable(aReport));

    const qsizetype cut = ha.lastLag() + ha.end();  // in the recording
    const Match mb = Locate(r, b, cut - kStartSlack - kBlock, qsizetype(r.size()));
    QVERIFY2(mb.correlation > 0.99,
             qPrintable(QString("second cue not found (correlation %1)").arg(mb.correlation)));
    const Heard hb = Listen(r, b, mb.lag);
    const qsizetype bOnset = std::max<qsizetype>(0, FirstLoud(b));
    const qsizetype gapMs = (mb.lag + bOnset - cut) * 1000 / kRate;
    const QString bReport =
        Describe(second, hb, b.size()) + QString(", its sound %1 ms after the cut").arg(gapMs);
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

// A cue on its own plays to its last sample, on a sink that renders well
// ahead of playing (recorded slowly, so that the recorder does not hurry
// it). "Fehler" holds its full level to its end: were its stream closed with
// the sink still holding its last stretch (as it would be without the
// silence that the player puts behind every cue), that stretch would be
// missing from the recording.
void CueServer::cuePlaysToItsLastSample_data()
{
    QTest::addColumn<rondelix::Cue>("cue");
    QTest::newRow("Auswahl, the shortest") << rondelix::Cue::Auswahl;
    QTest::newRow("Fehler, at full level to its end") << rondelix::Cue::Fehler;
    QTest::newRow("Sieg, the loudest") << rondelix::Cue::Sieg;
}

void CueServer::cuePlaysToItsLastSample()
{
    QFETCH(rondelix::Cue, cue);
    const QString name = NameOf(cue);
    const std::vector<double> x = CueSamples(name);
    Recorder rec(kLeisurelySink + ".monitor", 2000);
    QVERIFY2(rec.startedAndFlowing(), qPrintable("no recording: " + rec.errorText()));

    rondelix::CuePlayer player;
    player.setOutput(kLeisurelySink.toUtf8());
    QSignalSpy finished(&player, &rondelix::CuePlayer::finished);
    QTRY_VERIFY(player.isLoaded());
    const qsizetype before = rec.sampleCount();
    player.play(cue);
    // The sink plays up to two seconds behind the stream.
    const int endMs = int(x.size()) * 1000 / kRate + 2000 + kEndSlackMs;
    QVERIFY2(WaitFor([&] { return finished.size() == 1; }, endMs),
             qPrintable(QString("the cue did not end within %1 ms").arg(endMs)));
    QVERIFY2(WaitFor([] { return OurStreams() == 0; }, 2000), "the cue's stream stayed open");
    // The sink goes on in real time: once the recording has reached well
    // past the cue's end, all of the cue there is to hear is in it.
    QVERIFY2(rec.holds(before + qsizetype(x.size()) + kRate * 3, 15000), "the recording stopped");
    rec.stop();

    const std::vector<double> r = rec.samples();
    const Match m = Locate(r, x, before - kRate, qsizetype(r.size()));
    QVERIFY2(m.correlation > 0.99, qPrintable(QString("cue not found (%1)").arg(m.correlation)));
    const Heard h = Listen(r, x, m.lag);
    const QString report = Describe(name, h, x.size());
    qInfo("%s", qPrintable(report));
    QVERIFY2(h.begin() >= 0 && h.begin() <= FirstLoud(x) + kStartSlack, qPrintable(report));
    QVERIFY2(h.end() == qsizetype(x.size()), qPrintable(report));
}

// After a cue no stream stays open on the server, and the player costs
// nothing while it waits: no timer, no stream, no thread kept awake.
// Behind every cue the player writes half a second of silence, so that
// what a sink takes back when the stream closes is silence, not the cue's
// end: the stream is open for the cue and that silence, however quickly the
// server plays. (A busy machine only makes the stream live longer, never
// shorter, so the bound cannot fail by accident.)
void CueServer::cueCarriesItsSilence_data()
{
    QTest::addColumn<rondelix::Cue>("cue");
    QTest::newRow("Auswahl, the shortest") << rondelix::Cue::Auswahl;
    QTest::newRow("Fehler, loud to its end") << rondelix::Cue::Fehler;
}

void CueServer::cueCarriesItsSilence()
{
    QFETCH(rondelix::Cue, cue);
    const qint64 cueMs = qint64(CueSamples(NameOf(cue)).size()) * 1000 / kRate;
    QVERIFY(cueMs > 0);

    rondelix::CuePlayer player;
    player.setOutput(server_.sink().toUtf8());
    QTRY_VERIFY(player.isLoaded());
    QElapsedTimer life;
    life.start();
    player.play(cue);
    QVERIFY2(WaitFor([] { return OurStreams() == 1; }, 2000), "the cue's stream never opened");
    QVERIFY2(WaitFor([] { return OurStreams() == 0; }, int(cueMs) + 5000), "the cue's stream stayed open");
    const qint64 openMs = life.elapsed();
    QVERIFY2(openMs >= cueMs + 400,
             qPrintable(QString("the stream of a %1 ms cue closed after %2 ms: no silence behind it")
                            .arg(cueMs)
                            .arg(openMs)));
}

void CueServer::streamClosesAndPlayerRests()
{
    rondelix::CuePlayer player;
    QSignalSpy finished(&player, &rondelix::CuePlayer::finished);
    QTRY_VERIFY(player.isLoaded());
    player.play(rondelix::Cue::Auswahl);
    QVERIFY2(WaitFor([&] { return finished.size() == 1; }, 250 + kEndSlackMs), "the cue did not end");
    QVERIFY2(WaitFor([] { return OurStreams() == 0; }, 2000), "the cue's stream stayed open");
    const QString overspent = IdleCheck("after a cue", 3000, 0.05, 30);
    QVERIFY2(overspent.isEmpty(), qPrintable(overspent));
}

// A cue waits for the rest of what its thread had queued (in the game, the
// repaint of the click), but a thread that gets round to none of its events
// does not keep it silent: here the test's thread only starts pactl and
// waits for it, which runs no event of its own.
void CueServer::cueSoundsWhileItsThreadIsBusy()
{
    rondelix::CuePlayer player;
    player.setOutput(server_.sink().toUtf8());
    QSignalSpy started(&player, &rondelix::CuePlayer::started);
    QTRY_VERIFY(player.isLoaded());
    player.play(rondelix::Cue::Runde);
    QElapsedTimer busy;
    busy.start();
    int streams = 0;
    while ((streams = OurStreams()) == 0 && busy.elapsed() < 5000) {
    }
    QVERIFY2(streams == 1, qPrintable(QString("%1 streams while the thread was busy").arg(streams)));
    QTRY_COMPARE(started.size(), 1);
    QCOMPARE(started[0][0].toString(), QStringLiteral("RUNDE"));
}

// The window, and with it the player, may close while a cue sounds, at any
// moment of the sink's feeding: the cue stops with it, nothing crashes and
// no stream is left behind.
void CueServer::playerGoneWhileCueSounds()
{
    for (int delayMs = 0; delayMs <= 60; delayMs += 2) {
        auto* player = new rondelix::CuePlayer;
        player->setOutput(server_.sink().toUtf8());
        player->play(delayMs % 4 ? rondelix::Cue::Runde : rondelix::Cue::Auswahl);
        QVERIFY(player->isPlaying());
        QTimer::singleShot(delayMs, [&player] {
            delete player;
            player = nullptr;
        });
        QTRY_VERIFY(player == nullptr);
    }
    QVERIFY2(WaitFor([] { return OurStreams() == 0; }, 2000), "a cue's stream outlived its player");
}

QTEST_GUILESS_MAIN(CueServer)
#include "tst_cueserver.moc"
