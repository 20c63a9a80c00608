// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Failures of the highscore file made real: each case runs in a child
// process that builds the situation for real (a removed folder, a lowered
// limit, a full or read-only tmpfs in a mount namespace of its own, an
// unprivileged user, a FIFO, a lock held by someone else) and then checks
// the message shown and what became of the file. Mounting needs root or a
// user namespace; where the machine offers neither, those cases skip, saying
// why. Two copies of the game entering results at once run as two children;
// the folder's sync is watched by tracing the child's system calls.
#include "game_copies.h"
#include "highscore.h"
#include "highscore_fixture.h"
#include "highscore_io.h"
#include "syscall_trace.h"

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace rondelix;
using namespace rdxtest;

namespace {

enum Situation {
    MissingFile,
    MissingFolder,         // a folder of the path does not exist
    RemovedCwd,            // the bare name, in a working directory that was removed
    PathThroughFile,       // a folder of the path is a file
    FolderInPlace,         // a folder where the file should be
    SymlinkLoop,           // the name is a link to itself
    TooManyOpenFiles,      // every descriptor the limit allows is taken
    FileSizeLimit,         // RLIMIT_FSIZE stops the write in the middle of a record
    FullDisk,              // a tiny tmpfs, filled up
    ReadOnlyMount,         // a tmpfs mounted read-only
    WriteProtectedFile,    // the file may not be written (as an unprivileged user)
    FolderRefusesNewFile,  // the folder takes no new file (as an unprivileged user)
    BindMountedFile,       // the file is a mount point of its own
    BindMountedInReadOnlyFolder,
    Fifo,                 // a named pipe under the name, no writer
    LockedByOther,        // someone else holds the file's lock and keeps it
    LockedForAWhile,      // someone else holds the lock until the first error box
    UncopyableAttribute,  // an attribute the writer may read but not set (as an unprivileged user)
    NoLocks,              // flock fails with ENOLCK, as on a file system without locks
    LocksNotSupported,    // flock fails with EOPNOTSUPP
};

enum Operation { Read, Write, Create, Check };

enum After {
    Kept,    // whatever stood under the name is unchanged
    Absent,  // nothing stands under the name
    New,     // the file holds the new table
};

const QByteArray kOld = Records({{"Ada", 500}, {"Bob", 400}, {"Cy", 300}, {"Dee", 200}, {"Eve", 100}});
const HighscoreTable kNewTable = Table({{"Zoe", 3}, {"Yul", 2}, {"", 1}, {"Wim", 0}, {"Vic", -1}});
const QByteArray kNew = Records({{"Zoe", 3}, {"Yul", 2}, {"", 1}, {"Wim", 0}, {"Vic", -1}});
// kOld after Checkscore(450) with the name "Neu".
const QByteArray kOldWithNeu = Records({{"Ada", 500}, {"Neu", 450}, {"Bob", 400}, {"Cy", 300}, {"Dee", 200}});
constexpr int kPoints = 450;
constexpr uid_t kNobody = 65534;

bool PutFile(const std::string& path, const QByteArray& bytes, mode_t mode = 0644)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && ok && ::chmod(path.c_str(), mode) == 0;
}

// What stands under a name, so "unchanged" covers folders and links too.
std::string Snapshot(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        return errno == ENOENT || errno == ENOTDIR ? "absent" : Errno("lstat");
    }
    if (S_ISDIR(st.st_mode))
        return "folder";
    if (S_ISFIFO(st.st_mode))
        return "fifo";
    if (S_ISLNK(st.st_mode)) {
        char target[256] = {};
        const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
        return "link:" + std::string(target, n > 0 ? static_cast<size_t>(n) : 0);
    }
    return "file:" + ReadAll(QString::fromStdString(path)).toHex().toStdString();
}

// Entries of `folder` that a write may have left behind.
std::string Leftovers(const std::string& folder)
{
    std::string found;
    DIR* d = ::opendir(folder.c_str());
    if (!d)
        return {};
    while (dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (n != "." && n != ".." && n != "Highscore.rdx" && n != "filler" && n != "plain")
            found += n + " ";
    }
    ::closedir(d);
    return found;
}

