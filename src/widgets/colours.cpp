// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "colours.h"

#include <QPalette>
#include <QWidget>

namespace rondelix {

void FillBlack(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, kBlack);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

}  // namespace rondelix
