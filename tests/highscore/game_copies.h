// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Copies of the game as real processes: each is a child that ends a game
// (or runs the start-up step) on the same file, and whose boxes answer only
// when the test says so. What a copy does to the file calls it makes can be
// set up in the child before it starts: a slowed or held fsync, a flock that
// fails as on a file system without locks, a PID namespace of its own.
#pragma once

#include "highscore.h"
#include "highscore_dialogs.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

namespace rdxtest {

inline std::string Errno(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// A copy's boxes: the input box tells the test that it is open and answers
// only when the test says so; the question is always answered "&Ja".
class HeldDialogs final : public rondelix::HighscoreDialogs {
public:
    HeldDialogs(int tell, int wait, std::string name) : tell_(tell), wait_(wait), name_(std::move(name)) {}
    std::string InputBox(std::string_view, std::string_view, std::string_view) override
    {
        Hold();
        return name_;
    }
    bool Confirm(std::string_view) override { return true; }
    void ErrorBox(std::string_view message) override { errors += std::string(message) + "; "; }
    // Tells the test that this copy is ready and waits for its word.
    void Hold()
    {
        char c = 'o';
        if (::write(tell_, &c, 1) != 1 || ::read(wait_, &c, 1) != 1)
            errors += "no word from the test; ";
    }
    std::string errors;

private:
    int tell_;
    int wait_;
    std::string name_;
};

enum class CopyAction { GameEnd, DefaultFile };

struct Copy {
    pid_t pid = -1;
    int opened = -1;   // a byte when its input box is open (or it is ready to start)
    int answer = -1;   // a byte lets the box answer
    int verdict = -1;  // the errors it showed, then end of file
};

struct CopySetUp {
    // Runs in the copy before it starts; "" or what went wrong ("SKIP:..."
    // where the machine cannot build it).
    std::function<std::string()> prepare;
    // -1: the test's PID namespace; otherwise one of its own, where this
    // many processes are made and gone before the copy, so that its PID
    // there is 2 + pidsTaken.
    int pidsTaken = -1;
};

namespace detail {

inline void RunCopy(const std::string& path, CopyAction action, int points, const std::string& name,
                    const CopySetUp& setUp, int opened, int answer, int verdict)
{
    ::alarm(60);
    HeldDialogs dialogs(opened, answer, name);
    if (setUp.prepare)
        dialogs.errors = setUp.prepare();
    if (dialogs.errors.empty()) {
        rondelix::HighscoreTable table;
        if (action == CopyAction::GameEnd) {
            rondelix::Checkscore(points, table, dialogs, path);
        } else {
            dialogs.Hold();
            rondelix::CreateDefaultHighscores(table, dialogs, path);
        }
    }
    [[maybe_unused]] const ssize_t n = ::write(verdict, dialogs.errors.data(), dialogs.errors.size());
    ::_exit(0);
}

// The first process of a PID namespace of its own: makes `taken` processes
// that end at once, then the copy, and ends as the copy ends.
[[noreturn]] inline void NamespaceInit(int taken, const std::function<void()>& copy)
{
    for (int k = 0; k < taken; ++k) {
        const pid_t pid = ::fork();
        if (pid == 0)
            ::_exit(0);
        ::waitpid(pid, nullptr, 0);
    }
    const pid_t pid = ::fork();
    if (pid == 0)
        copy();
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}

}  // namespace detail

inline Copy StartCopy(const std::string& path, CopyAction action, int points, const std::string& name,
                      const CopySetUp& setUp = {})
{
    int opened[2];
    int answer[2];
    int verdict[2];
    if (::pipe(opened) != 0 || ::pipe(answer) != 0 || ::pipe(verdict) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(opened[0]);
        ::close(answer[1]);
        ::close(verdict[0]);
        const auto copy = [&] {
            detail::RunCopy(path, action, points, name, setUp, opened[1], answer[0], verdict[1]);
        };
        if (setUp.pidsTaken < 0)
            copy();
        if (::unshare(CLONE_NEWPID) != 0) {
            const std::string why = "SKIP:" + Errno("no PID namespace of its own (unshare)");
            [[maybe_unused]] const ssize_t n = ::write(verdict[1], why.data(), why.size());
            ::_exit(0);
        }
        const pid_t init = ::fork();
        if (init == 0)
            detail::NamespaceInit(setUp.pidsTaken, copy);
        int status = 0;
        ::waitpid(init, &status, 0);
        ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
    }
    ::close(opened[1]);
    ::close(answer[0]);
    ::close(verdict[1]);
    return {pid, opened[0], answer[1], verdict[0]};
}

inline Copy StartCopy(const std::string& path, int points, const std::string& name)
{
    return StartCopy(path, CopyAction::GameEnd, points, name);
}

// Whether the copy's box is open (it is ready); false when it ended first.
inline bool DialogOpen(const Copy& copy)
{
    char c;
    return ::read(copy.opened, &c, 1) == 1;
}

inline bool Go(const Copy& copy)
{
    const char c = 'a';
    return ::write(copy.answer, &c, 1) == 1;
}

// Whether the copy is still at work after `time`: its verdict pipe stays
// open that long.
inline bool StillBusy(const Copy& copy, std::chrono::milliseconds time)
{
    pollfd p{copy.verdict, POLLIN, 0};
    return ::poll(&p, 1, static_cast<int>(time.count())) == 0;
}

// Waits for the copy to end; what it showed, or why it could not run.
inline std::string Collect(Copy& copy)
{
    std::string verdict;
    char buffer[512];
    ssize_t n;
    while ((n = ::read(copy.verdict, buffer, sizeof buffer)) > 0)
        verdict.append(buffer, static_cast<std::size_t>(n));
    int status = 0;
    ::waitpid(copy.pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        verdict += "copy died: status " + std::to_string(status);
    for (const int fd : {copy.opened, copy.answer, copy.verdict})
        ::close(fd);
    copy = {};
    return verdict;
}

// Lets the copy's box answer and waits for the copy to end.
inline std::string Finish(Copy& copy)
{
    std::string verdict = Go(copy) ? std::string() : "copy gone before its answer; ";
    return verdict + Collect(copy);
}

// ----- what a copy's file calls meet ----------------------------------------

// The first fsync of a copy that meets a slow disk (the table's own): it
// tells `tell` that it has begun and waits for a byte on `hold` (when these
// are set), so the test knows the copy holds its lock, then waits `delay`.
struct SlowSync {
    int tell = -1;
    int hold = -1;
    std::chrono::milliseconds delay{0};
};

inline SlowSync& TheSlowSync()
{
    static SlowSync slow;
    return slow;
}

#if defined(__x86_64__)
inline void OnTrappedSync(int, siginfo_t*, void* context)
{
    auto& regs = static_cast<ucontext_t*>(context)->uc_mcontext.gregs;
    SlowSync& slow = TheSlowSync();
    char c = 'f';
    if (slow.tell >= 0 && ::write(slow.tell, &c, 1) == 1 && slow.hold >= 0) {
        [[maybe_unused]] const ssize_t n = ::read(slow.hold, &c, 1);
    }
    const auto ms = slow.delay.count();
    slow = {};
    timespec pause{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
    // The sync itself, by the call the filter lets through.
    const long r = ::syscall(SYS_fdatasync, static_cast<int>(regs[REG_RDI]));
    regs[REG_RAX] = r < 0 ? -errno : r;
}
#endif

// A seccomp filter for this process from here on: flock fails with `flockErr`
// (0: it works) as where the file system has no locks, and fsync goes
// through SlowSync (when `slowSync`).
inline std::string FilterFileCalls(int flockErr, bool slowSync)
{
#if defined(__x86_64__)
    if (slowSync) {
        struct sigaction action {};
        action.sa_sigaction = OnTrappedSync;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        if (::sigaction(SIGSYS, &action, nullptr) != 0)
            return Errno("sigaction SIGSYS");
    }
    const unsigned flockAction =
        flockErr != 0 ? SECCOMP_RET_ERRNO | (static_cast<unsigned>(flockErr) & SECCOMP_RET_DATA)
                      : SECCOMP_RET_ALLOW;
    const unsigned syncAction = slowSync ? SECCOMP_RET_TRAP : SECCOMP_RET_ALLOW;
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_flock, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, flockAction),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_fsync, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, syncAction),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return Errno("PR_SET_NO_NEW_PRIVS");
    if (::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
        return "SKIP:" + Errno("seccomp filter");
    return {};
#else
    (void)flockErr;
    (void)slowSync;
    return "SKIP:the file-call filter is written for x86-64";
#endif
}

}  // namespace rdxtest
