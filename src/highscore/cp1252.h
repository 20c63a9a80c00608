// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Windows-1252, the single-byte code page of the names in the highscore file,
// and the few UTF-8 helpers the name entry needs. The program's texts are
// UTF-8; only the file holds Windows-1252.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rondelix {

// One byte per character. A code point that Windows-1252 cannot hold becomes
// a single '?', also one outside the Basic Multilingual Plane (one '?' per
// code point, not per UTF-16 unit). U+0081, U+008D, U+008F, U+0090 and
// U+009D map to their own byte, so every byte survives a decode and an
// encode. Malformed UTF-8 gives one '?' per maximal ill-formed subsequence.
std::string Utf8ToCp1252(std::string_view utf8);

// Decodes every one of the 256 byte values; the five bytes the code page
// leaves unassigned (81 8D 8F 90 9D) become U+0081 and so on. The result is
// always well-formed UTF-8, whatever the input.
std::string Cp1252ToUtf8(std::string_view cp1252);

// The Unicode scalar value of one Windows-1252 byte.
char32_t Cp1252ToCodePoint(unsigned char byte);

// Number of code points in `utf8` (a malformed subsequence counts as one).
std::size_t Utf8CodePointCount(std::string_view utf8);

// The first `maxCodePoints` code points of `utf8`, never cutting into the
// middle of a character.
std::string_view Utf8Prefix(std::string_view utf8, std::size_t maxCodePoints);

}  // namespace rondelix
