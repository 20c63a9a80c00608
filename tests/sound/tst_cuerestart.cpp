// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The cue player when its sound server goes away in the middle of a cue
// and comes back, or stops answering for a while. The test runs a
// PulseAudio server of its own (the test environment's is shared with the
// other suites), kills, stops and restarts it, and records what reaches its
// null sink. Throughout, the event loop must keep turning.
#include "cuematch.h"
#include "cueplayer.h"
#include "procusage.h"
#include "recorder.h"
#include "testsink.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include <signal.h>

using namespace cuetest;

namespace {

const QString kSink = QStringLiteral("rondelix_restart");

// A PulseAudio server with one null sink, on a socket that stays the same
// across restarts, kept running by a silent stream.
class Server {
public:
    explicit Server(const QString& dir) : dir_(dir) {}
    ~Server() { kill(SIGKILL); }

    QString socket() const { return dir_ + "/native"; }

    QString start()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", dir_);
        env.insert("XDG_RUNTIME_DIR", dir_);
        // Off the desktop's session bus (also the one the X display would
        // lead it to), where the test environment's own server already
        // holds the server's name.
        env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/rondelix-no-bus");
        env.remove("DISPLAY");
        server_.setProcessEnvironment(env);
        server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server_.setStandardOutputFile(QProcess::nullDevice());
        server_.start("pulseaudio", {"--daemonize=no", "-n", "--exit-idle-time=-1", "--use-pid-file=no",
                                     "--disable-shm=yes", "--log-level=error", "--log-target=stderr",
                                     // As in the test environment: a busy machine must not get it killed.
                                     "--realtime=no", "--high-priority=no", "--no-cpu-limit", "-L",
                                     "module-native-protocol-unix socket=" + socket() + " auth-anonymous=1",
                                     "-L", "module-null-sink sink_name=" + kSink + " rate=22050 channels=1"});
        if (!server_.waitForStarted(5000))
            return "pulseaudio did not start: " + server_.errorString();
        if (!waitFor([] { return runCommand("pactl", {"info"}); }, 10000))
            return "pulseaudio does not answer";
        keepAlive_.start("pacat", {"--playback", "-d", kSink, "--raw", "--format=s16le", "--rate=22050",
                                   "--channels=1", "--latency-msec=20", "/dev/zero"});
        if (!keepAlive_.waitForStarted(5000))
            return "pacat did not start";
        return {};
    }

    void kill(int signal)
    {
        if (server_.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(server_.processId()), signal);
        if (signal == SIGSTOP || signal == SIGCONT)
            return;
        server_.waitForFinished(5000);
        keepAlive_.waitForFinished(5000);
    }

private:
    QString dir_;
    QProcess server_;
    QProcess keepAlive_;
};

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
QString heardWhole(const QString& cue, Recorder& rec, qsizetype from)
{
    const std::vector<double> r = rec.samples();
    const std::vector<double> x = cueSamples(cue);
    const Match m = locate(r, x, from - kRate / 10, qsizetype(r.size()));
    if (m.correlation <= 0.99)
        return QString("%1 not heard (best match %2)").arg(cue).arg(m.correlation);
    const Heard h = heard(r, x, m.lag);
    qInfo("%s", qPrintable(describe(cue, h, x.size())));
    if (h.begin() < 0 || h.begin() > std::max<qsizetype>(0, firstLoud(x)) + kStartSlack ||
        h.end() != qsizetype(x.size()))
        return describe(cue, h, x.size());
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

private:
    QTemporaryDir dir_;
};

