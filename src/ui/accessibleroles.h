// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Roles that some of the window's widgets play for assistive tools, other
// than the one their class gives them: the announcer is a notification, the
// counters' panel a status bar, a counter one text that holds its caption
// ("Züge: 50"), and a caption it has taken over is left out altogether.
//
//   PresentAs(lowerPanel, QAccessible::StatusBar);
//   PresentAs(caption, QAccessible::NoRole);   // no longer read on its own
//
// The name is the widget's accessible name; a widget presented this way
// offers no text of its own, so that a tool reads the name and nothing
// twice.
#pragma once

#include <QAccessible>

class QWidget;

namespace rondelix {

// Call before any assistive tool asks for the widget, or drop the interface
// made meanwhile (this does it).
void PresentAs(QWidget* widget, QAccessible::Role role);

}  // namespace rondelix
