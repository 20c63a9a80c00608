// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Records what reaches the test sound server's sink, from its monitor,
// with parec: raw 16-bit mono at the cues' own rate, so that no resampling
// stands between the cue and the recording.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QtEndian>

#include <cstdlib>
#include <vector>

namespace cuetest {

class Recorder {
public:
    explicit Recorder(const QString& source)
    {
        QObject::connect(&proc_, &QProcess::readyReadStandardOutput,
                         [this] { data_ += proc_.readAllStandardOutput(); });
        proc_.start("parec", {"-d", source, "--raw", "--format=s16le", "--rate=22050",
                              "--channels=1", "--latency-msec=10"});
    }
    ~Recorder() { stop(); }

    bool started() { return proc_.waitForStarted(5000); }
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
    QProcess proc_;
    QByteArray data_;
};

} // namespace cuetest
