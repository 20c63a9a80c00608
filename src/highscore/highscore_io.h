// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The file layer under highscore.h: failures and their messages, the record
// reader over any byte source, and the file operations without dialogs.
#pragma once

#include "highscore.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace rondelix {

enum class FileFailure {
    None,
    FileNotFound,      // "Datei nicht gefunden"
    InvalidFileName,   // "Ungültiger Dateiname": the folder of the path is missing
    TooManyOpenFiles,  // "Zu viele geöffnete Dateien"
    AccessDenied,      // "Dateizugriff verweigert"
    ReadPastEnd,       // "Versuch hinter dem Dateiende zu lesen"
    DiskFull,          // "Zu wenig Speicherplatz"
    Other,             // "E/A-Fehler %d" with the operating system's error number
};

struct FileError {
    FileFailure failure = FileFailure::None;
    int code = 0;  // errno where the failure came from one, else 0
    // Another copy kept the lock beyond the wait (code EWOULDBLOCK).
    bool lockTimeout = false;

    explicit operator bool() const { return failure != FileFailure::None; }
    bool operator==(const FileError&) const = default;
};

// The error box's text, with its full stop: "Datei nicht gefunden.",
// "E/A-Fehler 5." and so on. Empty for no failure.
std::string FileErrorMessage(const FileError& error);

// What an errno from a step on `path` means. ENOENT is "the file does not
// exist" unless the folder of the path is missing (or is a working
// directory that has been removed), which is an invalid file name.
FileError FileErrorFromErrno(int err, const std::string& path);

// A file opened for record input, as the reader needs it. Each call reports
// an errno (0 for success) through `err`.
class RecordSource {
public:
    virtual ~RecordSource() = default;
    // Up to `size` bytes; fewer only at the end (0 there).
    virtual std::size_t Read(unsigned char* buffer, std::size_t size, int& err) = 0;
    virtual std::uint64_t Position(int& err) = 0;
    virtual std::uint64_t Size(int& err) = 0;
};

// The reader's loop over an open source: a record into entry k, then the end
// test, until the end or five records. A short record is ReadPastEnd; its
// bytes are laid over entry k's record before the failure is returned. Five
// records followed by a size that is no whole number of records are
// ReadPastEnd as well.
// `path` only serves FileErrorFromErrno.
FileError ReadHighscoreRecords(RecordSource& source, HighscoreTable& highscores, const std::string& path);

// A source over bytes in memory (the fuzzer and tests).
class MemoryRecordSource final : public RecordSource {
public:
    explicit MemoryRecordSource(std::span<const unsigned char> bytes) : bytes_(bytes) {}
    std::size_t Read(unsigned char* buffer, std::size_t size, int& err) override;
    std::uint64_t Position(int& err) override;
    std::uint64_t Size(int& err) override;

private:
    std::span<const unsigned char> bytes_;
    std::size_t position_ = 0;
};

// The file operations of highscore.h without the error box. Each holds an
// exclusive lock while it reads or writes, so that two copies of the game
// never mix their steps: the file's flock, or where the file system has no
// flock, a lock file beside it (".<name>.lock", removed afterwards). A lock
// that another copy keeps longer than the lock wait (30 s) fails the
// operation with EWOULDBLOCK (IsLockTimeout). Blocking calls: run them off
// the window's thread (HighscoreDialogs::RunFileWork).
FileError ReadHighscoreFile(HighscoreTable& highscores, const std::string& path);
FileError WriteHighscoreFile(const HighscoreTable& highscores, const std::string& path);

// The start-up step's write: as WriteHighscoreFile where no file exists, and
// nothing at all where one exists or another copy makes one meanwhile; a
// table is never replaced by the default one.
FileError CreateHighscoreFile(const HighscoreTable& highscores, const std::string& path);

// The last step of a game's entry: under one lock, reads the file afresh
// into `highscores`, enters `result` there by the rule of HighscoreRank and
// writes the file. Another copy of the game may have entered a result since
// this one read the file; it is kept, and where it has pushed `result` out
// of the table, nothing is entered or written.
FileError EnterHighscoreFile(HighscoreTable& highscores, const THighscoreEntry& result,
                             const std::string& path);

// The existence test of the start-up step: something other than a folder
// stands under that name.
bool HighscoreFileExists(const std::string& path);

// The lock was not had within the lock wait: the one failure worth trying
// again, as another copy's write will end.
bool IsLockTimeout(const FileError& error);

// How long an operation waits for another copy's lock; for tests that hold
// a lock on purpose.
void SetHighscoreLockWait(std::chrono::milliseconds wait);

}  // namespace rondelix
