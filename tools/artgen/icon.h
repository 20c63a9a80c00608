// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Files of the program icon: MAINICON as ICO and PNG, and the icon theme.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace artgen {

QByteArray iconIco();  // the 32 x 32 icon, 16 colours, with its AND mask
QImage iconPng32();    // the same picture with a see-through index
bool writeIconFiles(const QString& assetsDir);
bool writeIconTheme(const QString& iconsDir);

}  // namespace artgen
