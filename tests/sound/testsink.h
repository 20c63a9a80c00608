// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The sound suites' one set-up: a PulseAudio server of the suite's own, so
// that no other suite's streams mix in or wake it, with one null sink at
// the cues' own rate, kept running by a silent stream so that its monitor
// delivers in real time and a recording of it has a time axis. Its socket
// stays the same across restarts (a suite may kill, stop and start it
// again), and every client of this process (the player, pactl, parec,
// pacat) is pointed at it. The sink is looked for in the server's list of
// sinks through libpulse, as a player would see it.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <pulse/pulseaudio.h>

#include <functional>

#include <signal.h>

namespace rdxtest::cue {

inline bool RunCommand(const QString& program, const QStringList& args, QByteArray* out = nullptr)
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
inline int OurStreams()
{
    QByteArray out;
    if (!RunCommand("pactl", {"list", "sink-inputs"}, &out))
        return -1;
    const QByteArray pid =
        "application.process.id = \"" + QByteArray::number(QCoreApplication::applicationPid()) + "\"";
    int n = 0;
    for (const QByteArray& block : out.split('#'))
        n += block.contains(pid);
    return n;
}

inline bool WaitFor(const std::function<bool()>& done, int timeoutMs)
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

// The names of the sinks of the server this process is pointed at, from
// libpulse; empty when no server answers within two seconds.
inline QStringList ServerSinks()
{
    struct Query {
        pa_mainloop* loop = pa_mainloop_new();
        pa_context* context = nullptr;
        QStringList sinks;
        bool done = false;
    } q;
    q.context = pa_context_new(pa_mainloop_get_api(q.loop), "rondelix-test");
    if (q.context && pa_context_connect(q.context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        QElapsedTimer t;
        t.start();
        pa_operation* list = nullptr;
        while (!q.done && t.elapsed() < 2000) {
            const pa_context_state_t state = pa_context_get_state(q.context);
            if (!PA_CONTEXT_IS_GOOD(state))
                break;
            if (state == PA_CONTEXT_READY && !list)
                list = pa_context_get_sink_info_list(
                    q.context,
                    [](pa_context*, const pa_sink_info* info, int eol, void* userdata) {
                        auto* query = static_cast<Query*>(userdata);
                        if (eol)
                            query->done = true;
                        else if (info)
                            query->sinks << QString::fromUtf8(info->name);
                    },
                    &q);
            pa_mainloop_iterate(q.loop, 0, nullptr);
            if (!q.done)
                QTest::qSleep(2);
        }
        if (list) {
            pa_operation_cancel(list);
            pa_operation_unref(list);
        }
        pa_context_disconnect(q.context);
    }
    if (q.context)
        pa_context_unref(q.context);
    pa_mainloop_free(q.loop);
    return q.done ? q.sinks : QStringList();
}

class TestServer {
public:
    ~TestServer() { kill(SIGKILL); }

    static QString sink() { return QStringLiteral("rondelix_cues"); }
    static QString monitor() { return sink() + ".monitor"; }
    QString socket() const { return dir_.path() + "/native"; }

    // Empty when all is well, else what went wrong.
    QString start()
    {
        if (!dir_.isValid() ||
            !QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return "no private folder for the sound server";
        qputenv("PULSE_SERVER", ("unix:" + socket()).toUtf8());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", dir_.path());
        env.insert("XDG_RUNTIME_DIR", dir_.path());
        // Off the desktop's session bus (also the one the X display would
        // lead it to), where another server may already hold the name.
        env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/rondelix-no-bus");
        env.remove("DISPLAY");
        server_.setProcessEnvironment(env);
        server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server_.setStandardOutputFile(QProcess::nullDevice());
        server_.start("pulseaudio",
                      {"--daemonize=no", "-n", "--exit-idle-time=-1", "--use-pid-file=no",
                       "--disable-shm=yes", "--log-level=error", "--log-target=stderr",
                       // A busy machine must not get it killed.
                       "--realtime=no", "--high-priority=no", "--no-cpu-limit", "-L",
                       "module-native-protocol-unix socket=" + socket() + " auth-anonymous=1", "-L",
                       "module-null-sink sink_name=" + sink() + " rate=22050 channels=1"});
        if (!server_.waitForStarted(5000))
            return "pulseaudio did not start: " + server_.errorString();
        if (!WaitFor([] { return ServerSinks().contains(sink()); }, 10000))
            return "the sound server does not show its null sink";
        keepAlive_.start("pacat", {"--playback", "-d", sink(), "--raw", "--format=s16le", "--rate=22050",
                                   "--channels=1", "--latency-msec=20", "/dev/zero"});
        if (!keepAlive_.waitForStarted(5000))
            return "pacat did not start";
        return {};
    }

    // Another null sink, with no stream to keep it fast: it runs at the
    // latency its clients ask for. Empty when all is well.
    QString addSink(const QString& name)
    {
        if (!RunCommand("pactl",
                        {"load-module", "module-null-sink", "sink_name=" + name, "rate=22050", "channels=1"}))
            return "cannot add the null sink " + name;
        if (!WaitFor([&] { return ServerSinks().contains(name); }, 5000))
            return "the sound server does not show the null sink " + name;
        return {};
    }

    // SIGSTOP and SIGCONT freeze and thaw it; anything else ends it.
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
    QTemporaryDir dir_;
    QProcess server_;
    QProcess keepAlive_;
};

}  // namespace rdxtest::cue
