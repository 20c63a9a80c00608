// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "highscore_io.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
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

// The whole table in one call, at the file's first byte or at its current
// position. A regular file takes less than asked only when it cannot grow
// (no space, a size limit); the next attempt would only say why, so anything
// short of the whole table is a full disk. One call is also what keeps a
// kill from tearing a table written in place: the kernel copies a write
// within one page whole or not at all.
FileError WriteTable(int fd, const Bytes& bytes, bool atStart, const std::string& path)
{
    for (;;) {
        const ssize_t n =
            atStart ? ::pwrite(fd, bytes.data(), bytes.size(), 0) : ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return FileErrorFromErrno(errno, path);
        if (static_cast<std::size_t>(n) < bytes.size())
            return {FileFailure::DiskFull, 0};
        return {};
    }
}

FileError SyncChecked(int fd, const std::string& path)
{
    // EINVAL: something that cannot be synced (a device, a pipe).
    if (::fsync(fd) != 0 && errno != EINVAL)
        return FileErrorFromErrno(errno, path);
    return {};
}

FileError CloseChecked(Fd& fd, const std::string& path)
{
    if (::close(fd.release()) != 0 && errno != EINTR)
        return FileErrorFromErrno(errno, path);
    return {};
}

// Writing over the existing file: the table from its first byte, records of
// an older, longer file cut off behind it, then synced. Used where replacing
// the file would change what its names refer to or is refused.
FileError WriteInPlace(Fd& fd, const Bytes& bytes, const std::string& path)
{
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return FileErrorFromErrno(errno, path);
    if (auto e = WriteTable(fd.get(), bytes, true, path))
        return e;
    // Cut after the write: killed in between, the file still begins with the
    // new table, and whole records behind the fifth are not read.
    if (S_ISREG(st.st_mode) && st.st_size > static_cast<off_t>(kHighscoreFileSize) &&
        ::ftruncate(fd.get(), static_cast<off_t>(kHighscoreFileSize)) != 0) {
        return FileErrorFromErrno(errno, path);
    }
    if (auto e = SyncChecked(fd.get(), path))
        return e;
    return CloseChecked(fd, path);
}

// ----- who wrote a temporary file or holds the lock file -----------------
//
// "<boot>_<pid namespace>_<pid>": the kernel's boot id tells this machine's
// present boot from other machines (a shared network folder) and from
// earlier boots; the namespace tells containers apart. A PID means something
// only where both agree; elsewhere the age of the file is all there is.

std::string FirstLine(const char* file)
{
    Fd fd(::open(file, O_RDONLY | O_CLOEXEC));
    if (!fd.valid())
        return {};
    char buffer[128];
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    std::string line(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
    line.erase(std::remove_if(line.begin(), line.end(),
                              [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }),
               line.end());
    return line;
}

std::string PidNamespace()
{
    struct stat st {};
    if (::stat("/proc/self/ns/pid", &st) != 0)
        return {};
    return std::to_string(st.st_dev) + "x" + std::to_string(st.st_ino);
}

// The writer's mark: empty parts where the system does not tell them, and
// such a mark is never judged by its PID.
std::string OwnerMark()
{
    const std::string boot = FirstLine("/proc/sys/kernel/random/boot_id");
    const std::string ns = PidNamespace();
    return (boot.empty() ? "0" : boot) + "_" + (ns.empty() ? "0" : ns) + "_" + std::to_string(::getpid());
}

// A file of another machine, boot or namespace is stale only after this
// long: no live copy holds the lock or a temporary file for minutes.
constexpr std::chrono::minutes kForeignStale{10};

bool MarkStale(const std::string& mark, const struct stat& st)
{
    const auto age = std::chrono::system_clock::now() - std::chrono::system_clock::from_time_t(st.st_mtime);
    if (age > kForeignStale)
        return true;
    const std::size_t last = mark.rfind('_');
    if (last == std::string::npos || last + 1 >= mark.size())
        return false;
    const std::string digits = mark.substr(last + 1);
    if (digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const std::string mine = OwnerMark();
    const std::size_t myLast = mine.rfind('_');
    if (mark.compare(0, last, mine, 0, myLast) != 0 || mine.compare(0, 2, "0_") == 0 ||
        mine.find("_0_") != std::string::npos) {
        return false;  // another machine, boot or namespace, or one not known
    }
    const auto pid = static_cast<pid_t>(std::stol(digits));
    return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
}

std::string SiblingPrefix(const std::string& path)
{
    return (path.find('/') == std::string::npos ? std::string() : FolderOf(path) + "/") + "." +
           BaseNameOf(path) + ".";
}

// A new, empty file beside `path` that no one else has opened:
// "<prefix><mark>.<n>.tmp".
int CreateSibling(const std::string& path, std::string& name, int& err)
{
    static std::atomic<unsigned> counter = 0;
    const std::string prefix = SiblingPrefix(path) + OwnerMark() + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = prefix + std::to_string(++counter) + ".tmp";
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST)
            break;
    }
    err = errno;
    return -1;
}

