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

// The file work of one operation, through the dialogs' wait.
template <typename Work>
FileError FileWork(HighscoreDialogs& dialogs, Work work)
{
    FileError error;
    dialogs.RunFileWork([&] { error = work(); });
    return error;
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
    return Report(FileWork(dialogs, [&] { return ReadHighscoreFile(highscores, path); }), dialogs);
}

bool WriteHighscores(const HighscoreTable& highscores, HighscoreDialogs& dialogs, const std::string& path)
{
    return Report(FileWork(dialogs, [&] { return WriteHighscoreFile(highscores, path); }), dialogs);
}

bool CreateDefaultHighscores(HighscoreTable& highscores, HighscoreDialogs& dialogs, const std::string& path)
{
    if (HighscoreFileExists(path))
        return true;
    for (int rank = 1; rank <= kHighscoreRanks; ++rank)
        highscores[rank] = {"leer", 0};
    return Report(FileWork(dialogs, [&] { return CreateHighscoreFile(highscores, path); }), dialogs);
}

void Checkscore(std::int32_t points, HighscoreTable& highscores, HighscoreDialogs& dialogs,
                const std::string& path)
{
    if (points <= 0)
        return;
    // A lock that another copy kept beyond the wait does not cost the
    // result: the name is asked for against the table as it stands, and the
    // entry reads the file again.
    if (const FileError e = FileWork(dialogs, [&] { return ReadHighscoreFile(highscores, path); });
        !Report(e, dialogs) && !IsLockTimeout(e)) {
        return;
    }

    if (HighscoreRank(highscores, points) == 0)
        return;

    // There is no way out but confirming a name; an empty one will do.
    std::string name;
    std::string question;
    for (;;) {
        const std::string typed = dialogs.InputBox("Highscoreeintrag", "Bitte Name angeben", "");
        name = std::string(Utf8Prefix(typed, kTypedNameMax));
        question = std::string(Utf8Prefix("\"" + name + "\" übernehmen?", kQuestionMax));
        if (dialogs.Confirm(question))
            break;
    }

    // A lock that another copy kept beyond the wait costs nothing: the same
    // question again, and "&Ja" tries once more with the result kept.
    const THighscoreEntry result{Utf8ToCp1252(name), points};
    for (;;) {
        const FileError e = FileWork(dialogs, [&] { return EnterHighscoreFile(highscores, result, path); });
        if (Report(e, dialogs) || !IsLockTimeout(e) || !dialogs.Confirm(question))
            return;
    }
}

}  // namespace rondelix
