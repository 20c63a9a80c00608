// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "highscore_io.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

namespace rondelix {
namespace {

// The folder part of `path`: "." for a bare name, "/" for a name in the root.
std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool FolderMissing(const std::string& path)
{
    const std::string folder = FolderOf(path);
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR;
    // A removed working directory can still be reached, as ".", but takes
    // no new entries; the kernel then refuses to name it.
    if (path.empty() || path.front() != '/') {
        char buffer[1];
        if (::getcwd(buffer, sizeof buffer) == nullptr && errno == ENOENT)
            return true;
    }
    return false;
}

// RAII for a file descriptor whose close is not itself a step that counts.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    void reset(int fd)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Hands the descriptor over, for a close whose result matters.
    int release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

class FileRecordSource final : public RecordSource {
public:
    explicit FileRecordSource(int fd) : fd_(fd) {}

    std::size_t Read(unsigned char* buffer, std::size_t size, int& err) override
    {
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::read(fd_, buffer + done, size - done);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                err = errno;
                return done;
            }
            if (n == 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        err = 0;
        return done;
    }

    std::uint64_t Position(int& err) override
    {
        const off_t pos = ::lseek(fd_, 0, SEEK_CUR);
        err = pos < 0 ? errno : 0;
        return pos < 0 ? 0 : static_cast<std::uint64_t>(pos);
    }

    std::uint64_t Size(int& err) override
    {
        struct stat st {};
        if (::fstat(fd_, &st) != 0) {
            err = errno;
            return 0;
        }
        err = 0;
        return static_cast<std::uint64_t>(st.st_size);
    }

private:
    int fd_;
};

using Bytes = std::array<unsigned char, kHighscoreFileSize>;

Bytes EncodeTable(const HighscoreTable& highscores)
{
    Bytes bytes{};
    for (int rank = 1; rank <= kHighscoreRanks; ++rank) {
        const auto record = EncodeHighscoreRecord(highscores[rank]);
        std::copy(record.begin(), record.end(),
                  bytes.begin() +
                      static_cast<std::ptrdiff_t>(static_cast<std::size_t>(rank - 1) * kHighscoreRecordSize));
    }
    return bytes;
}

// One record's write; anything short of the whole record is a full disk.
FileError WriteRecord(int fd, const unsigned char* record, off_t offset, bool positioned,
                      const std::string& path)
{
    std::size_t done = 0;
    while (done < kHighscoreRecordSize) {
        const std::size_t rest = kHighscoreRecordSize - done;
        const ssize_t n = positioned ? ::pwrite(fd, record + done, rest, offset + static_cast<off_t>(done))
                                     : ::write(fd, record + done, rest);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return FileErrorFromErrno(errno, path);
        }
        if (n == 0)
            return {FileFailure::DiskFull, 0};
        done += static_cast<std::size_t>(n);
        // A regular file takes less than asked only when it cannot grow (no
        // space, a size limit); the next attempt would only say why.
        if (done < kHighscoreRecordSize)
            return {FileFailure::DiskFull, 0};
    }
    return {};
}

FileError CloseChecked(Fd& fd, const std::string& path)
{
    if (::close(fd.release()) != 0 && errno != EINTR)
        return FileErrorFromErrno(errno, path);
    return {};
}

// Writing over the existing file: the records from its first byte, then the
// file is cut to the table's length. Used where no new file can stand beside
// it, and where replacing it would change what the name refers to.
FileError WriteInPlace(Fd& fd, const Bytes& bytes, const std::string& path)
{
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return FileErrorFromErrno(errno, path);
    for (std::size_t k = 0; k < static_cast<std::size_t>(kHighscoreRanks); ++k) {
        const std::size_t offset = k * kHighscoreRecordSize;
        if (auto e = WriteRecord(fd.get(), bytes.data() + offset, static_cast<off_t>(offset), true, path)) {
            return e;
        }
    }
    // Never leave records of an older, longer file behind the table.
    if (S_ISREG(st.st_mode) && ::ftruncate(fd.get(), static_cast<off_t>(kHighscoreFileSize)) != 0) {
        return FileErrorFromErrno(errno, path);
    }
    return CloseChecked(fd, path);
}

std::string SiblingPrefix(const std::string& path)
{
    return (path.find('/') == std::string::npos ? std::string() : FolderOf(path) + "/") + "." +
           BaseNameOf(path) + ".";
}

// A new, empty file beside `path` that no one else has opened.
int CreateSibling(const std::string& path, std::string& name, int& err)
{
    static unsigned counter = 0;
    const std::string prefix = SiblingPrefix(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        struct timespec now {};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        name = prefix + std::to_string(::getpid()) + "-" + std::to_string(++counter) + "-" +
               std::to_string(now.tv_nsec % 1000000) + ".tmp";
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST)
            break;
    }
    err = errno;
    return -1;
}