// Temporary files that a copy of the game left when it died in the middle
// of a write: "<prefix><mark>.<n>.tmp" whose writer is gone.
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
        if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
            !name.ends_with(".tmp")) {
            continue;
        }
        const std::string rest = name.substr(prefix.size(), name.size() - prefix.size() - 4);
        const std::size_t dot = rest.rfind('.');
        struct stat st {};
        if (dot == std::string::npos ||
            ::fstatat(::dirfd(folder), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            !MarkStale(rest.substr(0, dot), st)) {
            continue;
        }
        ::unlinkat(::dirfd(folder), name.c_str(), 0);
    }
    ::closedir(folder);
}

bool FolderRefusesEntry(int err) { return err == EACCES || err == EPERM || err == EROFS; }

bool RenameRefused(int err)
{
    // EBUSY/EXDEV: the name is a mount point of its own (a bind-mounted file).
    return FolderRefusesEntry(err) || err == EBUSY || err == EXDEV;
}

// A file-size limit (RLIMIT_FSIZE) would kill the program with SIGXFSZ at
// the write that crosses it. Ignored while the file is written, the write
// fails with EFBIG instead: a short write, reported as a full disk, and the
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

// ----- the lock ------------------------------------------------------------
//
// Another copy of the game holds the lock only while it reads or writes,
// which a slow disk or a network folder can stretch to seconds. The lock is
// the file's own flock where the file system has it; where it has not, a
// lock file beside the table, made exclusively and removed afterwards, that
// carries its holder's mark, so that one left by a copy that died is taken
// for stale and one of a live copy elsewhere never is.

std::atomic<long long> lockWaitMs{30000};

bool NoFlockHere(int err) { return err == ENOLCK || err == EOPNOTSUPP || err == ENOSYS; }

class LockFile {
public:
    LockFile() = default;
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;
    ~LockFile() { Release(); }

    // 0, or the errno that ends the wait (EWOULDBLOCK when it ran out). A
    // folder that takes no new file cannot hold it: then the table is used
    // unlocked, as it is the only way to use it at all.
    int Take(const std::string& path, std::chrono::steady_clock::time_point deadline)
    {
        const std::string name = SiblingPrefix(path) + "lock";
        auto pause = std::chrono::milliseconds(1);
        for (;;) {
            Fd fd(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644));
            if (fd.valid()) {
                const std::string mark = OwnerMark() + "\n";
                struct stat st {};
                if (::write(fd.get(), mark.data(), mark.size()) != static_cast<ssize_t>(mark.size()) ||
                    ::fstat(fd.get(), &st) != 0) {
                    const int err = errno;
                    ::unlink(name.c_str());
                    return err != 0 ? err : ENOSPC;
                }
                name_ = name;
                dev_ = st.st_dev;
                ino_ = st.st_ino;
                return 0;
            }
            if (FolderRefusesEntry(errno))
                return 0;
            if (errno != EEXIST)
                return errno;
            BreakIfStale(name);
            if (std::chrono::steady_clock::now() >= deadline)
                return EWOULDBLOCK;
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, std::chrono::milliseconds(20));
        }
    }

    void Release()
    {
        if (name_.empty())
            return;
        struct stat st {};
        if (::stat(name_.c_str(), &st) == 0 && st.st_dev == dev_ && st.st_ino == ino_)
            ::unlink(name_.c_str());
        name_.clear();
    }

