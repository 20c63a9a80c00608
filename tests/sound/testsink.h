// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A null sink of the test's own on the test environment's PulseAudio
// (scripts/with-test-env), so that no other test's sound mixes in; it is
// kept running by a silent stream, so that its monitor delivers in real
// time and a recording of it has a time axis.
#pragma once

#include "catalogue.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QProcess>
#include <QTest>

#include <functional>

namespace cuetest {

inline bool runCommand(const QString& program, const QStringList& args, QByteArray* out = nullptr)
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
inline int ourStreams()
{
    QByteArray out;
    if (!runCommand("pactl", {"list", "sink-inputs"}, &out))
        return -1;
    const QByteArray pid =
        "application.process.id = \"" + QByteArray::number(QCoreApplication::applicationPid()) + "\"";
    int n = 0;
    for (const QByteArray& block : out.split('#'))
        n += block.contains(pid);
    return n;
}

inline bool waitFor(const std::function<bool()>& done, int timeoutMs)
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

class TestSink {
public:
    ~TestSink() { close(); }

    // Empty when all is well, else what went wrong.
    QString open()
    {
        name_ = QString("rondelix_cues_%1").arg(QCoreApplication::applicationPid());
        if (!runCommand("pactl",
                        {"load-module", "module-null-sink", "sink_name=" + name_, "rate=22050", "channels=1"},
                        &module_))
            return "cannot add a null sink to the test sound server";
        module_ = module_.trimmed();
        if (!waitFor(
                [&] {
                    for (const QAudioDevice& d : QMediaDevices::audioOutputs())
                        if (d.id() == name_.toUtf8())
                            device_ = d;
                    return !device_.isNull();
                },
                5000))
            return "the new sink did not show among the audio outputs";
        keepAlive_.start("pacat", {"--playback", "-d", name_, "--raw", "--format=s16le", "--rate=22050",
                                   "--channels=1", "--latency-msec=20", "/dev/zero"});
        if (!keepAlive_.waitForStarted(5000))
            return "pacat did not start";
        return {};
    }

    void close()
    {
        if (keepAlive_.state() != QProcess::NotRunning) {
            keepAlive_.terminate();
            keepAlive_.waitForFinished(3000);
        }
        if (!module_.isEmpty())
            runCommand("pactl", {"unload-module", QString::fromLatin1(module_)});
        module_.clear();
    }

    const QString& name() const { return name_; }
    QString monitor() const { return name_ + ".monitor"; }
    const QAudioDevice& device() const { return device_; }

private:
    QString name_;
    QByteArray module_;
    QAudioDevice device_;
    QProcess keepAlive_;
};

}  // namespace cuetest
