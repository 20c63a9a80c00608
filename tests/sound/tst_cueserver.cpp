// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The cue player on a real PulseAudio server (the test environment's): the
// test gives itself a null sink of its own on that server, so that no other
// test's sound mixes in, keeps it running with a silent stream, records its
// monitor and compares the recording sample by sample with the cues.
#include "catalogue.h"
#include "cueplayer.h"
#include "procusage.h"
#include "recorder.h"
#include "wavereader.h"

#include <QApplication>
#include <QAudioDevice>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMediaDevices>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <functional>

using namespace cuetest;

namespace {

constexpr int kBlock = 220;                    // 10 ms
constexpr double kOnset = 0.02;                // louder than this is sound
constexpr double kSampleTolerance = 1.5 / 256; // under one 8-bit step
// A monitor misses what a sink renders in the moment it rewinds to take a
// new stream in at once: up to one sink latency of the new stream's start
// never reaches the recording (the sink itself plays it). This much of a
// cue's start is therefore not asked of the recording.
constexpr int kStartSlack = kRate * 30 / 1000;
// A cue's stream stays open for half a second of silence after it (see the
// player); this is how much longer than the cue ending may take in all.
constexpr int kEndSlackMs = 1500;

std::vector<double> cueSamples(const QString& cue)
{
    return readWave(":/" + cue.toUpper() + ".wav").samples();
}

qsizetype firstLoud(const std::vector<double>& s)
{
    for (std::size_t i = 0; i < s.size(); ++i)
        if (std::fabs(s[i]) > kOnset)
            return qsizetype(i);
    return -1;
}

struct Match {
    qsizetype lag = -1;      // the cue's sample i is the recording's lag + i
    double correlation = 0;
};

// Where cue x lies in recording r, judged on 2048 samples of x from just
// after its start, for lags in [from, to].
Match locate(const std::vector<double>& r, const std::vector<double>& x, qsizetype from, qsizetype to)
{
    Match best;
    const qsizetype start = std::max<qsizetype>(0, firstLoud(x)) + kStartSlack;
    const qsizetype len = std::min<qsizetype>(2048, qsizetype(x.size()) - start);
    if (len <= 0)
        return best;
    double xx = 0;
    for (qsizetype i = 0; i < len; ++i)
        xx += x[start + i] * x[start + i];
    from = std::max<qsizetype>(from, -start);
    to = std::min<qsizetype>(to, qsizetype(r.size()) - start - len);
    for (qsizetype lag = from; lag <= to; ++lag) {
        double rx = 0, rr = 0;
        const double* rp = r.data() + lag + start;
        const double* xp = x.data() + start;
        for (qsizetype i = 0; i < len; ++i) {
            rx += rp[i] * xp[i];
            rr += rp[i] * rp[i];
        }
        const double c = rr > 0 ? rx / std::sqrt(rr * xx) : 0;
        if (c > best.correlation) {
            best.correlation = c;
            best.lag = lag;
        }
    }
    return best;
}

// What of cue x the recording holds, sample for sample, from lag on. It
// begins within the start slack. A loaded server may let a stream run dry
// for a moment: the sink then plays silence and goes on with the stream
// where it stopped, which the recording shows as a run of zeros, perhaps
// (around the sink's rewind) with a few samples of the stream missing.
// Such gaps are followed and counted; anything else ends what was heard.
struct Segment {
    qsizetype from, to; // samples of x
    qsizetype lag;      // x[i] is r[lag + i]
};

struct Heard {
    std::vector<Segment> segments;
    qsizetype inserted = 0; // zeros the sink put in
    qsizetype lost = 0;     // samples of x skipped inside gaps
    qsizetype begin() const { return segments.empty() ? -1 : segments.front().from; }
    qsizetype end() const { return segments.empty() ? -1 : segments.back().to; }
    qsizetype lastLag() const { return segments.empty() ? 0 : segments.back().lag; }
};

Heard heard(const std::vector<double>& r, const std::vector<double>& x, qsizetype lag)
{
    const qsizetype total = qsizetype(x.size());
    const auto matches = [&](qsizetype i, qsizetype at) {
        const qsizetype j = at + i;
        return j >= 0 && j < qsizetype(r.size()) &&
               std::fabs(r[std::size_t(j)] - x[std::size_t(i)]) <= kSampleTolerance;
    };
    const auto blockMatches = [&](qsizetype from, qsizetype at) {
        const qsizetype end = std::min(total, from + kBlock);
        for (qsizetype i = from; i < end; ++i)
            if (!matches(i, at))
                return false;
        return true;
    };
    Heard h;
    qsizetype n = -1;
    const qsizetype latest = std::max<qsizetype>(0, firstLoud(x)) + kStartSlack;
    for (qsizetype b = 0; b <= latest && b < total; ++b)
        if (blockMatches(b, lag)) {
            n = b;
            break;
        }
    if (n < 0)
        return h;
    for (;;) {
        Segment seg{n, n, lag};
        while (n < total && blockMatches(n, lag))
            n = std::min(total, n + kBlock);
        while (n < total && matches(n, lag))
            ++n;
        seg.to = n;
        h.segments.push_back(seg);
        if (n == total || h.segments.size() > 8)
            break;
        const qsizetype p = lag + n;
        qsizetype zeros = 0;
        while (p + zeros < qsizetype(r.size()) && std::fabs(r[std::size_t(p + zeros)]) <= kSampleTolerance)
            ++zeros;
        if (zeros == 0)
            break;
        qsizetype resume = -1;
        for (qsizetype skipped = 0; skipped <= kStartSlack && n + skipped < total; ++skipped)
            if (blockMatches(n + skipped, p + zeros - (n + skipped))) {
                resume = skipped;
                break;
            }
        if (resume < 0)
            break;
        h.lost += resume;
        h.inserted += zeros - resume;
        n += resume;
        lag = p + zeros - n;
    }
    return h;
}

QString describe(const QString& cue, const Heard& h, std::size_t total)
{
    return QString("%1: samples %2..%3 of %4 heard, %5 ms of silence put in, %6 samples skipped in %7 gaps")
        .arg(cue).arg(h.begin()).arg(h.end()).arg(total)
        .arg(h.inserted * 1000 / kRate).arg(h.lost).arg(h.segments.size() - 1);
}

bool runCommand(const QString& program, const QStringList& args, QByteArray* out = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    if (out)
        *out = p.readAllStandardOutput();
    return true;
}

// Streams this process has open on the server.
int ourStreams()
{
    QByteArray out;
    if (!runCommand("pactl", {"list", "sink-inputs"}, &out))
        return -1;
    const QByteArray pid = "application.process.id = \"" +
                           QByteArray::number(QCoreApplication::applicationPid()) + "\"";
    int n = 0;
    for (const QByteArray& block : out.split('#'))
        n += block.contains(pid);
    return n;
}

bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QTest::qWait(5);
    }
    return true;
}

} // namespace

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
    bool startRecording(Recorder& rec);

    QString sink_;
    QByteArray module_;
    QAudioDevice device_;
    QProcess keepAlive_;
};

