// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader says after an action on the board: one message that
// tells what happened and what changed, in the game's own words.
//
//   Announcer announcer(window);
//   const BoardView before = BoardView::of(state);
//   ... the engine handles the click ...
//   announcer.announce(Announcement(before, BoardView::of(state), status, dealt));
//
// Screen readers of this Qt read neither label changes nor name changes of
// the focused object, but they do read a notification that appears: the
// announcer is an invisible notification shown again for each message.
// Only the last of several messages in one key press is spoken, so every
// action gives exactly one.
#pragma once

#include "engine.h"

#include <QString>
#include <QWidget>

namespace rondelix {

// The part of the game state a listener follows.
struct BoardView {
    bool playing = false;
    int stage = 0;
    Array1<bool, kSymbols> done;
    std::int32_t zuege = 0;
    std::int32_t punkte = 0;
    std::int32_t leben = 0;
    bool selected = false;
    FieldId held;
    int heldSymbol = 0;

    static BoardView of(const GameState& state);
};

// The message for one action: `status` (the status line's text after it,
// empty when the action wrote none), then what changed from `before` to
// `after`. `dealt` says that a new puzzle was dealt during the action.
// Empty when nothing is to be said.
QString Announcement(const BoardView& before, const BoardView& after, const QString& status, bool dealt);

class Announcer : public QWidget {
    Q_OBJECT
public:
    explicit Announcer(QWidget* parent);

    // Speaks `message` (nothing when it is empty), also the same as before.
    void announce(const QString& message);
    // The last message announced.
    const QString& last() const { return last_; }

signals:
    void announced(const QString& message);

private:
    QString last_;
};

}  // namespace rondelix
