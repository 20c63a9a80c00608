// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Highscore records as the file lays them out, built byte by byte here and
// not with the program's encoder, so that the two are checked against each
// other: a length byte, the name (Windows-1252 bytes, at most 255 of them),
// `fill` up to byte 256, then the score in four bytes, least significant
// first.
#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace rdxtest {

inline QByteArray Record(const QByteArray& name, qint32 score, char fill = '\0')
{
    QByteArray bytes(260, fill);
    const int n = int(qMin<qsizetype>(name.size(), 255));
    bytes[0] = char(n);
    for (int i = 0; i < n; ++i)
        bytes[1 + i] = name[i];
    const auto u = quint32(score);
    for (int i = 0; i < 4; ++i)
        bytes[256 + i] = char((u >> (8 * i)) & 0xFF);
    return bytes;
}

}  // namespace rdxtest