void CueServer::initTestCase()
{
    if (qEnvironmentVariable("RONDELIX_TEST_SINK").isEmpty())
        QSKIP("RONDELIX_TEST_SINK is not set: no test sound server (run under scripts/with-test-env)");
    sink_ = QString("rondelix_cues_%1").arg(QCoreApplication::applicationPid());
    QVERIFY2(runCommand("pactl", {"load-module", "module-null-sink", "sink_name=" + sink_,
                                  "rate=22050", "channels=1"}, &module_),
             "cannot add a null sink to the test sound server");
    module_ = module_.trimmed();
    QVERIFY2(waitFor([&] {
                 for (const QAudioDevice& d : QMediaDevices::audioOutputs())
                     if (d.id() == sink_.toUtf8())
                         device_ = d;
                 return !device_.isNull();
             }, 5000),
             "the new sink did not show among the audio outputs");
    // A silent stream keeps the sink running, so that the monitor delivers
    // in real time and the recording has a time axis.
    keepAlive_.start("pacat", {"--playback", "-d", sink_, "--raw", "--format=s16le", "--rate=22050",
                               "--channels=1", "--latency-msec=20", "/dev/zero"});
    QVERIFY(keepAlive_.waitForStarted(5000));
}

void CueServer::cleanupTestCase()
{
    if (keepAlive_.state() != QProcess::NotRunning) {
        keepAlive_.terminate();
        keepAlive_.waitForFinished(3000);
    }
    if (!module_.isEmpty())
        runCommand("pactl", {"unload-module", QString::fromLatin1(module_)});
}

