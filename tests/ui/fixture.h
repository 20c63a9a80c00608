// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the main window's tests share: a random source that deals the
// puzzles a test asks for, a private working folder for the highscore file,
// small ways to reach the window's controls, and the window made for one
// test with its greeting answered (Game).
#pragma once

#include "modal.h"

#include "engine.h"
#include "image.h"
#include "mainwindow.h"
#include "records.h"
#include "scripted_random.h"
#include "workdir.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <memory>

namespace rdxtest {

using Layout = ScriptedRandom::Layout;

// Deals the suites share.
inline constexpr Layout kIdentity{1, 2, 3, 4, 5, 6, 7, 8};
// The outer ring turned by one: no symbol matched, symbol 1 at outer 8.
inline constexpr Layout kShifted{2, 3, 4, 5, 6, 7, 8, 1};
// The outer ring with symbols 1 and 2 swapped: one move wins.
inline constexpr Layout kOneMoveLeft{2, 1, 3, 4, 5, 6, 7, 8};

inline rondelix::TImage* Image(QWidget* window, const QString& name)
{
    return window->findChild<rondelix::TImage*>(name);
}

inline QLabel* Label(QWidget* window, const QString& name) { return window->findChild<QLabel*>(name); }

inline QAction* Item(QWidget* window, const QString& name) { return window->findChild<QAction*>(name); }

inline QString FieldName(int ring, int position) { return QStringLiteral("f%1%2").arg(ring).arg(position); }

// Clicks a field with the mouse, as the player does.
inline void ClickField(QWidget* window, int ring, int position)
{
    rondelix::TImage* field = Image(window, FieldName(ring, position));
    QVERIFY(field);
    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(25, 25));
}

// The marks of every checkable menu item, by name.
inline QMap<QString, bool> Marks(QWidget* window)
{
    QMap<QString, bool> marks;
    for (QAction* a : window->findChildren<QAction*>()) {
        if (a->isCheckable())
            marks.insert(a->objectName(), a->isChecked());
    }
    return marks;
}

// A window made for one test, with its own working folder, its deals and
// the cues it asked for.
struct Game {
    WorkingFolder folder;
    ScriptedRandom random;
    std::unique_ptr<rondelix::TForm1> form;
    QStringList cues;

    void create()
    {
        form = std::make_unique<rondelix::TForm1>(&random);
        QObject::connect(form.get(), &rondelix::TForm1::cueRequested, form.get(),
                         [this](const QString& cue) { cues << cue; });
    }
    // Shows the window and closes the greeting with its OK button.
    void start()
    {
        if (!form)
            create();
        ModalAnswerer greeting;
        greeting.click(QStringLiteral("SpeedButton1"));
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QTRY_COMPARE(greeting.seen().size(), 1);
        QCOMPARE(greeting.seen().first().className, QStringLiteral("rondelix::TForm2"));
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }
    // "&Neu" with a deal of the test's choice and no game in progress.
    void newGame(const Layout& inner, const Layout& outer)
    {
        random.deal(inner, outer);
        Item(form.get(), QStringLiteral("Neu1"))->trigger();
    }
    QString text(const char* label) const { return Label(form.get(), QString::fromLatin1(label))->text(); }
    int shown(int ring, int position) const { return form->shownSymbol({ring, position}); }
    rondelix::TImage* image(const QString& name) const { return Image(form.get(), name); }
    void click(int ring, int position) const { ClickField(form.get(), ring, position); }
};

}  // namespace rdxtest
