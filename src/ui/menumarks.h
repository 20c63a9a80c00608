// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The check marks of the menu's checkable items, as the handlers set them.
//
// Qt moves a checkable item's mark (and, in a radio group, takes it from the
// others) before it reports the click. The marks belong to the handlers:
// restore() puts them back as the handlers left them, so that a question
// answered No leaves them as they were, and only check() and toggle() move
// them.
#pragma once

#include "engine.h"

#include <array>

class QAction;

namespace rondelix {

class MenuMarks {
public:
    // A checkable item; the items of one radio group share their
    // QActionGroup. Unmarked until checked.
    void add(MenuItem item, QAction* action);

    // Gives the item its mark and takes it from the other items of its
    // radio group; an item that was never added is ignored.
    void check(MenuItem item);
    // Marks the item if it has no mark, and takes the mark away otherwise.
    void toggle(MenuItem item);
    bool isChecked(MenuItem item) const { return checked_[At(item)]; }

    // Every action shows the mark the handlers gave it.
    void restore() const;

private:
    static std::size_t At(MenuItem item) { return static_cast<std::size_t>(item); }

    std::array<QAction*, kMenuItems> actions_{};  // null for the items that carry no mark
    std::array<bool, kMenuItems> checked_{};
};

}  // namespace rondelix
