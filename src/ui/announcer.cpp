// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "announcer.h"

#include "accessibleroles.h"
#include "spokennames.h"

#include <QAccessible>
#include <QStringList>

namespace rondelix {
namespace {

// Turns what changed in the game into one German message and has it read out. BoardView::of copies
// the state before and after an action, Announcement compares the two copies and joins a sentence
// for each change, and Announcer::announce makes the result its accessible name and shows itself.
// An empty message passes through as nothing to say.
int SymbolAt(const GameState& s, FieldId field)
{
    if (!field.valid())
        return 0;
    return field.ring == 1 ? s.ring1[field.position] : s.ring2[field.position];
}

// A status text as a sentence of the message: it keeps its own "." or "!".
QString Sentence(const QString& text)
{
    if (text.endsWith(QLatin1Char('.')) || text.endsWith(QLatin1Char('!')))
        return text;
    return text + QLatin1Char('.');
}

QString Counter(const char* caption, std::int32_t value)
{
    return QStringLiteral("%1: %2.").arg(QString::fromUtf8(caption)).arg(value);
}

}  // namespace

BoardView BoardView::of(const GameState& s)
{
    BoardView v;
    v.playing = s.playing;
    v.stage = s.stage;
    v.done = s.done;
    v.zuege = s.zuege;
    v.punkte = s.punkte;
    v.leben = s.leben;
    v.selected = s.selected;
    // Without a selection, held keeps its default and selring and selpos are not read.
    if (s.selected)
        v.held = {s.selring, s.selpos};
    v.heldSymbol = SymbolAt(s, v.held);
    return v;
}

QString Announcement(const BoardView& before, const BoardView& after, const QString& status, bool dealt)
{
    QStringList parts;
    if (!status.isEmpty())
        parts << Sentence(status);
    // Fields are compared, not symbols, so taking up an equal piece elsewhere is announced too.
    // Letting go of a piece adds no sentence.
    if (after.selected && (!before.selected || !(before.held == after.held)))
        parts << QStringLiteral("%1 gehalten.").arg(SymbolName(after.heldSymbol));
    // After a deal the two views belong to different puzzles, so their differences would mean
    // nothing; the branch for a deal below lists the symbols that already fit instead.
    if (!dealt) {
        for (int k = 1; k <= kSymbols; ++k) {
            if (after.done[k] && !before.done[k])
                parts << QStringLiteral("%1 passt.").arg(SymbolName(k));
            else if (before.done[k] && !after.done[k])
                parts << QStringLiteral("%1 passt nicht mehr.").arg(SymbolName(k));
        }
    }
    if (after.punkte != before.punkte)
        parts << Counter("Punkte", after.punkte);
    if (after.leben != before.leben)
        parts << Counter("Leben", after.leben);
    if (dealt) {
        // A round or a game begins: everything a listener needs of it.
        parts << (status.isEmpty() ? QStringLiteral("Neues Spiel.") : QStringLiteral("Neue Runde."));
        // With an empty status, stage 4 and 50 moves, the message includes "Neues Spiel. Ziel:
        // Stern. Züge: 50."
        parts << QStringLiteral("Ziel: %1.").arg(SymbolName(after.stage));
        parts << Counter("Züge", after.zuege);
        for (int k = 1; k <= kSymbols; ++k) {
            if (after.done[k])
                parts << QStringLiteral("%1 passt.").arg(SymbolName(k));
        }
    } else {
        // Stage 0 has no symbol name and would read as "Ziel: ."
        if (after.stage != before.stage && after.stage != 0)
            parts << QStringLiteral("Ziel: %1.").arg(SymbolName(after.stage));
        if (after.zuege != before.zuege)
            parts << Counter("Züge", after.zuege);
    }
    return parts.join(QLatin1Char(' '));
}

Announcer::Announcer(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Announcer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 1, 1);
    PresentAs(this, QAccessible::Notification);
    // An explicitly hidden child stays hidden when its parent is shown, so nothing appears before
    // the first message.
    hide();
}

void Announcer::announce(const QString& message)
{
    if (message.isEmpty())
        return;
    last_ = message;
    // Hidden, renamed, shown: the appearance is what is read, and it reads
    // the name it finds then, also when it is the same as last time. Only
    // an assistive tool reads it; with none listening, the showing would
    // cost every action two repaints of the board beneath.
    const bool listened = QAccessible::isActive();
    if (listened)
        hide();
    setAccessibleName(message);
    if (listened)
        show();
    emit announced(message);
}

}  // namespace rondelix
