// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What this process spends while it should be idle: CPU time and how often
// any of its threads woke up (a polling timer or a busy audio stream shows
// as a steady stream of context switches even when it costs little CPU).
#pragma once

#include <QByteArray>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QList>
#include <QString>
#include <QTimer>

#include <unistd.h>

namespace rdxtest::cue {

struct Usage {
    double cpuSeconds = 0;
    long wakeups = 0;
};

inline Usage UsageNow()
{
    Usage u;
    QFile stat("/proc/self/stat");
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray line = stat.readAll();
        // Fields after the command name, which is in parentheses.
        const QList<QByteArray> f = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (f.size() > 12)
            u.cpuSeconds = double(f[11].toLong() + f[12].toLong()) / double(sysconf(_SC_CLK_TCK));
    }
    const QStringList tasks = QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& t : tasks) {
        QFile status("/proc/self/task/" + t + "/status");
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& l : status.readAll().split('\n'))
            if (l.startsWith("voluntary_ctxt_switches") || l.startsWith("nonvoluntary_ctxt_switches"))
                u.wakeups += l.mid(l.indexOf(':') + 1).trimmed().toLong();
    }
    return u;
}

// Runs the event loop for the given time without polling: one timer.
inline void Idle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// What the process spent while it sat in the event loop for `ms`.
inline Usage IdleUsage(int ms)
{
    const Usage before = UsageNow();
    Idle(ms);
    const Usage after = UsageNow();
    return {after.cpuSeconds - before.cpuSeconds, after.wakeups - before.wakeups};
}

// The sound suites' idle check: what the process spends sitting in the
// event loop for `ms`, logged; empty when within the limits, else what
// went over.
inline QString IdleCheck(const char* situation, int ms, double cpuLimit, long wakeupLimit)
{
    const Usage spent = IdleUsage(ms);
    qInfo("idle %.1f s %s: %.3f s CPU, %ld context switches", ms / 1000.0, situation, spent.cpuSeconds,
          spent.wakeups);
    if (spent.cpuSeconds > cpuLimit)
        return QString("%1 s CPU while idle %2").arg(spent.cpuSeconds).arg(situation);
    if (spent.wakeups > wakeupLimit)
        return QString("%1 wake-ups while idle %2").arg(spent.wakeups).arg(situation);
    return {};
}

}  // namespace rdxtest::cue
