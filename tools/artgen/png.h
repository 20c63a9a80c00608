// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The palette PNG of an indexed picture, written by hand rather than by Qt's
// writer: Qt 6's writer given setCompression(9) stores the pixels in
// uncompressed deflate blocks, and its output follows whatever libpng and its
// defaults are. Here every byte is chosen: no filter
// (dithered palette indices compress worse with any of the others) and zlib's
// strongest level, so the same picture always gives the same file.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace artgen {

// The PNG file of an Indexed8 picture with an opaque palette.
QByteArray encodePng(const QImage& indexed);

bool writePng(const QImage& indexed, const QString& path);

}  // namespace artgen