bool WriteProc(const char* file, const std::string& text)
{
    const int fd = ::open(file, O_WRONLY);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return ::close(fd) == 0 && ok;
}

// A mount namespace of our own, so nothing mounted here outlives the child
// or shows outside it. A normal user gets one inside a user namespace of its
// own, where it may mount a tmpfs as well.
std::string PrivateMounts()
{
    if (::geteuid() == 0) {
        if (::unshare(CLONE_NEWNS) != 0)
            return "SKIP:" + Errno("no mount namespace of our own (unshare)");
    } else {
        const std::string uid = std::to_string(::geteuid());
        const std::string gid = std::to_string(::getegid());
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            return "SKIP:" + Errno("mounting needs root or a user namespace (unshare)");
        }
        if (!WriteProc("/proc/self/setgroups", "deny") ||
            !WriteProc("/proc/self/uid_map", "0 " + uid + " 1") ||
            !WriteProc("/proc/self/gid_map", "0 " + gid + " 1")) {
            return Errno("user namespace id maps");
        }
    }
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        // In a chroot whose root folder is not a mount of its own there is no
        // mount at "/" to make private, and mounting here would show outside.
        if (errno == EINVAL)
            return "SKIP:" + Errno("/ is not a mount point (a chroot?), so mounts cannot be made private");
        return Errno("make mounts private");
    }
    return {};
}

std::string MountTmpfs(const std::string& at, const char* options)
{
    if (::mount("tmpfs", at.c_str(), "tmpfs", 0, options) != 0)
        return Errno("mount tmpfs");
    return {};
}

std::string DropToNobody()
{
    if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
        ::setresuid(kNobody, kNobody, kNobody) != 0) {
        return Errno("drop to nobody");
    }
    return {};
}

// Takes the whole of a filesystem's free space.
std::string Fill(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return Errno("open filler");
    char block[512] = {};
    ssize_t n;
    while ((n = ::write(fd, block, sizeof block)) > 0) {
    }
    const int err = errno;
    ::close(fd);
    if (n < 0 && err == ENOSPC)
        return {};
    return "filler stopped without ENOSPC";
}

