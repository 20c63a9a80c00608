// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Shared fixtures of the highscore tests (the dialogs, the records and the
// working folder come from tests/support).
#pragma once

#include "highscore.h"
#include "records.h"
#include "scripted_dialogs.h"
#include "workdir.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTest>

#include <ctime>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rdxtest {

using rdxtest::CwdGuard;
using rdxtest::Record;
using rdxtest::ScriptedDialogs;

inline QByteArray Records(const std::vector<std::pair<QByteArray, qint32>>& entries)
{
    QByteArray out;
    for (const auto& [name, score] : entries)
        out += Record(name, score);
    return out;
}

inline rondelix::HighscoreTable Table(const std::vector<std::pair<std::string, qint32>>& entries)
{
    rondelix::HighscoreTable t;
    int rank = 1;
    for (const auto& [name, score] : entries)
        t[rank++] = {name, score};
    return t;
}

inline QString Describe(const rondelix::HighscoreTable& t)
{
    QStringList parts;
    for (int rank = 1; rank <= rondelix::HighscoreTable::size(); ++rank) {
        parts << QStringLiteral("%1:%2=%3")
                     .arg(rank)
                     .arg(QString::fromLatin1(QByteArray::fromStdString(t[rank].name).toHex()))
                     .arg(t[rank].score);
    }
    return parts.join(QLatin1Char(' '));
}

inline QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

inline bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Files in `dir` other than `keep`: a write must leave nothing behind.
inline QStringList Strays(const QString& dir, const QString& keep = QStringLiteral("Highscore.rdx"))
{
    QStringList out;
    const QDir d(dir);
    for (const QString& n :
         d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (n != keep)
            out << n;
    }
    return out;
}

inline std::string Std(const QString& s) { return s.toStdString(); }

// The front of the mark that a copy of the game in this boot and PID
// namespace gives its temporary files and lock file ("<boot>_<namespace>_"),
// and the same for another machine and for another namespace; the PID
// follows. Empty where the system does not tell.
struct Marks {
    QString here;
    QString otherBoot;
    QString otherNamespace;
};

inline Marks MarkPrefixes()
{
    const QString boot =
        QString::fromLatin1(ReadAll("/proc/sys/kernel/random/boot_id")).remove('-').trimmed();
    struct stat ns {};
    if (boot.isEmpty() || ::stat("/proc/self/ns/pid", &ns) != 0)
        return {};
    const QString nsId = QString::number(ns.st_dev) + "x" + QString::number(ns.st_ino);
    return {boot + "_" + nsId + "_", "0123456789abcdef0123456789abcdef_" + nsId + "_",
            boot + "_" + QString::number(ns.st_dev) + "x1_"};
}

// Sets a file's times back by `seconds`.
inline bool Age(const QString& path, int seconds)
{
    const timespec then[2] = {{::time(nullptr) - seconds, 0}, {::time(nullptr) - seconds, 0}};
    return ::utimensat(AT_FDCWD, path.toLocal8Bit().constData(), then, 0) == 0;
}

}  // namespace rdxtest

Q_DECLARE_METATYPE(rondelix::HighscoreTable)