void CueRestart::initTestCase()
{
    if (QStandardPaths::findExecutable("pulseaudio").isEmpty())
        QSKIP("pulseaudio is not installed");
    QVERIFY(dir_.isValid());
    QVERIFY(QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // This process, the player and the recorders all talk to the test's
    // own server; nothing may start another one while it is down.
    qputenv("PULSE_SERVER", ("unix:" + dir_.path() + "/native").toUtf8());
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
    Server server(dir_.path());
    QString error = server.start();
    QVERIFY2(error.isEmpty(), qPrintable(error));

    LoopWatch watch;
    rondelix::CuePlayer player;
    QSignalSpy started(&player, &rondelix::CuePlayer::started);
    QSignalSpy finished(&player, &rondelix::CuePlayer::finished);
    QTRY_VERIFY(player.isLoaded());
    {
        Recorder rec(kSink + ".monitor");
        QVERIFY2(rec.startedAndFlowing(), qPrintable("no recording: " + rec.errorText()));
        const qsizetype from = rec.sampleCount();
        player.play(midCue ? "Runde" : "Auswahl");
        QVERIFY(player.isPlaying());
        if (midCue) {
            // Well into the cue, with most of it still to come.
            QVERIFY2(waitFor(
                         [&] {
                             const qsizetype onset = rec.firstSound(kOnset, from);
                             return onset >= 0 && rec.sampleCount() - onset > kRate / 5;
                         },
                         5000),
                     "the cue was never heard");
        } else {
            QVERIFY2(waitFor([&] { return finished.size() == 1; }, 5000), "the cue did not end");
        }
        watch.aside([&] {
            server.kill(signal);
            return 0;
        });
    }
    // The cue sounding ends with its server.
    QVERIFY2(waitFor([&] { return !player.isPlaying(); }, 3000), "the cue outlived its server");
    QCOMPARE(finished.size(), started.size());

    // Without a server: silence, at once, and the game goes on.
    for (const char* cue : {"Fehler", "Setzen"}) {
        QElapsedTimer call;
        call.start();
        player.play(cue);
        QVERIFY2(call.elapsed() < 200,
                 qPrintable(QString("play(%1) took %2 ms").arg(cue).arg(call.elapsed())));
        QVERIFY2(waitFor([&] { return !player.isPlaying(); }, 3000), "a cue without a server kept playing");
    }

    // The server is back: the very next cue is heard, whole.
    error = watch.aside([&] { return server.start(); });
    QVERIFY2(error.isEmpty(), qPrintable(error));
    Recorder rec(kSink + ".monitor");
    QVERIFY2(rec.startedAndFlowing(), qPrintable("no recording: " + rec.errorText()));
    const qsizetype from = rec.sampleCount();
    const qsizetype before = started.size();
    player.play("Sieg");
    QVERIFY2(player.isPlaying(), "the first cue after the server came back did not start");
    QCOMPARE(started.size(), before + 1);
    QVERIFY2(waitFor([&] { return !player.isPlaying(); }, 5000), "the cue did not end");
    idle(300);
    QVERIFY2(watch.worstMs() < kLoopLimitMs,
             qPrintable(QString("the event loop stood still for %1 ms").arg(watch.worstMs())));
    rec.stop();
    error = heardWhole("Sieg", rec, from);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

// A server that stops answering (SIGSTOP) holds up neither a cue, nor the
// window, nor the player's end; once it goes on, so do the cues.
void CueRestart::serverStopsAnswering()
{
    Server server(dir_.path());
    QString error = server.start();
    QVERIFY2(error.isEmpty(), qPrintable(error));

    LoopWatch watch;
    auto player = std::make_unique<rondelix::CuePlayer>();
    auto other = std::make_unique<rondelix::CuePlayer>();
    QTRY_VERIFY(player->isLoaded() && other->isLoaded());
    {
        Recorder rec(kSink + ".monitor");
        QVERIFY2(rec.startedAndFlowing(), qPrintable("no recording: " + rec.errorText()));
        const qsizetype from = rec.sampleCount();
        player->play("Runde");
        QVERIFY2(waitFor([&] { return rec.firstSound(kOnset, from) >= 0; }, 5000), "the cue was never heard");
        watch.aside([&] {
            server.kill(SIGSTOP);
            return 0;
        });
    }
    for (const char* cue : {"Sieg", "Auswahl", "Spiel"}) {
        QElapsedTimer call;
        call.start();
        player->play(cue);
        QVERIFY2(call.elapsed() < 200,
                 qPrintable(QString("play(%1) took %2 ms").arg(cue).arg(call.elapsed())));
        idle(300);
    }
    QElapsedTimer gone;
    gone.start();
    other->play("Fehler");
    other.reset();
    QVERIFY2(gone.elapsed() < 500, qPrintable(QString("closing a player took %1 ms").arg(gone.elapsed())));
    QVERIFY2(watch.worstMs() < kLoopLimitMs,
             qPrintable(QString("the event loop stood still for %1 ms").arg(watch.worstMs())));

    server.kill(SIGCONT);
    QVERIFY2(waitFor([&] { return !player->isPlaying(); }, 8000),
             "the cue did not end after the server went on");
    Recorder rec(kSink + ".monitor");
    QVERIFY2(rec.startedAndFlowing(), qPrintable("no recording: " + rec.errorText()));
    const qsizetype from = rec.sampleCount();
    player->play("Setzen");
    QVERIFY(player->isPlaying());
    QVERIFY2(waitFor([&] { return !player->isPlaying(); }, 5000), "the cue did not end");
    idle(300);
    rec.stop();
    error = heardWhole("Setzen", rec, from);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

QTEST_MAIN(CueRestart)
#include "tst_cuerestart.moc"