bool FolderRefusesEntry(int err) { return err == EACCES || err == EPERM || err == EROFS; }

bool RenameRefused(int err)
{
    // EBUSY/EXDEV: the name is a mount point of its own (a bind-mounted file).
    return FolderRefusesEntry(err) || err == EBUSY || err == EXDEV;
}

// A file-size limit (RLIMIT_FSIZE) would kill the program with SIGXFSZ at
// the write that crosses it. Ignored while the file is written, the write
// fails with EFBIG instead: a short record, reported as a full disk, and the
// game goes on. The signal's own setting comes back afterwards.
class FileSizeSignalIgnored {
public:
    FileSizeSignalIgnored()
    {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        saved_ = ::sigaction(SIGXFSZ, &ignore, &previous_) == 0;
    }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;
    ~FileSizeSignalIgnored()
    {
        if (saved_)
            ::sigaction(SIGXFSZ, &previous_, nullptr);
    }

private:
    struct sigaction previous_ {};
    bool saved_ = false;
};

// Another copy of the game holds the lock only while it reads or writes;
// one that holds it longer than this is reported rather than waited for.
constexpr std::chrono::milliseconds kLockWait{2000};

// The exclusive lock on an open file: 0 or an errno.
int Lock(int fd, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return 0;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline)
            return errno;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Opens `path` and takes the exclusive lock on the file it opened. While
// this copy waits, another one's write may put a new file under the name;
// the lock would then guard a file that nobody reads any more, so the name
// is opened again. A file system without locks is used unlocked.
FileError OpenLocked(const std::string& path, int flags, Fd& fd)
{
    const auto deadline = std::chrono::steady_clock::now() + kLockWait;
    for (;;) {
        fd.reset(::open(path.c_str(), flags));
        if (!fd.valid())
            return FileErrorFromErrno(errno, path);
        const int err = Lock(fd.get(), deadline);
        if (err == ENOLCK || err == EOPNOTSUPP)
            return {};
        if (err != 0)
            return FileErrorFromErrno(err, path);
        struct stat opened {};
        struct stat named {};
        if (::fstat(fd.get(), &opened) != 0)
            return FileErrorFromErrno(errno, path);
        if (::stat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
            named.st_ino == opened.st_ino) {
            return {};
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return FileErrorFromErrno(EWOULDBLOCK, path);
    }
}

// Temporary files that a copy of the game left when it died in the middle
// of a write: "<prefix><pid>-<n>-<t>.tmp" of a process that is gone.
void RemoveStaleSiblings(const std::string& path)
{
    // Appended, not "." + name: GCC 12 at -O3 warns (falsely, -Wrestrict) on
    // the inlined insert at the front of a temporary string.
    std::string prefix = ".";
    prefix += BaseNameOf(path);
    prefix += '.';
    DIR* folder = ::opendir(FolderOf(path).c_str());
    if (folder == nullptr)
        return;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
            !name.ends_with(".tmp")) {
            continue;
        }
        const std::size_t dash = name.find('-', prefix.size());
        if (dash == std::string::npos || dash == prefix.size() || dash - prefix.size() > 9)
            continue;
        const std::string digits = name.substr(prefix.size(), dash - prefix.size());
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const auto pid = static_cast<pid_t>(std::stol(digits));
        if (pid <= 0 || ::kill(pid, 0) == 0 || errno != ESRCH)
            continue;
        ::unlinkat(::dirfd(folder), name.c_str(), 0);
    }
    ::closedir(folder);
}

// The names of a file's extended attributes; false where they cannot be
// listed. A file system without them has none.
bool AttributeNames(int fd, std::vector<std::string>& names)
{
    names.clear();
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP;
        std::string list(static_cast<std::size_t>(size), '\0');
        const ssize_t got = ::flistxattr(fd, list.data(), list.size());
        if (got < 0) {
            if (errno == ERANGE)
                continue;  // it grew meanwhile
            return false;
        }
        list.resize(static_cast<std::size_t>(got));
        for (std::size_t at = 0; at < list.size();) {
            const std::size_t end = std::min(list.find('\0', at), list.size());
            names.push_back(list.substr(at, end - at));
            at = end + 1;
        }
        return true;
    }
}

