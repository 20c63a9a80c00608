// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Shared fixtures of the highscore tests: scripted dialogs, files built
// byte by byte, and a guard for the working directory.
#pragma once

#include "highscore.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QtTest>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hstest {

// Answers the boxes from a script and logs every box shown, in order:
//   "input:<caption>|<prompt>|<default>", "confirm:<text>", "error:<message>".
// A script that runs dry answers "&Ja" (so the name loop ends) and logs
// "script ran dry", which no expected log contains.
class ScriptedDialogs final : public rondelix::HighscoreDialogs {
public:
    ScriptedDialogs() = default;
    ScriptedDialogs(QStringList names, std::vector<bool> answers)
    {
        for (const QString& n : names) names_.push_back(n.toStdString());
        answers_.assign(answers.begin(), answers.end());
    }

    std::string InputBox(std::string_view caption, std::string_view prompt,
                         std::string_view defaultText) override
    {
        log << QStringLiteral("input:%1|%2|%3").arg(Q(caption), Q(prompt), Q(defaultText));
        if (names_.empty()) {
            log << QStringLiteral("script ran dry");
            return std::string(defaultText);
        }
        std::string n = names_.front();
        names_.pop_front();
        return n;
    }

    bool Confirm(std::string_view text) override
    {
        log << QStringLiteral("confirm:") + Q(text);
        if (answers_.empty()) {
            log << QStringLiteral("script ran dry");
            return true;
        }
        const bool a = answers_.front();
        answers_.pop_front();
        return a;
    }

    void ErrorBox(std::string_view message) override { log << QStringLiteral("error:") + Q(message); }

    QStringList errors() const
    {
        QStringList out;
        for (const QString& l : log) {
            if (l.startsWith(QLatin1String("error:"))) out << l.mid(6);
        }
        return out;
    }

    QStringList log;

private:
    static QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
    std::deque<std::string> names_;
    std::deque<bool> answers_;
};

// A record as the file format lays it out, built here independently of the
// code under test: length byte, name, `fill` up to 256 bytes, score LE.
inline QByteArray Record(const QByteArray& name, qint32 score, char fill = '\0')
{
    QByteArray r;
    r.append(static_cast<char>(name.size()));
    r.append(name);
    r.append(255 - name.size(), fill);
    const auto u = static_cast<quint32>(score);
    for (int k = 0; k < 4; ++k) r.append(static_cast<char>((u >> (8 * k)) & 0xFF));
    return r;
}

inline QByteArray Records(const std::vector<std::pair<QByteArray, qint32>>& entries)
{
    QByteArray out;
    for (const auto& [name, score] : entries) out += Record(name, score);
    return out;
}

inline rondelix::HighscoreTable Table(const std::vector<std::pair<std::string, qint32>>& entries)
{
    rondelix::HighscoreTable t;
    int rank = 1;
    for (const auto& [name, score] : entries) t[rank++] = {name, score};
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
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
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
    for (const QString& n : d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (n != keep) out << n;
    }
    return out;
}

// Restores the working directory, also when a test fails part-way.
class CwdGuard {
public:
    CwdGuard() : fd_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    CwdGuard(const CwdGuard&) = delete;
    CwdGuard& operator=(const CwdGuard&) = delete;
    ~CwdGuard()
    {
        if (fd_ >= 0) {
            [[maybe_unused]] const int rc = ::fchdir(fd_);
            ::close(fd_);
        }
    }
    bool ok() const { return fd_ >= 0; }

private:
    int fd_;
};

inline std::string Std(const QString& s) { return s.toStdString(); }

}  // namespace hstest

Q_DECLARE_METATYPE(rondelix::HighscoreTable)
