// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "highscore.h"

#include "highscore_io.h"

#include <algorithm>

namespace rondelix {
namespace {

constexpr std::size_t kTypedNameMax = 255;  // code points, as typed
constexpr std::size_t kQuestionMax = 255;   // code points of the whole question

bool Report(const FileError& error, HighscoreDialogs& dialogs)
{
    if (!error)
        return true;
    dialogs.ErrorBox(FileErrorMessage(error));
    return false;
}

}  // namespace

std::array<unsigned char, kHighscoreRecordSize> EncodeHighscoreRecord(const THighscoreEntry& entry)
{
    std::array<unsigned char, kHighscoreRecordSize> record{};
    const std::size_t length = std::min(entry.name.size(), kHighscoreNameMax);
    record[0] = static_cast<unsigned char>(length);
    std::copy_n(entry.name.begin(), length, record.begin() + 1);
    const auto score = static_cast<std::uint32_t>(entry.score);
    for (std::size_t k = 0; k < 4; ++k) {
        record[256 + k] = static_cast<unsigned char>(score >> (8 * k));
    }
    return record;
}

THighscoreEntry DecodeHighscoreRecord(const unsigned char* record)
{
    THighscoreEntry entry;
    entry.name.assign(reinterpret_cast<const char*>(record + 1), record[0]);
    std::uint32_t score = 0;
    for (std::size_t k = 0; k < 4; ++k)
        score |= std::uint32_t{record[256 + k]} << (8 * k);
    entry.score = static_cast<std::int32_t>(score);
    return entry;
}

int HighscoreRank(const HighscoreTable& highscores, std::int32_t points)
{
    for (int rank = 1; rank <= kHighscoreRanks; ++rank) {
        if (points >= highscores[rank].score)
            return rank;
    }
    return 0;
}

void EnterHighscore(HighscoreTable& highscores, int rank, const THighscoreEntry& result)
{
    for (int j = kHighscoreRanks - 1; j >= rank; --j)
        highscores[j + 1] = highscores[j];
    highscores[rank] = result;
}

bool ReadHighscores(HighscoreTable& highscores, HighscoreDialogs& dialogs, const std::string& path)
{
    return Report(ReadHighscoreFile(highscores, path), dialogs);
}

bool WriteHighscores(const HighscoreTable& highscores, HighscoreDialogs& dialogs, const std::string& path)
{
    return Report(WriteHighscoreFile(highscores, path), dialogs);
}

bool CreateDefaultHighscores(HighscoreTable& highscores, HighscoreDialogs& dialogs, const std::string& path)
{
    if (HighscoreFileExists(path))
        return true;
    for (int rank = 1; rank <= kHighscoreRanks; ++rank)
        highscores[rank] = {"leer", 0};
    return WriteHighscores(highscores, dialogs, path);
}

void Checkscore(std::int32_t points, HighscoreTable& highscores, HighscoreDialogs& dialogs,
                const std::string& path)
{
    if (points <= 0)
        return;
    if (!ReadHighscores(highscores, dialogs, path))
        return;

    if (HighscoreRank(highscores, points) == 0)
        return;

    // There is no way out but confirming a name; an empty one will do.
    std::string name;
    for (;;) {
        const std::string typed = dialogs.InputBox("Highscoreeintrag", "Bitte Name angeben", "");
        name = std::string(Utf8Prefix(typed, kTypedNameMax));
        const std::string question = "\"" + name + "\" übernehmen?";
        if (dialogs.Confirm(Utf8Prefix(question, kQuestionMax)))
            break;
    }

    Report(EnterHighscoreFile(highscores, {Utf8ToCp1252(name), points}, path), dialogs);
}

}  // namespace rondelix
