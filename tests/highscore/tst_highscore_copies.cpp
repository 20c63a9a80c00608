// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// No result lost, whatever the disk or another copy of the game does: copies
// of the game as real processes meet a slow fsync, a lock held for seconds,
// a file system without flock and each other from PID namespaces of their
// own; and a copy killed before or after each of its file calls leaves the
// old table or the new one, on the replacing path and in place.
#include "game_copies.h"
#include "highscore.h"
#include "highscore_fixture.h"
#include "highscore_io.h"
#include "syscall_trace.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace rondelix;
using namespace rdxtest;
using namespace std::chrono_literals;

namespace {

const QByteArray kOld = Records({{"Ada", 500}, {"Bob", 400}, {"Cy", 300}, {"Dee", 200}, {"Eve", 100}});
const HighscoreTable kNewTable = Table({{"Zoe", 3}, {"Yul", 2}, {"", 1}, {"Wim", 0}, {"Vic", -1}});
const QByteArray kNew = Records({{"Zoe", 3}, {"Yul", 2}, {"", 1}, {"Wim", 0}, {"Vic", -1}});
const QByteArray kOldWithNeu = Records({{"Ada", 500}, {"Neu", 450}, {"Bob", 400}, {"Cy", 300}, {"Dee", 200}});
const QByteArray kDefault = Record("leer", 0).repeated(5);

// Three results that all enter kOld, whatever the order of their entries.
struct Player {
    int points;
    const char* name;
};
constexpr Player kPlayers[] = {{460, "Eins"}, {450, "Zwei"}, {440, "Drei"}};

QByteArray AllEntered(int copies)
{
    std::vector<std::pair<QByteArray, qint32>> rows{{"Ada", 500}};
    for (int k = 0; k < copies; ++k)
        rows.emplace_back(kPlayers[k].name, kPlayers[k].points);
    for (const auto& old : {std::pair<QByteArray, qint32>{"Bob", 400}, {"Cy", 300}, {"Dee", 200}})
        rows.push_back(old);
    rows.resize(5);
    return Records(rows);
}

bool PutFile(const std::string& path, const QByteArray& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && ok;
}

QByteArray Contents(const std::string& path) { return ReadAll(QString::fromStdString(path)); }

// A pipe whose ends are closed with it.
struct Pipe {
    int fds[2] = {-1, -1};
    Pipe()
    {
        if (::pipe(fds) != 0)
            fds[0] = fds[1] = -1;
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    ~Pipe()
    {
        for (const int fd : fds) {
            if (fd >= 0)
                ::close(fd);
        }
    }
    bool Wait() const
    {
        char c;
        return ::read(fds[0], &c, 1) == 1;
    }
    bool Tell() const
    {
        const char c = 'g';
        return ::write(fds[1], &c, 1) == 1;
    }
};

// Another process that holds the file's lock for `time`, then lets go.
pid_t HoldLock(const std::string& path, std::chrono::milliseconds time, const Pipe& held)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
            ::_exit(1);
        held.Tell();
        ::usleep(static_cast<useconds_t>(time.count() * 1000));
        ::_exit(0);
    }
    return pid;
}

// ----- the kill sweep ------------------------------------------------------

enum class SweepOp { Write, GameEnd, DefaultFile };

// The system calls that touch files (x86-64 numbers, as the tracer sees them).
const std::set<long>& FileCalls()
{
    static const std::set<long> calls{
        SYS_open,         SYS_openat,     SYS_close,     SYS_read,       SYS_pread64,   SYS_write,
        SYS_pwrite64,     SYS_lseek,      SYS_fstat,     SYS_stat,       SYS_lstat,     SYS_newfstatat,
        SYS_statx,        SYS_fsync,      SYS_fdatasync, SYS_ftruncate,  SYS_rename,    SYS_renameat,
        SYS_renameat2,    SYS_link,       SYS_linkat,    SYS_unlink,     SYS_unlinkat,  SYS_flock,
        SYS_fcntl,        SYS_fchmod,     SYS_fchown,    SYS_flistxattr, SYS_fgetxattr, SYS_fsetxattr,
        SYS_fremovexattr, SYS_getdents64, SYS_readlink,  SYS_kill,
    };
    return calls;
}