bool AttributeValue(int fd, const std::string& name, std::string& value)
{
    for (;;) {
        const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
        if (size < 0)
            return false;
        value.assign(static_cast<std::size_t>(size), '\0');
        const ssize_t got = ::fgetxattr(fd, name.c_str(), value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<std::size_t>(got));
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
}

// Gives the new file `out` what the old file `in` (whose status is `st`)
// carries besides its contents: owner, mode and extended attributes, access
// control lists among them. False where any of it cannot be given; the old
// file is then written in place, which keeps all of it.
bool CopyMetadata(int in, const struct stat& st, int out)
{
    struct stat mine {};
    if (::fstat(out, &mine) != 0)
        return false;
    if ((mine.st_uid != st.st_uid || mine.st_gid != st.st_gid) && ::fchown(out, st.st_uid, st.st_gid) != 0) {
        return false;
    }
    std::vector<std::string> theirs;
    std::vector<std::string> ours;
    if (!AttributeNames(in, theirs) || !AttributeNames(out, ours))
        return false;
    // What the folder gave the new file (its default ACL) and the old one
    // does not have.
    for (const std::string& name : ours) {
        if (std::find(theirs.begin(), theirs.end(), name) == theirs.end() &&
            ::fremovexattr(out, name.c_str()) != 0) {
            return false;
        }
    }
    if (::fchmod(out, st.st_mode & 07777) != 0)
        return false;
    for (const std::string& name : theirs) {
        std::string value;
        std::string current;
        if (!AttributeValue(in, name, value))
            return false;
        if (AttributeValue(out, name, current) && current == value)
            continue;
        if (::fsetxattr(out, name.c_str(), value.data(), value.size(), 0) != 0)
            return false;
    }
    return true;
}

// After the rename the folder holds the new name; synced, that survives a
// power cut as well as the contents do.
FileError SyncFolder(const std::string& path)
{
    Fd folder(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid())
        return {};  // a folder this user may not read cannot be synced
    if (::fsync(folder.get()) != 0 && errno != EINVAL)
        return FileErrorFromErrno(errno, path);
    return {};
}

// The write of `bytes` to `path`. `existing` is the file under that name,
// opened for writing and locked where the file system allows, or not open
// when there is none.
FileError WriteOpened(Fd& existing, const Bytes& bytes, const std::string& path)
{
    RemoveStaleSiblings(path);

    struct stat link {};
    const bool haveEntry = ::lstat(path.c_str(), &link) == 0;
    bool replace = true;
    struct stat st {};
    if (existing.valid()) {
        if (::fstat(existing.get(), &st) != 0)
            return FileErrorFromErrno(errno, path);
        // Only a plain file of one name is replaced; a link or a file of
        // several names is written where it is, so the other names see it.
        replace = haveEntry && S_ISREG(link.st_mode) && S_ISREG(st.st_mode) && st.st_nlink == 1;
    } else if (haveEntry && S_ISLNK(link.st_mode)) {
        // A link to a file yet to be made: make it where the link points.
        existing.reset(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666));
        if (!existing.valid())
            return FileErrorFromErrno(errno, path);
        replace = false;
    }
    if (!replace)
        return WriteInPlace(existing, bytes, path);

    std::string temp;
    int err = 0;
    Fd out(CreateSibling(path, temp, err));
    if (!out.valid()) {
        if (existing.valid() && FolderRefusesEntry(err))
            return WriteInPlace(existing, bytes, path);
        return FileErrorFromErrno(err, path);
    }
    if (existing.valid() && !CopyMetadata(existing.get(), st, out.get())) {
        ::unlink(temp.c_str());
        return WriteInPlace(existing, bytes, path);
    }
    FileError e;
    for (std::size_t k = 0; k < static_cast<std::size_t>(kHighscoreRanks) && !e; ++k) {
        e = WriteRecord(out.get(), bytes.data() + k * kHighscoreRecordSize, 0, false, path);
    }
    if (!e && ::fsync(out.get()) != 0)
        e = FileErrorFromErrno(errno, path);
    if (!e)
        e = CloseChecked(out, path);
    if (e) {
        ::unlink(temp.c_str());
        return e;
    }
    if (::rename(temp.c_str(), path.c_str()) == 0)
        return SyncFolder(path);
    err = errno;
    ::unlink(temp.c_str());
    if (existing.valid() && RenameRefused(err))
        return WriteInPlace(existing, bytes, path);
    return FileErrorFromErrno(err, path);
}

}  // namespace

