// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The sound cues' WAVE files, byte for byte as assets/ holds them, written
// into the program when it is built (tools/pixelgen --cues). The player
// reads them where they lie: no copy, nothing to unpack, and no lookup in
// the program's resources.
#pragma once

#include <QByteArrayView>
#include <QLatin1StringView>

#include <cstddef>

namespace rondelix {

struct EmbeddedCueFile {
    const char* name;  // "SIEG.wav"
    const unsigned char* bytes;
    std::size_t size;
};

extern const EmbeddedCueFile kEmbeddedCueFiles[];
extern const std::size_t kEmbeddedCueFileCount;

// The file of that name ("SIEG.wav"); empty when the program carries none.
QByteArrayView EmbeddedCue(QLatin1StringView name);

}  // namespace rondelix
