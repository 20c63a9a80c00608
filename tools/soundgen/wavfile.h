// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// RIFF WAVE as the game stores its cues: PCM, mono, 22,050 Hz, 8-bit
// unsigned; an 18-byte format chunk, a fact chunk with the sample count,
// the data chunk and a pad byte after odd data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

std::vector<std::uint8_t> waveFile(const std::vector<std::uint8_t>& samples);

// Writes the file only when its bytes differ, so that an unchanged cue
// keeps its time stamp and the program is not rebuilt for nothing.
bool writeIfChanged(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* error);

}  // namespace soundgen