// The case itself, in the child. Returns "" when all is as expected,
// "SKIP:<reason>" when the machine cannot build the situation, else what
// went wrong.
std::string RunCase(const std::string& base, Situation situation, Operation op, const std::string& message,
                    After after, rlim_t sizeLimit)
{
    const std::string work = base + "/w";
    if (::mkdir(work.c_str(), 0755) != 0)
        return Errno("mkdir work");
    std::string path = work + "/Highscore.rdx";
    bool defaultPath = false;
    bool unprivileged = false;
    // Which situations hold the old table under the name to begin with.
    bool withFile = op != Create;

    switch (situation) {
    case MissingFile: withFile = false; break;
    case MissingFolder:
        path = work + "/gone/Highscore.rdx";
        withFile = false;
        break;
    case RemovedCwd: {
        const std::string cwd = work + "/cwd";
        if (::mkdir(cwd.c_str(), 0755) != 0 || ::chdir(cwd.c_str()) != 0 || ::rmdir(cwd.c_str()) != 0) {
            return Errno("remove the working directory");
        }
        path = "Highscore.rdx";
        defaultPath = true;
        withFile = false;
        break;
    }
    case PathThroughFile:
        if (!PutFile(work + "/plain", "x"))
            return Errno("plain file");
        path = work + "/plain/Highscore.rdx";
        withFile = false;
        break;
    case FolderInPlace:
        if (::mkdir(path.c_str(), 0755) != 0)
            return Errno("mkdir in place");
        withFile = false;
        break;
    case SymlinkLoop:
        if (::symlink("Highscore.rdx", path.c_str()) != 0)
            return Errno("symlink");
        withFile = false;
        break;
    case FullDisk:
    case ReadOnlyMount:
    case BindMountedInReadOnlyFolder: {
        if (auto e = PrivateMounts(); !e.empty())
            return e;
        if (auto e = MountTmpfs(work, situation == FullDisk ? "size=8k,mode=0755" : "size=64k,mode=0755");
            !e.empty()) {
            return e;
        }
        break;
    }
    case BindMountedFile:
        if (auto e = PrivateMounts(); !e.empty())
            return e;
        break;
    case WriteProtectedFile:
    case FolderRefusesNewFile:
    case UncopyableAttribute: unprivileged = true; break;
    case Fifo:
        if (::mkfifo(path.c_str(), 0666) != 0)
            return Errno("mkfifo");
        withFile = false;
        break;
    case NoLocks:
    case LocksNotSupported:
        if (auto e = FilterFileCalls(situation == NoLocks ? ENOLCK : EOPNOTSUPP, false); !e.empty())
            return e;
        break;
    case LockedByOther:
    case LockedForAWhile:
        // Held on purpose: the wait need not be a healthy disk's.
        SetHighscoreLockWait(std::chrono::milliseconds(300));
        break;
    case TooManyOpenFiles:
    case FileSizeLimit: break;
    }

    const bool asRoot = ::geteuid() == 0;
    if (withFile) {
        // The file's own mode: writable for everyone unless the case is its
        // write protection; as a normal user only the bits can protect it.
        const mode_t mode = situation == WriteProtectedFile ? (asRoot ? 0644 : 0444) : 0666;
        if (situation == BindMountedFile || situation == BindMountedInReadOnlyFolder) {
            const std::string source = base + "/source.rdx";
            if (!PutFile(source, kOld, mode) || !PutFile(path, "", mode))
                return Errno("bind source");
            if (::mount(source.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0)
                return Errno("bind mount");
        } else if (!PutFile(path, kOld, mode)) {
            return Errno("old file");
        }
    }
    switch (situation) {
    case FullDisk:
        if (auto e = Fill(work + "/filler"); !e.empty())
            return e;
        break;
    case ReadOnlyMount:
    case BindMountedInReadOnlyFolder:
        if (::mount("none", work.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            return Errno("remount ro");
        break;
    case WriteProtectedFile:
        // A folder anyone may write to: replacing the file through it must
        // not get round the file's own protection.
        if (::chmod(work.c_str(), 0777) != 0)
            return Errno("chmod work");
        break;
    case UncopyableAttribute:
        // The user's own file in a folder the user may write to, marked by
        // the administrator in a namespace only the administrator may set.
        if (!asRoot)
            return "SKIP:only root can set an attribute its user cannot";
        if (::chown(path.c_str(), kNobody, kNobody) != 0 || ::chmod(work.c_str(), 0777) != 0) {
            return Errno("give the file to nobody");
        }
        if (::setxattr(path.c_str(), "security.rondelix", "kept", 4, 0) != 0) {
            return "SKIP:" + Errno("security attributes (setxattr)");
        }
        break;
    case FolderRefusesNewFile:
        if (::chmod(work.c_str(), asRoot ? 0755 : 0555) != 0)
            return Errno("chmod work");
        break;
    default: break;
    }

    const std::string before = Snapshot(path);
    struct stat beforeStat {};
    ::stat(path.c_str(), &beforeStat);
    // The other holder of the lock: an open of its own, as another process.
    int holder = -1;
    if (situation == LockedByOther || situation == LockedForAWhile) {
        holder = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (holder < 0 || ::flock(holder, LOCK_EX) != 0)
            return Errno("hold the lock");
    }

    if (unprivileged && asRoot) {
        if (auto e = DropToNobody(); !e.empty())
            return e;
    }
    if (situation == FileSizeLimit) {
        // SIGXFSZ as a shell leaves it: its default ends the process.
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{sizeLimit, sizeLimit};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return Errno("RLIMIT_FSIZE");
    }
    std::vector<int> filled;
    filled.reserve(64);
    // UBSan checks a virtual call's object type once per type, through a
    // pipe; with no descriptor left that check fails on its own. Show it the
    // dialogs' type first (a read that fails before any file is open); this
    // object lives on until the descriptors are free again.
    ScriptedDialogs warmUp;
    if (situation == TooManyOpenFiles) {
        HighscoreTable scratch;
        ReadHighscores(scratch, warmUp, work + "/gone/x");
        rlimit limit{};
        if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
            return Errno("getrlimit");
        limit.rlim_cur = 64;
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
            return Errno("RLIMIT_NOFILE");
        int fd;
        while ((fd = ::open("/dev/null", O_RDONLY)) >= 0)
            filled.push_back(fd);
        if (errno != EMFILE)
            return Errno("filling the descriptor table");
    }

    // After a lock held too long, the question comes again: "&Nein" gives
    // the entry up, "&Ja" tries once more.
    ScriptedDialogs dialogs({QStringLiteral("Neu")}, {true, situation == LockedForAWhile});
    if (situation == LockedForAWhile) {
        // Released at the entry's error box, before the question comes again.
        dialogs.onError = [&holder, &dialogs, op] {
            if (dialogs.errors().size() == (op == Check ? 2 : 1)) {
                ::close(holder);
                holder = -1;
            }
        };
    }
    HighscoreTable table;
    bool ok = true;
    switch (op) {
    case Read:
        ok = defaultPath ? ReadHighscores(table, dialogs) : ReadHighscores(table, dialogs, path);
        break;
    case Write:
        ok = defaultPath ? WriteHighscores(kNewTable, dialogs) : WriteHighscores(kNewTable, dialogs, path);
        break;
    case Create:
        ok = defaultPath ? CreateDefaultHighscores(table, dialogs)
                         : CreateDefaultHighscores(table, dialogs, path);
        break;
    case Check:
        if (defaultPath) {
            Checkscore(kPoints, table, dialogs);
        } else {
            Checkscore(kPoints, table, dialogs, path);
        }
        break;
    }
    for (const int fd : filled)
        ::close(fd);  // room again for the checks below
    if (holder >= 0)
        ::close(holder);

    std::string problems;
    // A lock held too long at the game's end fails the read and then the
    // entry; neither costs the result, which is asked for all the same and
    // offered again after the entry's failure.
    const bool lockHeld = op == Check && (situation == LockedByOther || situation == LockedForAWhile);
    QStringList expectedErrors =
        message.empty() ? QStringList() : QStringList{QString::fromStdString(message)};
    if (lockHeld)
        expectedErrors << expectedErrors;
    if (dialogs.errors() != expectedErrors) {
        problems += "errors shown: [" + dialogs.errors().join("; ").toStdString() + "] ";
    }
    if (op != Check && ok != message.empty())
        problems += "wrong result; ";
    if (op == Check) {
        // The name is asked for only after a successful read; the error, if
        // any, comes last.
        const bool readSucceeds = situation == FileSizeLimit || situation == FullDisk ||
                                  situation == FolderRefusesNewFile || situation == UncopyableAttribute ||
                                  situation == NoLocks || situation == LocksNotSupported;
        const QString input = QStringLiteral("input:Highscoreeintrag|Bitte Name angeben|");
        const QString question = QStringLiteral("confirm:\"Neu\" übernehmen?");
        QStringList expectedLog;
        if (readSucceeds)
            expectedLog << input << question;
        if (lockHeld)
            expectedLog << "error:" + expectedErrors.front() << input << question;
        if (!expectedErrors.isEmpty())
            expectedLog << "error:" + expectedErrors.back();
        if (lockHeld)
            expectedLog << question;
        if (dialogs.log != expectedLog)
            problems += "log: [" + dialogs.log.join("; ").toStdString() + "] ";
    }
    const std::string now = Snapshot(path);
    switch (after) {
    case Kept:
        if (now != before)
            problems += "changed: " + now.substr(0, 80) + " ";
        break;
    case Absent:
        if (now != "absent")
            problems += "left: " + now.substr(0, 80) + " ";
        break;
    case New: {
        const QByteArray expected = op == Check    ? kOldWithNeu
                                    : op == Create ? Record("leer", 0).repeated(5)
                                                   : kNew;
        if (now != "file:" + expected.toHex().toStdString())
            problems += "not the new table: " + now.substr(0, 80) + " ";
        break;
    }
    }
    if (situation == UncopyableAttribute) {
        // Written in place: the same file, its attribute untouched.
        char value[16] = {};
        const ssize_t n = ::getxattr(path.c_str(), "security.rondelix", value, sizeof value);
        if (n != 4 || std::string(value, 4) != "kept")
            problems += "attribute lost; ";
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 || st.st_ino != beforeStat.st_ino)
            problems += "file replaced; ";
    }
    if (!defaultPath) {
        const std::string left = Leftovers(work);
        if (!left.empty())
            problems += "left beside it: " + left;
    }
    return problems;
}

// Runs RunCase in a child; its verdict comes back through a pipe. A child
// that hangs is ended by its alarm.
std::string InChild(const std::string& base, Situation s, Operation op, const std::string& message,
                    After after, rlim_t sizeLimit = 600)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return Errno("pipe");
    const pid_t pid = ::fork();
    if (pid < 0)
        return Errno("fork");
    if (pid == 0) {
        ::close(fds[0]);
        ::alarm(30);
        const std::string verdict = RunCase(base, s, op, message, after, sizeLimit);
        [[maybe_unused]] const ssize_t n = ::write(fds[1], verdict.data(), verdict.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string verdict;
    char buffer[512];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
        verdict.append(buffer, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "child died: status " + std::to_string(status) + " " + verdict;
    }
    return verdict;
}

// The system calls of interest of a child that writes the file: every sync
// (with what its descriptor names) and every rename, in order.
std::string TraceWrite(const std::string& path, bool create, std::vector<std::string>& calls)
{
    const auto run = [&] {
        ScriptedDialogs dialogs;
        HighscoreTable table;
        const bool ok = create ? CreateDefaultHighscores(table, dialogs, path)
                               : WriteHighscores(kNewTable, dialogs, path);
        return ok ? 0 : 1;
    };
    const auto stop = [&](pid_t pid, const __ptrace_syscall_info& info) {
        if (info.op != PTRACE_SYSCALL_INFO_ENTRY)
            return false;
        const auto nr = static_cast<long>(info.entry.nr);
        if (nr == SYS_fsync || nr == SYS_fdatasync) {
            const std::string fd =
                "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(info.entry.args[0]);
            char target[4096] = {};
            const ssize_t n = ::readlink(fd.c_str(), target, sizeof target - 1);
            calls.push_back("sync " + std::string(target, n > 0 ? static_cast<size_t>(n) : 0));
        }
#ifdef SYS_rename
        if (nr == SYS_rename)
            calls.push_back("rename");
#endif
        if (nr == SYS_renameat || nr == SYS_renameat2)
            calls.push_back("rename");
        return false;
    };
    int status = 0;
    const std::string problem = TraceChild(run, stop, status);
    if (!problem.empty())
        return problem;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "write failed: status " + std::to_string(status);
    return {};
}

}  // namespace

class TestHighscoreFailures : public QObject {
    Q_OBJECT

private slots:
    void errnoMapping_data()
    {
        QTest::addColumn<int>("err");
        QTest::addColumn<QString>("path");  // relative to a temporary folder
        QTest::addColumn<QString>("message");
        QTest::newRow("ENOENT, folder there") << ENOENT << "Highscore.rdx"
                                              << "Datei nicht gefunden.";
        QTest::newRow("ENOENT, folder missing") << ENOENT << "gone/Highscore.rdx"
                                                << "Ungültiger Dateiname.";
        QTest::newRow("ENOENT, deeper folder missing") << ENOENT << "gone/too/Highscore.rdx"
                                                       << "Ungültiger Dateiname.";
        QTest::newRow("ENOTDIR") << ENOTDIR << "Highscore.rdx"
                                 << "Ungültiger Dateiname.";
        QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << "Highscore.rdx"
                                      << "Ungültiger Dateiname.";
        QTest::newRow("EMFILE") << EMFILE << "Highscore.rdx"
                                << "Zu viele geöffnete Dateien.";
        QTest::newRow("ENFILE") << ENFILE << "Highscore.rdx"
                                << "Zu viele geöffnete Dateien.";
        QTest::newRow("EACCES") << EACCES << "Highscore.rdx"
                                << "Dateizugriff verweigert.";
        QTest::newRow("EPERM") << EPERM << "Highscore.rdx"
                               << "Dateizugriff verweigert.";
        QTest::newRow("EROFS") << EROFS << "Highscore.rdx"
                               << "Dateizugriff verweigert.";
        QTest::newRow("EISDIR") << EISDIR << "Highscore.rdx"
                                << "Dateizugriff verweigert.";
        QTest::newRow("ENOSPC") << ENOSPC << "Highscore.rdx"
                                << "Zu wenig Speicherplatz.";
        QTest::newRow("EDQUOT") << EDQUOT << "Highscore.rdx"
                                << "Zu wenig Speicherplatz.";
        QTest::newRow("EFBIG") << EFBIG << "Highscore.rdx"
                               << "Zu wenig Speicherplatz.";
        QTest::newRow("EIO shows its number") << EIO << "Highscore.rdx"
                                              << "E/A-Fehler 5.";
        QTest::newRow("EINVAL shows its number") << EINVAL << "Highscore.rdx"
                                                 << "E/A-Fehler 22.";
        QTest::newRow("ELOOP shows its number") << ELOOP << "Highscore.rdx"
                                                << "E/A-Fehler 40.";
    }
    void errnoMapping()
    {
        QFETCH(int, err);
        QFETCH(QString, path);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const FileError e = FileErrorFromErrno(err, dir.filePath(path).toStdString());
        QCOMPARE(QString::fromStdString(FileErrorMessage(e)), message);
        QCOMPARE(e.code, err);
    }

    void failures_data()
    {
        QTest::addColumn<int>("situation");
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("message");  // empty: succeeds
        QTest::addColumn<int>("after");

        const QString notFound = "Datei nicht gefunden.";
        const QString invalid = "Ungültiger Dateiname.";
        const QString tooMany = "Zu viele geöffnete Dateien.";
        const QString refused = "Dateizugriff verweigert.";
        const QString full = "Zu wenig Speicherplatz.";
        auto row = [](const char* name, Situation s, Operation op, const QString& m, After a) {
            QTest::newRow(name) << int(s) << int(op) << m << int(a);
        };
        row("missing file: read", MissingFile, Read, notFound, Absent);
        row("missing file: game end", MissingFile, Check, notFound, Absent);
        row("missing folder: read", MissingFolder, Read, invalid, Absent);
        row("missing folder: write", MissingFolder, Write, invalid, Absent);
        row("missing folder: default file", MissingFolder, Create, invalid, Absent);
        row("removed cwd: read", RemovedCwd, Read, invalid, Absent);
        row("removed cwd: default file", RemovedCwd, Create, invalid, Absent);
        row("removed cwd: game end", RemovedCwd, Check, invalid, Absent);
        row("path through a file: read", PathThroughFile, Read, invalid, Absent);
        row("path through a file: default file", PathThroughFile, Create, invalid, Absent);
        row("folder in place: read", FolderInPlace, Read, refused, Kept);
        row("folder in place: write", FolderInPlace, Write, refused, Kept);
        row("folder in place: default file", FolderInPlace, Create, refused, Kept);
        row("folder in place: game end", FolderInPlace, Check, refused, Kept);
        row("link loop: read", SymlinkLoop, Read, "E/A-Fehler 40.", Kept);
        row("link loop: write", SymlinkLoop, Write, "E/A-Fehler 40.", Kept);
        row("too many open files: read", TooManyOpenFiles, Read, tooMany, Kept);
        row("too many open files: write", TooManyOpenFiles, Write, tooMany, Kept);
        row("too many open files: default file", TooManyOpenFiles, Create, tooMany, Absent);
        row("full disk: write keeps the old file", FullDisk, Write, full, Kept);
        row("full disk: game end keeps the old file", FullDisk, Check, full, Kept);
        row("full disk: default file", FullDisk, Create, full, Absent);
        row("read-only mount: read", ReadOnlyMount, Read, refused, Kept);
        row("read-only mount: write", ReadOnlyMount, Write, refused, Kept);
        row("read-only mount: default file", ReadOnlyMount, Create, refused, Absent);
        row("write-protected file: read", WriteProtectedFile, Read, refused, Kept);
        row("write-protected file: write", WriteProtectedFile, Write, refused, Kept);
        row("write-protected file: game end", WriteProtectedFile, Check, refused, Kept);
        row("folder refuses a new file: default file", FolderRefusesNewFile, Create, refused, Absent);
        row("folder refuses a new file: written in place", FolderRefusesNewFile, Write, QString(), New);
        row("folder refuses a new file: game end in place", FolderRefusesNewFile, Check, QString(), New);
        row("bind-mounted file: written in place", BindMountedFile, Write, QString(), New);
        row("bind-mounted file in a read-only folder: in place", BindMountedInReadOnlyFolder, Write,
            QString(), New);
        // The open does not wait for a writer, nor does the read for data.
        row("FIFO: read", Fifo, Read, "E/A-Fehler 11.", Kept);
        row("FIFO: game end", Fifo, Check, "E/A-Fehler 11.", Kept);
        row("FIFO: write", Fifo, Write, "E/A-Fehler 6.", Kept);
        row("FIFO: default file", Fifo, Create, QString(), Kept);
        row("lock held elsewhere: read", LockedByOther, Read, "E/A-Fehler 11.", Kept);
        row("lock held elsewhere: write", LockedByOther, Write, "E/A-Fehler 11.", Kept);
        row("lock held elsewhere: game end, given up", LockedByOther, Check, "E/A-Fehler 11.", Kept);
        row("lock held elsewhere: game end, tried again", LockedForAWhile, Check, "E/A-Fehler 11.", New);
        row("attribute it cannot copy: written in place", UncopyableAttribute, Write, QString(), New);
        row("attribute it cannot copy: game end in place", UncopyableAttribute, Check, QString(), New);
        // Without locks the file is read and written as it always was.
        row("no locks (ENOLCK): read", NoLocks, Read, QString(), Kept);
        row("no locks (ENOLCK): write", NoLocks, Write, QString(), New);
        row("no locks (ENOLCK): game end", NoLocks, Check, QString(), New);
        row("locks not supported: read", LocksNotSupported, Read, QString(), Kept);
        row("locks not supported: write", LocksNotSupported, Write, QString(), New);
        row("locks not supported: game end", LocksNotSupported, Check, QString(), New);
    }
    void failures()
    {
        QFETCH(int, situation);
        QFETCH(int, operation);
        QFETCH(QString, message);
        QFETCH(int, after);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The unprivileged user must be able to reach the folder.
        QVERIFY(::chmod(dir.path().toLocal8Bit().constData(), 0755) == 0);
        std::string verdict = InChild(dir.path().toStdString(), Situation(situation), Operation(operation),
                                      message.toStdString(), After(after));
        // A folder the case closed to its user must open again for the clean-up.
        ::chmod(dir.filePath("w").toLocal8Bit().constData(), 0755);
        if (verdict.rfind("SKIP:", 0) == 0)
            QSKIP(verdict.substr(5).c_str());
        QVERIFY2(verdict.empty(), verdict.c_str());
    }

    // Two copies of the game end a game each and ask for a name at the same
    // time. Each enters its result into the file as it is when it writes,
    // by the same rule: the equal score goes above, and a result pushed out
    // meanwhile is not entered and nothing is written.
    void twoCopies_data()
    {
        QTest::addColumn<int>("firstPoints");  // the copy whose box opens first
        QTest::addColumn<int>("secondPoints");
        QTest::addColumn<bool>("firstAnswersFirst");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<bool>("lastWrites");  // whether the copy that answers last writes

        const QByteArray both =
            Records({{"Ada", 500}, {"Eins", 450}, {"Bob", 400}, {"Zwei", 350}, {"Cy", 300}});
        QTest::newRow("both entered") << 450 << 350 << true << both << true;
        QTest::newRow("both entered, the later box answered first") << 450 << 350 << false << both << true;
        QTest::newRow("equal scores: the later entry above")
            << 300 << 300 << true
            << Records({{"Ada", 500}, {"Bob", 400}, {"Zwei", 300}, {"Eins", 300}, {"Cy", 300}}) << true;
        QTest::newRow("pushed out meanwhile: nothing written")
            << 100 << 450 << false
            << Records({{"Ada", 500}, {"Zwei", 450}, {"Bob", 400}, {"Cy", 300}, {"Dee", 200}}) << false;
    }
    void twoCopies()
    {
        QFETCH(int, firstPoints);
        QFETCH(int, secondPoints);
        QFETCH(bool, firstAnswersFirst);
        QFETCH(QByteArray, expected);
        QFETCH(bool, lastWrites);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const std::string path = dir.filePath("Highscore.rdx").toStdString();
        QVERIFY(PutFile(path, kOld));

        Copy first = StartCopy(path, firstPoints, "Eins");
        QVERIFY(first.pid > 0);
        QVERIFY(DialogOpen(first));
        Copy second = StartCopy(path, secondPoints, "Zwei");
        QVERIFY(second.pid > 0);
        QVERIFY(DialogOpen(second));
        Copy& early = firstAnswersFirst ? first : second;
        Copy& late = firstAnswersFirst ? second : first;
        QCOMPARE(QString::fromStdString(Finish(early)), QString());
        struct stat between {};
        QVERIFY(::stat(path.c_str(), &between) == 0);
        QCOMPARE(QString::fromStdString(Finish(late)), QString());

        QCOMPARE(ReadAll(dir.filePath("Highscore.rdx")).toHex(' '), expected.toHex(' '));
        struct stat after {};
        QVERIFY(::stat(path.c_str(), &after) == 0);
        const bool written = after.st_ino != between.st_ino ||
                             after.st_mtim.tv_nsec != between.st_mtim.tv_nsec ||
                             after.st_mtim.tv_sec != between.st_mtim.tv_sec;
        QCOMPARE(written, lastWrites);
        QCOMPARE(QString::fromStdString(Leftovers(dir.path().toStdString())), QString());
    }

    // The new file is synced before it takes the name, and the folder after
    // it, so a power cut finds either the old file or the new one.
    void syncsFolderAfterRename_data()
    {
        QTest::addColumn<bool>("create");
        QTest::newRow("write over a file") << false;
        QTest::newRow("default file") << true;
    }
    void syncsFolderAfterRename()
    {
        QFETCH(bool, create);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        char real[4096];
        QVERIFY(::realpath(dir.path().toLocal8Bit().constData(), real) != nullptr);
        const std::string folder = real;
        const std::string path = folder + "/Highscore.rdx";
        if (!create)
            QVERIFY(PutFile(path, kOld));
        std::vector<std::string> calls;
        const std::string problem = TraceWrite(path, create, calls);
        if (problem.rfind("SKIP:", 0) == 0)
            QSKIP(problem.substr(5).c_str());
        QVERIFY2(problem.empty(), problem.c_str());
        QString seen;
        for (const std::string& c : calls)
            seen += QString::fromStdString(c) + "\n";
        const auto rename = std::find(calls.begin(), calls.end(), "rename");
        QVERIFY2(rename != calls.end(), qPrintable(seen));
        const std::string temp = "sync " + folder + "/.Highscore.rdx.";
        QVERIFY2(
            std::any_of(calls.begin(), rename, [&](const std::string& c) { return c.rfind(temp, 0) == 0; }),
            qPrintable(seen));
        QVERIFY2(std::find(rename, calls.end(), "sync " + folder) != calls.end(), qPrintable(seen));
        QCOMPARE(ReadAll(QString::fromStdString(path)), create ? Record("leer", 0).repeated(5) : kNew);
    }

    // A file-size limit at every record boundary and between them: the
    // write fails as a full disk, the program lives on, the old file (or
    // none) stays and nothing is left beside it. A limit of the whole file
    // lets it through.
    void fileSizeLimit_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("operation");
        for (const int limit : {0, 1, 130, 259, 260, 261, 400, 520, 600, 780, 900, 1040, 1299, 1300}) {
            for (const auto& [op, name] :
                 {std::pair{Write, "write"}, {Create, "default file"}, {Check, "game end"}}) {
                QTest::addRow("%d bytes: %s", limit, name) << limit << int(op);
            }
        }
    }
    void fileSizeLimit()
    {
        QFETCH(int, limit);
        QFETCH(int, operation);
        const auto op = Operation(operation);
        const bool fits = limit >= 1300;
        const After after = fits ? New : op == Create ? Absent : Kept;
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const std::string verdict =
            InChild(dir.path().toStdString(), FileSizeLimit, op,
                    fits ? std::string() : "Zu wenig Speicherplatz.", after, rlim_t(limit));
        QVERIFY2(verdict.empty(), verdict.c_str());
    }
};

QTEST_APPLESS_MAIN(TestHighscoreFailures)
#include "tst_highscore_failures.moc"
