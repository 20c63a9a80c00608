// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Records what reaches the test sound server's sink, from its monitor,
// with parec: raw 16-bit mono at the cues' own rate, so that no resampling
// stands between the cue and the recording. Each delivery is stamped with
// the time it arrived, which puts the recording on the clock.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <vector>

namespace rdxtest::cue {

class Recorder {
public:
    // At a latency of 10 ms unless asked otherwise; the sink the source
    // monitors runs at least this fast then.
    explicit Recorder(const QString& source, int latencyMs = 10)
    {
        QObject::connect(&proc_, &QProcess::readyReadStandardOutput, [this] {
            data_ += proc_.readAllStandardOutput();
            arrivals_.push_back({nowNs(), sampleCount()});
        });
        proc_.start("parec", {"-d", source, "--raw", "--format=s16le", "--rate=22050", "--channels=1",
                              "--latency-msec=" + QString::number(latencyMs)});
    }
    ~Recorder() { stop(); }

    bool started() { return proc_.waitForStarted(5000); }

    // Started, and data flowing: the recording has begun.
    bool startedAndFlowing()
    {
        if (!started())
            return false;
        return holds(22050 / 5, 5000);
    }

    // The recording holds more than `samples`, waiting up to timeoutMs.
    bool holds(qsizetype samples, int timeoutMs)
    {
        for (int waited = 0; sampleCount() <= samples; waited += 5) {
            if (waited > timeoutMs)
                return false;
            QTest::qWait(5);
        }
        return true;
    }

    // The steady clock, in nanoseconds: what arrivals are stamped with.
    static qint64 nowNs()
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    // When sample i was made by the sink, on nowNs()'s clock. Each delivery
    // arrives some time after its last sample was made, so the earliest
    // arrival relative to its place in the recording is the closest bound.
    // Only the deliveries of the quarter second after i count: a sink that
    // rewinds to take a new stream in at once makes part of its output
    // again, and the monitor hands it over twice, so the recording runs
    // ahead of the clock a little at each new stream. -1 without data.
    qint64 timeOfSampleNs(qsizetype i) const
    {
        qint64 offset = std::numeric_limits<qint64>::max();
        for (const Arrival& a : arrivals_)
            if (a.samples > i && a.samples <= i + 22050 / 4)
                offset = std::min(offset, a.ns - a.samples * 1'000'000'000 / 22050);
        if (offset == std::numeric_limits<qint64>::max())
            return -1;
        return offset + i * 1'000'000'000 / 22050;
    }

    QString errorText() { return proc_.errorString() + " " + proc_.readAllStandardError(); }

    void stop()
    {
        if (proc_.state() == QProcess::NotRunning)
            return;
        proc_.terminate();
        proc_.waitForFinished(3000);
        data_ += proc_.readAllStandardOutput();
    }

    qsizetype sampleCount() const { return data_.size() / 2; }

    std::vector<double> samples() const
    {
        std::vector<double> s(static_cast<std::size_t>(sampleCount()));
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = qFromLittleEndian<qint16>(data_.constData() + 2 * i) / 32768.0;
        return s;
    }

    // Index of the first sample from `from` on louder than the threshold, or -1.
    qsizetype firstSound(double threshold, qsizetype from = 0) const
    {
        for (qsizetype i = from; i < sampleCount(); ++i)
            if (std::abs(qFromLittleEndian<qint16>(data_.constData() + 2 * i)) / 32768.0 > threshold)
                return i;
        return -1;
    }

private:
    struct Arrival {
        qint64 ns;
        qsizetype samples;  // in the recording once it had arrived
    };
    QProcess proc_;
    QByteArray data_;
    std::vector<Arrival> arrivals_;
};

}  // namespace rdxtest::cue