std::string CallName(long nr)
{
    static const std::vector<std::pair<long, const char*>> names{
        {SYS_open, "open"},
        {SYS_openat, "openat"},
        {SYS_close, "close"},
        {SYS_read, "read"},
        {SYS_pread64, "pread"},
        {SYS_write, "write"},
        {SYS_pwrite64, "pwrite"},
        {SYS_lseek, "lseek"},
        {SYS_fstat, "fstat"},
        {SYS_stat, "stat"},
        {SYS_lstat, "lstat"},
        {SYS_newfstatat, "fstatat"},
        {SYS_statx, "statx"},
        {SYS_fsync, "fsync"},
        {SYS_fdatasync, "fdatasync"},
        {SYS_ftruncate, "ftruncate"},
        {SYS_rename, "rename"},
        {SYS_renameat, "renameat"},
        {SYS_renameat2, "renameat2"},
        {SYS_link, "link"},
        {SYS_linkat, "linkat"},
        {SYS_unlink, "unlink"},
        {SYS_unlinkat, "unlinkat"},
        {SYS_flock, "flock"},
        {SYS_fcntl, "fcntl"},
        {SYS_fchmod, "fchmod"},
        {SYS_fchown, "fchown"},
        {SYS_flistxattr, "flistxattr"},
        {SYS_fgetxattr, "fgetxattr"},
        {SYS_fsetxattr, "fsetxattr"},
        {SYS_fremovexattr, "fremovexattr"},
        {SYS_getdents64, "getdents"},
        {SYS_readlink, "readlink"},
        {SYS_kill, "kill"},
    };
    for (const auto& [n, name] : names) {
        if (n == nr)
            return name;
    }
    return std::to_string(nr);
}

// Runs `op` on `path` in a traced child and kills it before (`after`
// false) or after its `cut`-th file call; cut 0 lets it run to its end.
// `calls` gets the names of the file calls it made.
std::string CutAt(const std::string& path, SweepOp op, int cut, bool after, std::vector<std::string>& calls)
{
    calls.clear();
    const auto run = [&] {
        ScriptedDialogs dialogs({"Neu"}, {true});
        HighscoreTable table;
        switch (op) {
        case SweepOp::Write: WriteHighscores(kNewTable, dialogs, path); break;
        case SweepOp::GameEnd: Checkscore(450, table, dialogs, path); break;
        case SweepOp::DefaultFile: CreateDefaultHighscores(table, dialogs, path); break;
        }
        return dialogs.log.join(QString()).contains(QLatin1String("error:")) ? 1 : 0;
    };
    int seen = 0;
    const auto stop = [&](pid_t, const __ptrace_syscall_info& info) {
        if (info.op == PTRACE_SYSCALL_INFO_ENTRY) {
            const auto nr = static_cast<long>(info.entry.nr);
            if (FileCalls().count(nr) == 0)
                return false;
            calls.push_back(CallName(nr));
            ++seen;
            return seen == cut && !after;
        }
        return info.op == PTRACE_SYSCALL_INFO_EXIT && seen == cut && after && cut > 0;
    };
    int status = 0;
    const std::string problem = TraceChild(run, stop, status);
    if (!problem.empty())
        return problem;
    if (cut == 0 && (!WIFEXITED(status) || WEXITSTATUS(status) != 0))
        return "the whole run failed: status " + std::to_string(status);
    return {};
}

}  // namespace

