// What this process spends while it should be idle: CPU time and how often
// any of its threads woke up (a polling timer or a busy audio stream shows
// as a steady stream of context switches even when it costs little CPU).
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>

#include <unistd.h>

namespace cuetest {

struct Usage {
    double cpuSeconds = 0;
    long wakeups = 0;
};

inline Usage usageNow()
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

} // namespace cuetest
