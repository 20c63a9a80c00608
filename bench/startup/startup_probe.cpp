// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Starts a program on the X server of $DISPLAY and measures it from outside:
//   map_ms    time from the start to its first top-level window being mapped
//   idle_ticks, idle_ns
//             CPU time of all its threads during an idle stretch after the
//             map (clock ticks from /proc/<pid>/stat, nanoseconds from the
//             scheduler's statistics of every thread)
//   peak_kb   its peak resident memory (from wait4 once it has been ended)
// Usage: rondelix_startup_probe <settle_ms> <idle_ms> <program> [args...]
// "mapped" is printed as soon as the window is mapped, so that a script can
// drive the program during the settle time.
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    auto cookie = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

long WindowPid(xcb_connection_t* c, xcb_window_t w, xcb_atom_t pidAtom)
{
    auto cookie = xcb_get_property(c, 0, w, pidAtom, XCB_ATOM_CARDINAL, 0, 1);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    long pid = -1;
    if (reply && xcb_get_property_value_length(reply) == 4)
        pid = *static_cast<std::uint32_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return pid;
}

// utime + stime of the whole process, in clock ticks.
long long ProcessTicks(pid_t pid)
{
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const auto close = s.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream in(s.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && in >> field; ++i) {
        if (i == 14)
            utime = std::stoll(field);
        if (i == 15)
            stime = std::stoll(field);
    }
    return utime + stime;
}

// Time on the CPU of every thread, in nanoseconds.
long long ThreadsNs(pid_t pid)
{
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    DIR* d = opendir(dir.c_str());
    if (!d)
        return -1;
    long long sum = 0;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        std::ifstream f(dir + "/" + e->d_name + "/schedstat");
        long long ns = 0;
        if (f >> ns)
            sum += ns;
    }
    closedir(d);
    return sum;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <settle_ms> <idle_ms> <program> [args...]\n", argv[0]);
        return 2;
    }
    const int settleMs = std::atoi(argv[1]);
    const int idleMs = std::atoi(argv[2]);

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "no X server\n");
        return 2;
    }
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const std::uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &rootMask);
    const xcb_atom_t pidAtom = Atom(c, "_NET_WM_PID");
    xcb_flush(c);

    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[3], argv + 3);
        std::perror("execvp");
        _exit(127);
    }

    // Top-level windows are created as children of the root (a window
    // manager reparents them later); watch each for its own map.
    bool mapped = false;
    pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
    while (!mapped) {
        xcb_generic_event_t* e = xcb_poll_for_event(c);
        if (!e) {
            if (xcb_connection_has_error(c) || poll(&p, 1, 20000) <= 0)
                break;
            continue;
        }
        const int type = e->response_type & 0x7F;
        if (type == XCB_CREATE_NOTIFY) {
            auto* ce = reinterpret_cast<xcb_create_notify_event_t*>(e);
            if (!ce->override_redirect) {
                const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
                xcb_change_window_attributes(c, ce->window, XCB_CW_EVENT_MASK, &mask);
                xcb_flush(c);
            }
        } else if (type == XCB_MAP_NOTIFY) {
            auto* me = reinterpret_cast<xcb_map_notify_event_t*>(e);
            if (!me->override_redirect && WindowPid(c, me->window, pidAtom) == pid)
                mapped = true;
        }
        std::free(e);
    }
    const double mapMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (!mapped) {
        std::fprintf(stderr, "no window was mapped\n");
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return 1;
    }
    std::printf("mapped\n");
    std::fflush(stdout);

    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    const long long ticks0 = ProcessTicks(pid);
    const long long ns0 = ThreadsNs(pid);
    std::this_thread::sleep_for(std::chrono::milliseconds(idleMs));
    const long long ticks1 = ProcessTicks(pid);
    const long long ns1 = ThreadsNs(pid);

    kill(pid, SIGTERM);
    int status = 0;
    rusage usage{};
    for (int i = 0; i < 100; ++i) {
        if (wait4(pid, &status, WNOHANG, &usage) == pid)
            break;
        if (i == 99) {
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::printf("map_ms=%.1f idle_ticks=%lld idle_ns=%lld peak_kb=%ld\n", mapMs, ticks1 - ticks0, ns1 - ns0,
                usage.ru_maxrss);
    xcb_disconnect(c);
    return 0;
}
