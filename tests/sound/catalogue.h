// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The six cues as the game knows them: sample counts and loudness course.
#pragma once

#include "engine.h"

#include <QString>

#include <vector>

namespace rdxtest::cue {

struct CatalogueEntry {
    rondelix::Cue id;
    const char* cue;   // the game's name for it
    const char* file;  // "AUSWAHL.wav", as the program carries it
    int samples;
    double peak;              // per cent of full scale
    std::vector<double> rms;  // per 100 ms, per cent of full scale
};

inline const std::vector<CatalogueEntry>& Catalogue()
{
    static const std::vector<CatalogueEntry> entries = {
        {rondelix::Cue::Auswahl, "Auswahl", "AUSWAHL.wav", 5505, 100, {15, 1, 2}},
        {rondelix::Cue::Fehler, "Fehler", "FEHLER.wav", 11031, 41, {3, 13, 14, 14, 15, 15}},
        {rondelix::Cue::Setzen, "Setzen", "SETZEN.wav", 11232, 100, {8, 21, 15, 6, 2, 1}},
        {rondelix::Cue::Sieg, "Sieg", "SIEG.wav", 13208, 100, {43, 59, 43, 23, 12, 6}},
        {rondelix::Cue::Runde,
         "Runde",
         "RUNDE.wav",
         25676,
         100,
         {3, 59, 42, 20, 15, 22, 33, 30, 16, 9, 6, 4}},
        {rondelix::Cue::Spiel, "Spiel", "SPIEL.wav", 20108, 76, {5, 9, 10, 12, 11, 13, 11, 2, 2, 2}},
    };
    return entries;
}

inline QString NameOf(rondelix::Cue cue)
{
    const std::string_view name = rondelix::CueName(cue);
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

constexpr int kRate = 22050;
constexpr int kSlice = 2205;  // 100 ms

}  // namespace rdxtest::cue
