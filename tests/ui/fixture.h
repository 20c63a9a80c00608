// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the main window's tests share: a random source that deals the
// puzzles a test asks for, a private working folder for the highscore file,
// and small ways to reach the window's controls.
#pragma once

#include "engine.h"
#include "image.h"
#include "mainwindow.h"
#include "records.h"
#include "scripted_random.h"
#include "workdir.h"

#include <QAction>
#include <QLabel>
#include <QTest>

namespace rdxtest {

using Layout = ScriptedRandom::Layout;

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

}  // namespace rdxtest
