// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The highscore table: the five best results, their file "Highscore.rdx" and
// the entry of a new result at the end of a game.
//
// Plain C++ (POSIX file calls, no Qt). The dialogs are reached through
// HighscoreDialogs, so the whole flow runs in tests with scripted answers.
//
// How the program uses it:
//   - The main window owns one HighscoreTable `highscores` for the whole run
//     (all five entries start as an empty name and 0) and one object that
//     implements HighscoreDialogs with real boxes.
//   - At start-up it calls CreateDefaultHighscores(highscores, dialogs).
//   - Its ScoreSink::Checkscore(punkte) calls
//     rondelix::Checkscore(punkte, highscores, dialogs).
//   - The highscore window calls ReadHighscores(highscores, dialogs); when it
//     returns true it shows, for rank 1..5, Cp1252ToUtf8(highscores[rank].name)
//     and std::to_string(highscores[rank].score). On false the error box has
//     already been shown and the labels stay as they are.
//
// The file name is relative and is resolved against the current working
// directory at every access (the program never changes it). Every operation
// takes the path as its last argument, defaulting to kHighscoreFileName.
//
// The file work of every operation runs through HighscoreDialogs::RunFileWork,
// so a window program can keep its windows alive while it waits.
//
// Every failure of a file step ends the operation and is reported once,
// through HighscoreDialogs::ErrorBox, with a message such as
// "Datei nicht gefunden." (see highscore_io.h for the whole list).
#pragma once

#include "cp1252.h"
#include "highscore_dialogs.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>

namespace rondelix {

inline constexpr char kHighscoreFileName[] = "Highscore.rdx";
inline constexpr int kHighscoreRanks = 5;
inline constexpr std::size_t kHighscoreRecordSize = 260;  // 1 + 255 + 4
inline constexpr std::size_t kHighscoreNameMax = 255;     // bytes in the file
inline constexpr std::size_t kHighscoreFileSize = kHighscoreRanks * kHighscoreRecordSize;

// One result.
struct THighscoreEntry {
    // The name as the file holds it: Windows-1252 bytes, at most 255 of them.
    // Decode with Cp1252ToUtf8 for display.
    std::string name;
    std::int32_t score = 0;

    bool operator==(const THighscoreEntry&) const = default;
};

// The table of the five best results, rank 1 the best, indexed 1..5.
class HighscoreTable {
public:
    THighscoreEntry& operator[](int rank)
    {
        assert(rank >= 1 && rank <= kHighscoreRanks);
        return entries_[static_cast<std::size_t>(rank - 1)];
    }
    const THighscoreEntry& operator[](int rank) const
    {
        assert(rank >= 1 && rank <= kHighscoreRanks);
        return entries_[static_cast<std::size_t>(rank - 1)];
    }
    static constexpr int size() { return kHighscoreRanks; }
    bool operator==(const HighscoreTable&) const = default;

private:
    std::array<THighscoreEntry, kHighscoreRanks> entries_{};
};

// Fills `highscores` from the file, rank 1 first, up to five records; whole
// records beyond the fifth are ignored. A file whose size is not a whole
// number of records fails as a read past the end. Entries after the last
// record read keep what they held. The file is opened for reading and
// writing, so a write-protected file already fails here. It is never
// created, repaired or changed.
// Returns false after showing the error box; the table may then hold the
// records read before the failure and the bytes of a partial last record.
bool ReadHighscores(HighscoreTable& highscores, HighscoreDialogs& dialogs,
                    const std::string& path = kHighscoreFileName);

// Replaces the file's whole contents with the five entries. The new contents
// go to a temporary file beside it that then replaces the old one, so a
// failure part-way (full disk) leaves the old file whole; where the folder
// takes no new file but the file itself is writable, it is written in place.
// A file-size limit makes the write fail as a full disk rather than end the
// program, and no temporary file is left behind, nor one of a copy of the
// game that died while it wrote. The replacement keeps the file's owner,
// mode and extended attributes (so its ACL), or else the file is written in
// place; the folder is synced after the rename. Written in place (also a
// link, or a file of several names), the table goes in one write that is
// then synced, so a copy killed at any point leaves the old table or the
// new one, as the rename does.
// Returns false after showing the error box.
bool WriteHighscores(const HighscoreTable& highscores, HighscoreDialogs& dialogs,
                     const std::string& path = kHighscoreFileName);

// The start-up step: when no file of that name exists, gives all five
// entries the name "leer" and 0 and writes them. An existing file is left
// alone and not read, also one that another copy of the game makes while
// this one writes. Returns false only when the write failed (error box
// shown).
bool CreateDefaultHighscores(HighscoreTable& highscores, HighscoreDialogs& dialogs,
                             const std::string& path = kHighscoreFileName);

// The end of a game with `points`. Does nothing at all for points <= 0.
// Otherwise reads the file; when the points reach a rank (an equal score
// counts as reached), asks for a name until one is confirmed (input box
// "Highscoreeintrag" / "Bitte Name angeben", then the question
// "\"<name>\" übernehmen?"), inserts the result there, moving the lower ranks
// down and dropping rank 5, and writes the file. The entry reads the file
// again under the write's lock and enters the result into that, so what
// another copy of the game entered meanwhile stays; a result that no longer
// reaches a rank there is not entered and nothing is written. Nothing is
// written either when a read fails or the points reach no rank. Where
// another copy kept the lock beyond the wait, the error box is followed by
// the same question again: "&Ja" tries the entry once more, anything else
// gives it up. The name is cut to 255 code points as typed and stored in
// Windows-1252.
void Checkscore(std::int32_t points, HighscoreTable& highscores, HighscoreDialogs& dialogs,
                const std::string& path = kHighscoreFileName);

// The rank a result of `points` reaches: the first, from rank 1 down, whose
// score it reaches (an equal score counts as reached), or 0 for none.
int HighscoreRank(const HighscoreTable& highscores, std::int32_t points);

// Puts `result` at `rank`, moving the lower ranks down and dropping rank 5.
void EnterHighscore(HighscoreTable& highscores, int rank, const THighscoreEntry& result);

// One 260-byte record: length byte, 255 name bytes (the name, then zeros),
// the score as a little-endian 32-bit signed integer. A name longer than 255
// bytes is cut.
std::array<unsigned char, kHighscoreRecordSize> EncodeHighscoreRecord(const THighscoreEntry& entry);

// The inverse: the length byte decides how much of the name field is name;
// the bytes after it are ignored.
THighscoreEntry DecodeHighscoreRecord(const unsigned char* record);

}  // namespace rondelix
