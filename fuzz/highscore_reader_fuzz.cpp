// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Fuzzes the highscore record reader with arbitrary file contents.
//
// Each input is read twice: from memory, and as a real file (a memfd opened
// by name, through the very code the game uses). Both must agree with each
// other and with the file format as decoded here on its own: whole records
// fill the ranks in order, at most five; a size that is no whole number of
// records is the end-of-file failure, where a short record among the first
// five lays its bytes over its entry; everything else keeps what the table
// held. The names read must survive the Windows-1252 codec both ways.
#include "cp1252.h"
#include "highscore.h"
#include "highscore_io.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

using namespace rondelix;

namespace {

void Require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "highscore reader fuzz: %s\n", what);
        std::abort();
    }
}

HighscoreTable Start()
{
    HighscoreTable t;
    for (int rank = 1; rank <= kHighscoreRanks; ++rank) {
        t[rank] = {std::string(static_cast<std::size_t>(rank * 40), static_cast<char>('a' + rank)), -rank};
    }
    return t;
}

// The format, decoded without the code under test.
THighscoreEntry Decode(const unsigned char* r)
{
    THighscoreEntry e;
    e.name.assign(reinterpret_cast<const char*>(r + 1), r[0]);
    e.score = static_cast<std::int32_t>(std::uint32_t{r[256]} | std::uint32_t{r[257]} << 8 |
                                        std::uint32_t{r[258]} << 16 | std::uint32_t{r[259]} << 24);
    return e;
}

// The entry a short record leaves: its bytes over the record of `before`.
THighscoreEntry Overlay(const THighscoreEntry& before, const unsigned char* bytes, std::size_t n)
{
    unsigned char r[kHighscoreRecordSize] = {};
    r[0] = static_cast<unsigned char>(before.name.size());
    for (std::size_t k = 0; k < before.name.size(); ++k)
        r[1 + k] = static_cast<unsigned char>(before.name[k]);
    const auto s = static_cast<std::uint32_t>(before.score);
    for (std::size_t k = 0; k < 4; ++k)
        r[256 + k] = static_cast<unsigned char>(s >> (8 * k));
    for (std::size_t k = 0; k < n; ++k)
        r[k] = bytes[k];
    return Decode(r);
}

int Memfd()
{
    static const int fd = memfd_create("highscore-fuzz", MFD_CLOEXEC);
    Require(fd >= 0, "memfd_create");
    return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const HighscoreTable start = Start();

    // What the format says.
    HighscoreTable expected = start;
    const std::size_t whole = size / kHighscoreRecordSize;
    const std::size_t read = whole < 5 ? whole : 5;
    for (std::size_t k = 0; k < read; ++k) {
        expected[static_cast<int>(k + 1)] = Decode(data + k * kHighscoreRecordSize);
    }
    // An empty file, or one that is no whole number of records, also beyond
    // the five that are read.
    const bool shortRecord = size == 0 || size % kHighscoreRecordSize != 0;
    if (shortRecord && size > 0 && whole < 5) {
        const int rank = static_cast<int>(whole + 1);
        expected[rank] =
            Overlay(start[rank], data + whole * kHighscoreRecordSize, size % kHighscoreRecordSize);
    }
    const FileError expectedError = shortRecord ? FileError{FileFailure::ReadPastEnd, 0} : FileError{};

    // From memory.
    HighscoreTable fromMemory = start;
    MemoryRecordSource source({data, size});
    const FileError memoryError = ReadHighscoreRecords(source, fromMemory, "memory");
    Require(memoryError == expectedError, "memory: wrong failure");
    Require(fromMemory == expected, "memory: wrong table");

    // From a real file.
    const int fd = Memfd();
    Require(ftruncate(fd, 0) == 0, "ftruncate");
    Require(size == 0 || pwrite(fd, data, size, 0) == static_cast<ssize_t>(size), "pwrite");
    HighscoreTable fromFile = start;
    const FileError fileError = ReadHighscoreFile(fromFile, "/proc/self/fd/" + std::to_string(fd));
    Require(fileError == expectedError, "file: wrong failure");
    Require(fromFile == expected, "file: wrong table");
    Require(FileErrorMessage(fileError).empty() != shortRecord, "message");

    // Every name read comes back through display and re-entry, and through
    // a record of its own.
    for (int rank = 1; rank <= kHighscoreRanks; ++rank) {
        const std::string& name = fromFile[rank].name;
        const std::string utf8 = Cp1252ToUtf8(name);
        Require(Utf8CodePointCount(utf8) == name.size(), "decoded name: one character per byte");
        Require(Utf8ToCp1252(utf8) == name, "name does not survive the codec");
        const auto record = EncodeHighscoreRecord(fromFile[rank]);
        Require(DecodeHighscoreRecord(record.data()) == fromFile[rank], "record round trip");
    }

    // The input as typed text (as long as a name can be typed): one byte
    // per character, cuts on characters.
    const std::string_view text(reinterpret_cast<const char*>(data), size < 1024 ? size : 1024);
    const std::size_t characters = Utf8CodePointCount(text);
    Require(Utf8ToCp1252(text).size() == characters, "encoded text: one byte per character");
    const std::size_t cut = text.empty() ? 0 : data[0];
    const std::string_view head = Utf8Prefix(text, cut);
    Require(text.substr(0, head.size()) == head, "prefix");
    Require(Utf8CodePointCount(head) == (cut < characters ? cut : characters), "prefix length");
    Require(Utf8CodePointCount(text.substr(head.size())) == characters - Utf8CodePointCount(head),
            "prefix cuts into a character");
    return 0;
}
