// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The boxes at a game's end as a player meets them on a desktop: answered
// with real keys, each checked to be gone before the next. `key(box, keys)`
// is the suite's way of typing into a window of its compositor.
#pragma once

#include "mainwindow.h"
#include "xwindow.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <QDialog>

#include <functional>
#include <initializer_list>

namespace rdxtest {

// Runs `check` on the modal window that `find` returns, once it has come
// (looked for every 50 ms; `probe` stops when it has been checked), and
// closes it where the check could not: a box left open fails the test
// instead of hanging it.
template <typename Find>
void WhenModal(QObject* context, QTimer& probe, Find find, std::function<void(QPointer<QWidget>)> check)
{
    probe.setInterval(50);
    QObject::connect(&probe, &QTimer::timeout, context, [&probe, find, check] {
        const QPointer<QWidget> box = find();
        if (!box)
            return;
        probe.stop();
        check(box);
        if (box && box->isVisible())
            static_cast<QDialog*>(box.data())->done(QDialog::Rejected);
    });
    probe.start();
}

// Return answers `box`: false while it is still there.
template <typename Key>
bool AnswerWithReturn(const QPointer<QWidget>& box, Key&& key)
{
    return key(box, "Return") && xwindow::WaitFor([&] { return !box || !box->isVisible(); });
}

// `name` typed into the name entry and the entry closed with Return: what
// went wrong, if anything.
template <typename Key>
QStringList EnterName(const QPointer<QWidget>& box, const QString& name, Key&& key)
{
    QStringList failures;
    xwindow::Run(QStringLiteral("xdotool"), {"type", "--delay", "40", name});
    if (!xwindow::WaitFor([&] {
            auto* edit = box ? box->findChild<QLineEdit*>() : nullptr;
            return edit && edit->text() == name;
        }))
        failures << QStringLiteral("the name was not typed into the name entry");
    if (!AnswerWithReturn(box, key))
        failures << QStringLiteral("Return did not close the name entry");
    return failures;
}

// The last life of the game in progress is lost with `points`: the end of
// the game begins, from the event loop as after a move.
inline void LoseTheLastLife(rondelix::TForm1* form, int points)
{
    rondelix::GameState& state = form->engine().state();
    state.leben = 1;
    state.punkte = points;
    QMetaObject::invokeMethod(
        form, [form] { form->engine().Verloren(); }, Qt::QueuedConnection);
}

// Waits until every box of the game's end has come and been answered (each
// `probe` stops once its box has been checked) and no modal window is left.
inline bool GameEndAnswered(std::initializer_list<const QTimer*> probes)
{
    return xwindow::WaitFor(
        [&] {
            for (const QTimer* probe : probes)
                if (probe->isActive())
                    return false;
            return !QApplication::activeModalWidget();
        },
        60000);
}

// A game's end played to the highscore file as a player meets it: the last
// life of the game in progress is lost with 5000 points, "Information" is
// answered with Return, `checkEntry` looks at the name entry before `name`
// is typed into it, and the confirmation is answered with Return. Then
// `highscoreFile` must hold the name. `whenModal(probe, title, check)` is
// the suite's WhenModal() for a box of that title. What went wrong, if
// anything.
template <typename WhenModalByTitle, typename Key>
QStringList PlayTheGameEnd(rondelix::TForm1* form, const QString& name, const QString& highscoreFile,
                           WhenModalByTitle&& whenModal, Key&& key,
                           const std::function<void(const QPointer<QWidget>&, QStringList&)>& checkEntry)
{
    QStringList failures;
    QTimer over;
    whenModal(over, QStringLiteral("Information"), [&](QPointer<QWidget> box) {
        if (!AnswerWithReturn(box, key))
            failures << QStringLiteral("Return did not close the end of the game");
    });
    QTimer entry;
    whenModal(entry, QStringLiteral("Highscoreeintrag"), [&](QPointer<QWidget> box) {
        checkEntry(box, failures);
        failures << EnterName(box, name, key);
    });
    QTimer confirm;
    whenModal(confirm, QString::fromUtf8("Bestätigung"), [&](QPointer<QWidget> box) {
        if (!AnswerWithReturn(box, key))
            failures << QStringLiteral("Return did not confirm the name");
    });
    LoseTheLastLife(form, 5000);
    if (!GameEndAnswered({&over, &entry, &confirm}))
        failures << QStringLiteral(
            "the end of the game, the name entry or its confirmation did not come up, or did not go");
    QFile file(highscoreFile);
    if (!file.open(QIODevice::ReadOnly))
        failures << QStringLiteral("no highscore file %1").arg(highscoreFile);
    else if (!file.readAll().contains(name.toLatin1()))
        failures << QStringLiteral("the name is not in the highscore file");
    return failures;
}

}  // namespace rdxtest
