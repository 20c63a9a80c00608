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

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <deque>
#include <random>

namespace rdxtest {

using Layout = std::array<int, 8>;  // symbol at positions 1..8

// Deals what it is told: each queued layout becomes one ring of a deal,
// inner ring first. Once the queue is empty it deals from a fixed seed, so a
// test never depends on the clock.
class ScriptedRandom final : public rondelix::RandomSource {
public:
    // A deal: the inner ring, then the outer ring.
    void deal(const Layout& inner, const Layout& outer)
    {
        ring(inner);
        ring(outer);
    }
    int Next() override
    {
        if (values_.empty())
            return fallback_(generator_);
        int v = values_.front();
        values_.pop_front();
        return v;
    }
    std::size_t pending() const { return values_.size(); }

private:
    void ring(const Layout& layout)
    {
        // The deal places symbols 1..8 in turn on the position drawn.
        for (int symbol = 1; symbol <= 8; ++symbol) {
            for (int p = 1; p <= 8; ++p) {
                if (layout[static_cast<std::size_t>(p - 1)] == symbol)
                    values_.push_back(p - 1);
            }
        }
    }
    std::deque<int> values_;
    std::mt19937 generator_{20260101u};
    std::uniform_int_distribution<int> fallback_{0, 7};
};

// A working folder of the test's own, so that each window finds (or
// creates) its own "Highscore.rdx".
class WorkingFolder {
public:
    WorkingFolder() : previous_(QDir::currentPath()) { QDir::setCurrent(dir_.path()); }
    ~WorkingFolder() { QDir::setCurrent(previous_); }
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    QString previous_;
};

inline rondelix::TImage* Image(QWidget* window, const QString& name)
{
    return window->findChild<rondelix::TImage*>(name);
}

inline QLabel* Label(QWidget* window, const QString& name)
{
    return window->findChild<QLabel*>(name);
}

inline QAction* Item(QWidget* window, const QString& name)
{
    return window->findChild<QAction*>(name);
}

inline QString FieldName(int ring, int position)
{
    return QStringLiteral("f%1%2").arg(ring).arg(position);
}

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
