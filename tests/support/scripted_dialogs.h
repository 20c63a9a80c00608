// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The boxes of the highscore operations, answered from a script.
#pragma once

#include "highscore_dialogs.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rdxtest {

// Answers the boxes from a script and logs every box shown, in order:
//   "input:<caption>|<prompt>|<default>", "confirm:<text>", "error:<message>".
// A script that runs dry answers "&Ja" (so the name loop ends) and logs
// "script ran dry", which no expected log contains.
class ScriptedDialogs : public rondelix::HighscoreDialogs {
public:
    ScriptedDialogs() = default;
    ScriptedDialogs(QStringList names, std::vector<bool> answers)
    {
        for (const QString& n : names)
            names_.push_back(n.toStdString());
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

    void ErrorBox(std::string_view message) override
    {
        log << QStringLiteral("error:") + Q(message);
        if (onError)
            onError();
    }

    QStringList errors() const
    {
        QStringList out;
        for (const QString& l : log) {
            if (l.startsWith(QLatin1String("error:")))
                out << l.mid(6);
        }
        return out;
    }

    // The boxes asked for that the script did not expect to be asked:
    // every input box and question, for a caller that allows none.
    int asked() const
    {
        int n = 0;
        for (const QString& l : log)
            n += l.startsWith(QLatin1String("input:")) || l.startsWith(QLatin1String("confirm:"));
        return n;
    }

    QStringList log;
    // Runs as each error box opens.
    std::function<void()> onError;

private:
    static QString Q(std::string_view s)
    {
        return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    }
    std::deque<std::string> names_;
    std::deque<bool> answers_;
};

}  // namespace rdxtest
