// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A child process traced system call by system call (ptrace), for the
// suites that follow or cut the file calls of a write.
#pragma once

#include "game_copies.h"

#include <functional>
#include <string>

#include <csignal>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rdxtest {

// A stop of the traced child at the entry or the exit of a system call;
// true has the child killed there.
using SyscallStop = std::function<bool(pid_t child, const __ptrace_syscall_info& info)>;

// Forks a child that runs `run` under the trace and ends with the status it
// returns; `stop` sees every entry into and exit from a system call of it.
// `status` gets the child's wait status. Returns an empty string once the
// child has ended (or been killed as `stop` asked), "SKIP:<why>" where a
// child cannot be traced here, and what went wrong otherwise.
inline std::string TraceChild(const std::function<int()>& run, const SyscallStop& stop, int& status)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        return Errno("fork");
    if (pid == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            ::_exit(2);
        ::raise(SIGSTOP);
        ::_exit(run());
    }
    status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) {
        return WIFEXITED(status) && WEXITSTATUS(status) == 2 ? "SKIP:no tracing of a child here (ptrace)"
                                                             : "child did not stop";
    }
    if (::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) != 0)
        return Errno("PTRACE_SETOPTIONS");
    long deliver = 0;
    for (;;) {
        if (::ptrace(PTRACE_SYSCALL, pid, nullptr, deliver) != 0)
            return Errno("PTRACE_SYSCALL");
        deliver = 0;
        if (::waitpid(pid, &status, 0) != pid)
            return Errno("waitpid");
        if (WIFEXITED(status) || WIFSIGNALED(status))
            return {};
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            deliver = WSTOPSIG(status);  // a signal of the child's own: pass it on
            continue;
        }
        __ptrace_syscall_info info{};
        if (::ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof info, &info) <= 0)
            return Errno("PTRACE_GET_SYSCALL_INFO");
        if (stop(pid, info)) {
            ::kill(pid, SIGKILL);
            while (::waitpid(pid, &status, 0) == pid && !WIFEXITED(status) && !WIFSIGNALED(status)) {
            }
            return {};
        }
    }
}

}  // namespace rdxtest