private:
    static void BreakIfStale(const std::string& name)
    {
        Fd fd(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
        struct stat st {};
        if (!fd.valid() || ::fstat(fd.get(), &st) != 0)
            return;
        char buffer[160];
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        std::string mark(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
        // A mark without its line end: its maker is still writing it, or
        // died before it was done.
        const auto end = mark.find('\n');
        const bool unfinished =
            end == std::string::npos &&
            std::chrono::system_clock::now() - std::chrono::system_clock::from_time_t(st.st_mtime) >
                std::chrono::seconds(5);
        if (!unfinished && (end == std::string::npos || !MarkStale(mark.substr(0, end), st)))
            return;
        // Only the file judged: a new one made meanwhile by a live copy stays.
        struct stat now {};
        if (::stat(name.c_str(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino)
            ::unlink(name.c_str());
    }

    std::string name_;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
};

// The exclusive lock of one operation on the table: 0 or an errno.
int Flock(int fd, std::chrono::steady_clock::time_point deadline)
{
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return 0;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline)
            return errno;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
}

FileError LockTimedOut() { return {FileFailure::Other, EWOULDBLOCK, true}; }

// Opens `path` and takes the lock. Under flock, while this copy waits,
// another one's write may put a new file under the name; the lock would then
// guard a file that nobody reads any more, so the name is opened again.
// Under the lock file the table is opened only once the lock is held.
FileError OpenLocked(const std::string& path, int flags, Fd& fd, LockFile& lockFile)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(lockWaitMs.load());
    for (;;) {
        fd.reset(::open(path.c_str(), flags));
        if (!fd.valid())
            return FileErrorFromErrno(errno, path);
        const int err = Flock(fd.get(), deadline);
        if (NoFlockHere(err)) {
            fd.reset(-1);
            if (const int e = lockFile.Take(path, deadline))
                return e == EWOULDBLOCK ? LockTimedOut() : FileErrorFromErrno(e, path);
            fd.reset(::open(path.c_str(), flags));
            return fd.valid() ? FileError{} : FileErrorFromErrno(errno, path);
        }
        if (err == EWOULDBLOCK)
            return LockTimedOut();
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
            return LockTimedOut();
    }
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
    return SyncChecked(folder.get(), path);
}

// Puts the new file `temp` under `path`. With `noReplace` (there was no file
// to begin with) a file that another copy made meanwhile is kept: EEXIST.
// Where the file system cannot rename without replacing, a second name
// does the same; where it has no second names either, the name is tested
// just before the rename.
int PutInPlace(const std::string& temp, const std::string& path, bool noReplace)
{
    if (!noReplace)
        return ::rename(temp.c_str(), path.c_str()) == 0 ? 0 : errno;
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    if (::link(temp.c_str(), path.c_str()) == 0) {
        ::unlink(temp.c_str());
        return 0;
    }
    if (errno == EEXIST)
        return errno;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0)
        return EEXIST;
    return ::rename(temp.c_str(), path.c_str()) == 0 ? 0 : errno;
}

