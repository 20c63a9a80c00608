// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The colours of the windows, and the black ground they stand on.
#pragma once

#include <QColor>

class QWidget;

namespace rondelix {

inline const QColor kBlack{0, 0, 0};
inline const QColor kWhite{255, 255, 255};
inline const QColor kRed{255, 0, 0};
inline const QColor kYellow{255, 255, 0};
inline const QColor kLime{0, 255, 0};

// The light and dark edges of every bevel and frame: panels and flat
// buttons alike.
inline const QColor kBevelHighlight{255, 255, 255};
inline const QColor kBevelShadow{128, 128, 128};

// The widget fills its whole area in black before its children draw.
void FillBlack(QWidget* widget);

}  // namespace rondelix