std::string FileErrorMessage(const FileError& error)
{
    switch (error.failure) {
    case FileFailure::None: return {};
    case FileFailure::FileNotFound: return "Datei nicht gefunden.";
    case FileFailure::InvalidFileName: return "Ungültiger Dateiname.";
    case FileFailure::TooManyOpenFiles: return "Zu viele geöffnete Dateien.";
    case FileFailure::AccessDenied: return "Dateizugriff verweigert.";
    case FileFailure::ReadPastEnd: return "Versuch hinter dem Dateiende zu lesen.";
    case FileFailure::DiskFull: return "Zu wenig Speicherplatz.";
    case FileFailure::Other: return "E/A-Fehler " + std::to_string(error.code) + ".";
    }
    return "E/A-Fehler " + std::to_string(error.code) + ".";
}

FileError FileErrorFromErrno(int err, const std::string& path)
{
    switch (err) {
    case 0: return {};
    case ENOENT: return {FolderMissing(path) ? FileFailure::InvalidFileName : FileFailure::FileNotFound, err};
    case ENOTDIR:
    case ENAMETOOLONG: return {FileFailure::InvalidFileName, err};
    case EMFILE:
    case ENFILE: return {FileFailure::TooManyOpenFiles, err};
    // A folder where the file should be cannot be opened as a file: refused,
    // as the platform the file format comes from reports it.
    case EISDIR:
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY: return {FileFailure::AccessDenied, err};
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return {FileFailure::DiskFull, err};
    default: return {FileFailure::Other, err};
    }
}

std::size_t MemoryRecordSource::Read(unsigned char* buffer, std::size_t size, int& err)
{
    err = 0;
    const std::size_t n = std::min(size, bytes_.size() - position_);
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(position_), n, buffer);
    position_ += n;
    return n;
}

std::uint64_t MemoryRecordSource::Position(int& err)
{
    err = 0;
    return position_;
}

std::uint64_t MemoryRecordSource::Size(int& err)
{
    err = 0;
    return bytes_.size();
}

FileError ReadHighscoreRecords(RecordSource& source, HighscoreTable& highscores, const std::string& path)
{
    for (int k = 1; k <= kHighscoreRanks; ++k) {
        // A short read fills only the front of the record; the rest keeps
        // what entry k held.
        auto record = EncodeHighscoreRecord(highscores[k]);
        int err = 0;
        const std::size_t got = source.Read(record.data(), record.size(), err);
        if (got > 0)
            highscores[k] = DecodeHighscoreRecord(record.data());
        if (err != 0)
            return FileErrorFromErrno(err, path);
        if (got < record.size())
            return {FileFailure::ReadPastEnd, 0};

        const std::uint64_t position = source.Position(err);
        if (err != 0)
            return FileErrorFromErrno(err, path);
        const std::uint64_t size = source.Size(err);
        if (err != 0)
            return FileErrorFromErrno(err, path);
        if (position >= size)
            break;
        // Five whole records and more behind them: whole records beyond the
        // table are skipped, but a partial one still means a damaged file.
        if (k == kHighscoreRanks && size % kHighscoreRecordSize != 0)
            return {FileFailure::ReadPastEnd, 0};
    }
    return {};
}

FileError ReadHighscoreFile(HighscoreTable& highscores, const std::string& path)
{
    // Read and write access although only reading follows: a file that may
    // not be written is refused here already. O_NONBLOCK keeps a FIFO under
    // that name from hanging the game; regular files ignore it.
    Fd fd;
    if (auto e = OpenLocked(path, O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, fd))
        return e;
    FileRecordSource source(fd.get());
    if (auto e = ReadHighscoreRecords(source, highscores, path))
        return e;
    return CloseChecked(fd, path);
}

FileError WriteHighscoreFile(const HighscoreTable& highscores, const std::string& path)
{
    const FileSizeSignalIgnored fileSizeLimitFails;
    // The existing file, opened for writing without emptying it: that it may
    // be written is checked here (replacing it through the folder would
    // otherwise overrule its write protection), and it is the descriptor for
    // writing in place.
    Fd existing;
    if (auto e = OpenLocked(path, O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, existing);
        e && e.code != ENOENT) {
        return e;
    }
    return WriteOpened(existing, EncodeTable(highscores), path);
}

FileError EnterHighscoreFile(HighscoreTable& highscores, const THighscoreEntry& result,
                             const std::string& path)
{
    const FileSizeSignalIgnored fileSizeLimitFails;
    Fd fd;
    if (auto e = OpenLocked(path, O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, fd))
        return e;
    FileRecordSource source(fd.get());
    if (auto e = ReadHighscoreRecords(source, highscores, path))
        return e;
    const int rank = HighscoreRank(highscores, result.score);
    if (rank == 0)
        return CloseChecked(fd, path);
    EnterHighscore(highscores, rank, result);
    return WriteOpened(fd, EncodeTable(highscores), path);
}

bool HighscoreFileExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

}  // namespace rondelix
