// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menumarks.h"

#include <QAction>
#include <QActionGroup>

namespace rondelix {

void MenuMarks::add(MenuItem item, QAction* action) { actions_[At(item)] = action; }

void MenuMarks::check(MenuItem item)
{
    QAction* action = actions_[At(item)];
    if (!action)
        return;
    if (QActionGroup* group = action->actionGroup()) {
        for (std::size_t other = 0; other < actions_.size(); ++other) {
            if (actions_[other] && actions_[other]->actionGroup() == group)
                checked_[other] = false;
        }
    }
    checked_[At(item)] = true;
    restore();
}

void MenuMarks::toggle(MenuItem item)
{
    if (!actions_[At(item)])
        return;
    checked_[At(item)] = !checked_[At(item)];
    restore();
}

void MenuMarks::restore() const
{
    // Marked items first: in a radio group that takes the mark from the
    // others, then the unmarked ones lose any mark left over.
    for (bool marked : {true, false}) {
        for (std::size_t i = 0; i < actions_.size(); ++i) {
            if (actions_[i] && checked_[i] == marked)
                actions_[i]->setChecked(marked);
        }
    }
}

}  // namespace rondelix