void CueServer::init()
{
    QCOMPARE(ourStreams(), 0);
}

bool CueServer::startRecording(Recorder& rec)
{
    if (!rec.started())
        return false;
    // Data flowing is the sign that the recording has begun.
    return waitFor([&] { return rec.sampleCount() > kRate / 5; }, 5000);
}

void CueServer::secondCueCutsFirst_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("afterMs"); // how long the first has sounded when the second is asked for
    QTest::newRow("lost round, then a win") << "Runde" << "Sieg" << 300;
    QTest::newRow("game over, then a pick-up") << "Spiel" << "Auswahl" << 250;
    QTest::newRow("move, then a lost round") << "Setzen" << "runde" << 150;
    QTest::newRow("two refused clicks") << "Fehler" << "FEHLER" << 200;
}

void CueServer::secondCueCutsFirst()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, afterMs);
    const std::vector<double> a = cueSamples(first);
    const std::vector<double> b = cueSamples(second);
    QVERIFY(!a.empty() && !b.empty());

    Recorder rec(sink_ + ".monitor");
    QVERIFY2(startRecording(rec), qPrintable("no recording: " + rec.errorText()));

    rondelix::CuePlayer player;
    player.setOutput(device_);
    QSignalSpy started(&player, &rondelix::CuePlayer::started);
    QSignalSpy finished(&player, &rondelix::CuePlayer::finished);
    QTRY_VERIFY(player.isLoaded());

    const qsizetype before = rec.sampleCount();
    player.play(first);
    QVERIFY(player.isPlaying());
    // The first cue has to be heard before it is cut: wait until the
    // recording holds afterMs of it.
    qsizetype onset = -1;
    QVERIFY2(waitFor([&] {
                 onset = rec.firstSound(kOnset, before);
                 return onset >= 0 && rec.sampleCount() - onset >= afterMs * kRate / 1000;
             }, 8000),
             "the first cue never reached the sound server");
    QVERIFY2(player.isPlaying(), "the first cue ended before it was cut");
    const qsizetype recordedAtCut = rec.sampleCount();

    QElapsedTimer call;
    call.start();
    player.play(second);
    const qint64 callMs = call.elapsed();
    QVERIFY2(callMs < 300, qPrintable(QString("play() took %1 ms").arg(callMs)));
    QCOMPARE(ourStreams(), 1); // the first cue's stream is gone, the second's is there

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

    const qsizetype cut = ha.lastLag() + ha.end(); // in the recording
    const Match mb = locate(r, b, cut - kStartSlack - kBlock, qsizetype(r.size()));
    QVERIFY2(mb.correlation > 0.99,
             qPrintable(QString("second cue not found (correlation %1)").arg(mb.correlation)));
    const Heard hb = heard(r, b, mb.lag);
    const qsizetype bOnset = std::max<qsizetype>(0, firstLoud(b));
    const qsizetype gapMs = (mb.lag + bOnset - cut) * 1000 / kRate;
    const QString bReport = describe(second, hb, b.size()) +
                            QString(", its sound %1 ms after the cut").arg(gapMs);
    qInfo("%s", qPrintable(bReport));
    QVERIFY2(hb.begin() >= 0 && hb.begin() <= bOnset + kStartSlack, qPrintable(bReport));
    QVERIFY2(hb.end() == qsizetype(b.size()), qPrintable(bReport)); // to its last sample
    QVERIFY2(hb.inserted <= kRate * 3 / 10, qPrintable(bReport));
    QVERIFY2(gapMs <= 250, qPrintable(bReport)); // and at once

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
                            .arg(worst).arg(worstAt).arg(cut).arg(bStart)));
}

// A cue on its own plays to its last sample; afterwards no stream stays
// open on the server, and the player costs nothing while it waits.
void CueServer::cuePlaysWholeThenStreamClosesAndPlayerRests()
{
    const std::vector<double> cue = cueSamples("Auswahl");
    Recorder rec(sink_ + ".monitor");
    QVERIFY2(startRecording(rec), qPrintable("no recording: " + rec.errorText()));

    rondelix::CuePlayer player;
    player.setOutput(device_);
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
        player->setOutput(device_);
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