class TestHighscoreCopies : public QObject {
    Q_OBJECT

private slots:
    // Two or three copies confirm while the first one's disk is slow or
    // another process holds the lock for seconds: every result reaches the
    // file and no copy shows an error. The waits are printed.
    void slowDiskOrHeldLock_data()
    {
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("slowSyncMs");  // the first copy's fsync
        QTest::addColumn<int>("heldMs");      // the lock held by another process
        for (const int copies : {2, 3}) {
            QTest::addRow("fsync slowed 1 s, %d copies", copies) << copies << 1000 << 0;
            QTest::addRow("fsync slowed 3 s, %d copies", copies) << copies << 3000 << 0;
            QTest::addRow("lock held 5 s, %d copies", copies) << copies << 0 << 5000;
        }
    }
    void slowDiskOrHeldLock()
    {
        QFETCH(int, copies);
        QFETCH(int, slowSyncMs);
        QFETCH(int, heldMs);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const std::string path = dir.filePath("Highscore.rdx").toStdString();
        QVERIFY(PutFile(path, kOld));

        Pipe inSync;
        std::vector<Copy> running;
        for (int k = 0; k < copies; ++k) {
            CopySetUp setUp;
            if (k == 0 && slowSyncMs > 0) {
                setUp.prepare = [&inSync, slowSyncMs] {
                    TheSlowSync() = {inSync.fds[1], -1, std::chrono::milliseconds(slowSyncMs)};
                    return FilterFileCalls(0, true);
                };
            }
            running.push_back(
                StartCopy(path, CopyAction::GameEnd, kPlayers[k].points, kPlayers[k].name, setUp));
            QVERIFY(running.back().pid > 0);
            if (!DialogOpen(running.back())) {
                const std::string why = Collect(running.back());
                if (why.rfind("SKIP:", 0) == 0)
                    QSKIP(why.substr(5).c_str());
                QFAIL(why.c_str());
            }
        }
        Pipe held;
        pid_t holder = -1;
        if (heldMs > 0) {
            holder = HoldLock(path, std::chrono::milliseconds(heldMs), held);
            QVERIFY(held.Wait());
        } else {
            // The first copy confirms and is in its fsync, its lock held.
            QVERIFY(Go(running.front()));
            QVERIFY(inSync.Wait());
        }
        QElapsedTimer clock;
        clock.start();
        for (std::size_t k = heldMs > 0 ? 0 : 1; k < running.size(); ++k)
            QVERIFY(Go(running[k]));
        QString waits;
        for (std::size_t k = 0; k < running.size(); ++k) {
            const std::string verdict = Collect(running[k]);
            waits += QStringLiteral(" %1 %2 ms").arg(kPlayers[k].name).arg(clock.elapsed());
            QVERIFY2(verdict.empty(), verdict.c_str());
        }
        if (holder > 0)
            QCOMPARE(::waitpid(holder, nullptr, 0), holder);
        qInfo("entered after:%s", qPrintable(waits));
        QCOMPARE(Contents(path).toHex(' '), AllEntered(copies).toHex(' '));
        QCOMPARE(Strays(dir.path()), QStringList());
    }