// The write of `bytes` to `path`. `existing` is the file under that name,
// opened for writing and locked, or not open when there is none. The route
// it takes:
//
//   under the name                       the new file beside it            route
//   a plain file of one name             made, given the old file's owner, replace: write it,
//                                        mode and attributes               sync it, rename
//   a plain file of one name             refused by the folder; the owner, in place
//                                        mode or attributes not given; the
//                                        rename refused (a bind mount)
//   a link, a file of several names,     (not made)                        in place
//   or something else than a plain file
//   a link to no file yet                (not made)                        in place, in a file
//                                                                          made where it points
//   nothing                              made                              replace, but never a
//                                                                          file made meanwhile
//   nothing                              refused                           the failure
//
// In place means one write of the whole table at the file's first byte,
// then sync: a kill leaves the old table or the new one, like the rename.
// `taken` reports a file that another copy made while this one wrote.
FileError WriteOpened(Fd& existing, const Bytes& bytes, const std::string& path, bool& taken)
{
    taken = false;
    RemoveStaleSiblings(path);

    struct stat link {};
    const bool haveEntry = ::lstat(path.c_str(), &link) == 0;
    struct stat st {};
    if (existing.valid()) {
        if (::fstat(existing.get(), &st) != 0)
            return FileErrorFromErrno(errno, path);
        if (!haveEntry || !S_ISREG(link.st_mode) || !S_ISREG(st.st_mode) || st.st_nlink != 1)
            return WriteInPlace(existing, bytes, path);
    } else if (haveEntry && S_ISLNK(link.st_mode)) {
        existing.reset(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666));
        if (!existing.valid())
            return FileErrorFromErrno(errno, path);
        return WriteInPlace(existing, bytes, path);
    }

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
    FileError e = WriteTable(out.get(), bytes, false, path);
    if (!e)
        e = SyncChecked(out.get(), path);
    if (!e)
        e = CloseChecked(out, path);
    if (e) {
        ::unlink(temp.c_str());
        return e;
    }
    err = PutInPlace(temp, path, !existing.valid());
    if (err == 0)
        return SyncFolder(path);
    ::unlink(temp.c_str());
    if (err == EEXIST && !existing.valid()) {
        taken = true;
        return {};
    }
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
    LockFile lockFile;
    if (auto e = OpenLocked(path, O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, fd, lockFile))
        return e;
    FileRecordSource source(fd.get());
    if (auto e = ReadHighscoreRecords(source, highscores, path))
        return e;
    return CloseChecked(fd, path);
}

namespace {

// `keepNew`: a file that another copy makes while this one writes is kept
// (the start-up step); otherwise the write starts over, now over that file.
FileError WriteTableFile(const HighscoreTable& highscores, const std::string& path, bool keepNew)
{
    const FileSizeSignalIgnored fileSizeLimitFails;
    const Bytes bytes = EncodeTable(highscores);
    for (;;) {
        // The existing file, opened for writing without emptying it: that it
        // may be written is checked here (replacing it through the folder
        // would otherwise overrule its write protection), and it is the
        // descriptor for writing in place.
        Fd existing;
        LockFile lockFile;
        if (auto e = OpenLocked(path, O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, existing, lockFile);
            e && e.code != ENOENT) {
            return e;
        }
        if (keepNew && existing.valid())
            return CloseChecked(existing, path);
        bool taken = false;
        const FileError e = WriteOpened(existing, bytes, path, taken);
        if (!taken || keepNew)
            return e;
    }
}

}  // namespace

FileError WriteHighscoreFile(const HighscoreTable& highscores, const std::string& path)
{
    return WriteTableFile(highscores, path, false);
}

FileError CreateHighscoreFile(const HighscoreTable& highscores, const std::string& path)
{
    return WriteTableFile(highscores, path, true);
}

FileError EnterHighscoreFile(HighscoreTable& highscores, const THighscoreEntry& result,
                             const std::string& path)
{
    const FileSizeSignalIgnored fileSizeLimitFails;
    Fd fd;
    LockFile lockFile;
    if (auto e = OpenLocked(path, O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, fd, lockFile))
        return e;
    FileRecordSource source(fd.get());
    if (auto e = ReadHighscoreRecords(source, highscores, path))
        return e;
    const int rank = HighscoreRank(highscores, result.score);
    if (rank == 0)
        return CloseChecked(fd, path);
    EnterHighscore(highscores, rank, result);
    bool taken = false;
    return WriteOpened(fd, EncodeTable(highscores), path, taken);
}

bool IsLockTimeout(const FileError& error) { return error.lockTimeout; }

void SetHighscoreLockWait(std::chrono::milliseconds wait) { lockWaitMs = wait.count(); }

bool HighscoreFileExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

}  // namespace rondelix
