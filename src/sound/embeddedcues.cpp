// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "embeddedcues.h"

#include <span>

namespace rondelix {

// Scans the built-in table from the front for an exact, case-sensitive name; the returned view
// points into the program's static bytes, so nothing is freed.
QByteArrayView EmbeddedCue(QLatin1StringView name)
{
    for (const EmbeddedCueFile& file : std::span(kEmbeddedCueFiles, kEmbeddedCueFileCount)) {
        if (name == QLatin1StringView(file.name))
            return QByteArrayView(file.bytes, qsizetype(file.size));
    }
    return {};
}

}  // namespace rondelix