    // Three copies confirm at the same moment on a file system without
    // flock, round after round: the lock file beside the table puts them in
    // line, and no result is lost.
    void noFlockThreeAtOnce()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const std::string path = dir.filePath("Highscore.rdx").toStdString();
        constexpr int kRounds = 50;
        int whole = 0;
        for (int round = 0; round < kRounds; ++round) {
            QVERIFY(PutFile(path, kOld));
            std::vector<Copy> running;
            for (const Player& player : kPlayers) {
                CopySetUp setUp;
                setUp.prepare = [] { return FilterFileCalls(ENOLCK, false); };
                running.push_back(StartCopy(path, CopyAction::GameEnd, player.points, player.name, setUp));
                QVERIFY(running.back().pid > 0);
                if (!DialogOpen(running.back())) {
                    const std::string why = Collect(running.back());
                    if (why.rfind("SKIP:", 0) == 0)
                        QSKIP(why.substr(5).c_str());
                    QFAIL(why.c_str());
                }
            }
            for (const Copy& copy : running)
                QVERIFY(Go(copy));
            for (Copy& copy : running) {
                const std::string verdict = Collect(copy);
                QVERIFY2(verdict.empty(), verdict.c_str());
            }
            QCOMPARE(Contents(path).toHex(' '), AllEntered(3).toHex(' '));
            QCOMPARE(Strays(dir.path()), QStringList());
            ++whole;
        }
        qInfo("without flock: %d of %d rounds kept all three results", whole, kRounds);
    }

    // Without flock, a lock file that its copy left when it died is taken
    // for stale at once, as is one left long ago elsewhere or one whose mark
    // was never finished; one of a live copy elsewhere is waited for until
    // the wait runs out, and stays.
    void lockFileLeft_data()
    {
        QTest::addColumn<QString>("mark");  // what the lock file holds; %1 a PID gone here
        QTest::addColumn<int>("age");       // seconds
        QTest::addColumn<bool>("stale");
        const Marks marks = MarkPrefixes();
        QTest::newRow("its copy died") << marks.here + "%1\n" << 0 << true;
        QTest::newRow("another machine, long ago") << marks.otherBoot + "%1\n" << 3600 << true;
        QTest::newRow("another namespace, long ago") << marks.otherNamespace + "%1\n" << 3600 << true;
        QTest::newRow("mark never finished") << marks.here + "%1" << 60 << true;
        QTest::newRow("a live copy on another machine") << marks.otherBoot + "%1\n" << 0 << false;
        QTest::newRow("a live copy in another namespace") << marks.otherNamespace + "%1\n" << 0 << false;
    }
    void lockFileLeft()
    {
        QFETCH(QString, mark);
        QFETCH(int, age);
        QFETCH(bool, stale);
        QVERIFY(!MarkPrefixes().here.isEmpty());
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const std::string path = dir.filePath("Highscore.rdx").toStdString();
        const QString lock = dir.filePath(".Highscore.rdx.lock");
        QVERIFY(PutFile(path, kOld));
        const pid_t gone = ::fork();
        if (gone == 0)
            ::_exit(0);
        QCOMPARE(::waitpid(gone, nullptr, 0), gone);
        QVERIFY(WriteAll(lock, mark.arg(gone).toLatin1()));
        QVERIFY(Age(lock, age));

        Pipe verdict;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::alarm(30);
            std::string errors = FilterFileCalls(ENOLCK, false);
            SetHighscoreLockWait(300ms);
            ScriptedDialogs dialogs;
            if (errors.empty() && !WriteHighscores(kNewTable, dialogs, path))
                errors = dialogs.errors().join(";").toStdString();
            [[maybe_unused]] const ssize_t n = ::write(verdict.fds[1], errors.data(), errors.size());
            ::_exit(0);
        }
        ::close(verdict.fds[1]);
        verdict.fds[1] = -1;
        std::string errors;
        char buffer[256];
        ssize_t n;
        while ((n = ::read(verdict.fds[0], buffer, sizeof buffer)) > 0)
            errors.append(buffer, static_cast<std::size_t>(n));
        QCOMPARE(::waitpid(pid, nullptr, 0), pid);
        if (errors.rfind("SKIP:", 0) == 0)
            QSKIP(errors.substr(5).c_str());
        QCOMPARE(QString::fromStdString(errors), stale ? QString() : QStringLiteral("E/A-Fehler 11."));
        QCOMPARE(Contents(path), stale ? kNew : kOld);
        QCOMPARE(QFileInfo::exists(lock), !stale);
    }

    // A copy in a PID namespace of its own holds the lock (file) or has a
    // temporary file open, its fsync held; another copy in another
    // namespace, where the first one's PID names no process, must neither
    // take the lock for stale nor remove the file.
    void pidNamespaces_data()
    {
        QTest::addColumn<int>("flockErr");  // 0: flock works
        QTest::addColumn<bool>("create");   // the start-up step, no file yet
        QTest::newRow("game end, flock") << 0 << false;
        QTest::newRow("game end, no flock: the lock file") << ENOLCK << false;
        QTest::newRow("first creation: the temporary file") << 0 << true;
        QTest::newRow("first creation, no flock") << ENOLCK << true;
    }
    void pidNamespaces()
    {
        QFETCH(int, flockErr);
        QFETCH(bool, create);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const std::string path = dir.filePath("Highscore.rdx").toStdString();
        if (!create)
            QVERIFY(PutFile(path, kOld));
        const CopyAction action = create ? CopyAction::DefaultFile : CopyAction::GameEnd;

        Pipe inSync;
        Pipe release;
        CopySetUp first;
        first.pidsTaken = 1;  // PID 3 there; in the other namespace no process has it
        first.prepare = [&, flockErr] {
            TheSlowSync() = {inSync.fds[1], release.fds[0], 0ms};
            return FilterFileCalls(flockErr, true);
        };
        CopySetUp second;
        second.pidsTaken = 0;
        second.prepare = [flockErr] {
            return flockErr != 0 ? FilterFileCalls(flockErr, false) : std::string();
        };

        Copy held = StartCopy(path, action, kPlayers[0].points, kPlayers[0].name, first);
        QVERIFY(held.pid > 0);
        if (!DialogOpen(held)) {
            const std::string why = Collect(held);
            if (why.rfind("SKIP:", 0) == 0)
                QSKIP(why.substr(5).c_str());
            QFAIL(why.c_str());
        }
        Copy other = StartCopy(path, action, kPlayers[1].points, kPlayers[1].name, second);
        QVERIFY(other.pid > 0);
        QVERIFY(DialogOpen(other));
        QVERIFY(Go(held));
        QVERIFY(inSync.Wait());
        QVERIFY(Go(other));
        if (!create) {
            // It waits for the lock as long as the first copy holds it.
            QVERIFY(StillBusy(other, 500ms));
        } else {
            // Nothing to wait for: it makes the file, beside the other's.
            const std::string verdict = Collect(other);
            QVERIFY2(verdict.empty(), verdict.c_str());
        }
        QVERIFY(release.Tell());
        const std::string heldVerdict = Collect(held);
        QVERIFY2(heldVerdict.empty(), heldVerdict.c_str());
        if (!create) {
            const std::string verdict = Collect(other);
            QVERIFY2(verdict.empty(), verdict.c_str());
        }
        QCOMPARE(Contents(path).toHex(' '), (create ? kDefault : AllEntered(2)).toHex(' '));
        QCOMPARE(Strays(dir.path()), QStringList());
    }

    // A copy killed before or after each of its file calls, on the path
    // that replaces the file and on the one that writes a file of two names
    // in place: the file holds the old table or the new one, never a mix,
    // and the next write leaves nothing beside it.
    void killSweep_data()
    {
        QTest::addColumn<int>("op");
        QTest::addColumn<bool>("hardLink");
        QTest::newRow("replaced: write") << int(SweepOp::Write) << false;
        QTest::newRow("replaced: game end") << int(SweepOp::GameEnd) << false;
        QTest::newRow("replaced: default file") << int(SweepOp::DefaultFile) << false;
        QTest::newRow("in place (hard link): write") << int(SweepOp::Write) << true;
        QTest::newRow("in place (hard link): game end") << int(SweepOp::GameEnd) << true;
    }
    void killSweep()
    {
        QFETCH(int, op);
        QFETCH(bool, hardLink);
        const auto sweepOp = SweepOp(op);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const std::string path = dir.filePath("Highscore.rdx").toStdString();
        const std::string other = dir.filePath("shared.rdx").toStdString();
        const QByteArray before = sweepOp == SweepOp::DefaultFile ? QByteArray() : kOld;
        const QByteArray after = sweepOp == SweepOp::Write     ? kNew
                                 : sweepOp == SweepOp::GameEnd ? kOldWithNeu
                                                               : kDefault;
        // Every cut starts from the same folder: what an earlier cut left
        // beside the file would add calls of its own.
        const auto reset = [&] {
            for (const QString& name : Strays(dir.path(), QString()))
                ::unlink(dir.filePath(name).toLocal8Bit().constData());
            if (before.isEmpty())
                return true;
            return PutFile(path, before) && (!hardLink || ::link(path.c_str(), other.c_str()) == 0);
        };

        std::vector<std::string> calls;
        QVERIFY(reset());
        std::string problem = CutAt(path, sweepOp, 0, false, calls);
        if (problem.rfind("SKIP:", 0) == 0)
            QSKIP(problem.substr(5).c_str());
        QVERIFY2(problem.empty(), problem.c_str());
        QCOMPARE(Contents(path), after);
        const std::vector<std::string> whole = calls;
        QVERIFY(!whole.empty());

        int keptOld = 0;
        int gotNew = 0;
        QString table;
        for (int cut = 1; cut <= int(whole.size()); ++cut) {
            QString line =
                QStringLiteral("%1 %2:").arg(cut, 2).arg(QString::fromStdString(whole[cut - 1]), -10);
            for (const bool afterCall : {false, true}) {
                QVERIFY(reset());
                problem = CutAt(path, sweepOp, cut, afterCall, calls);
                QVERIFY2(problem.empty(), problem.c_str());
                const QByteArray now = Contents(path);
                const bool isOld =
                    before.isEmpty() ? !QFileInfo::exists(QString::fromStdString(path)) : now == before;
                const bool isNew = now == after;
                QVERIFY2(isOld || isNew, qPrintable(QStringLiteral("cut %1 %2 %3 left %4 bytes: %5")
                                                        .arg(afterCall ? "after" : "before")
                                                        .arg(cut)
                                                        .arg(QString::fromStdString(whole[cut - 1]))
                                                        .arg(now.size())
                                                        .arg(QString::fromLatin1(now.toHex().left(80)))));
                if (hardLink)
                    QCOMPARE(Contents(other), now);
                    // The cut fell on the call named: the run went as the whole
                    // one. (Not under AddressSanitizer, whose runtime opens a file
                    // of its own in some of the runs, not in others.)
#if !defined(__SANITIZE_ADDRESS__)
                QCOMPARE(int(calls.size()), cut);
                QCOMPARE(QString::fromStdString(calls.back()), QString::fromStdString(whole[cut - 1]));
#endif
                keptOld += isOld;
                gotNew += isNew;
                line += isNew ? QStringLiteral(" new") : QStringLiteral(" old");
                // What the killed copy left beside the file goes with the next write.
                ScriptedDialogs dialogs;
                QVERIFY(WriteHighscores(kNewTable, dialogs, path));
                QStringList left = Strays(dir.path());
                left.removeAll(QStringLiteral("shared.rdx"));
                QCOMPARE(left, QStringList());
            }
            table += line + "\n";
        }
        qInfo("%d file calls, %d cuts: %d old, %d new (call: before after)\n%s", int(whole.size()),
              2 * int(whole.size()), keptOld, gotNew, qPrintable(table));
    }
};

QTEST_APPLESS_MAIN(TestHighscoreCopies)
#include "tst_highscore_copies.moc"
