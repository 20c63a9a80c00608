// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Click to pixels, measured from outside on the X server of $DISPLAY: a
// press and release of the first mouse button sent through XTEST at the
// field of rondelix_click_target, and the time until the X server reports
// the first change of the window's pixels (DAMAGE). In one run, in turns:
// the bare Qt window, and the game with sound off and with sound on against
// each kind of sound server:
//   healthy  a PulseAudio server of the benchmark's own, with a null sink
//   dead     its socket is there, but nothing listens (a server killed)
//   frozen   a PulseAudio server that stopped (SIGSTOP) after the game had
//            connected to it
//   absent   no socket at all
//   silent   something that takes the connection and never answers
// Each turn starts every kind once, in an order shifted by one kind from
// the turn before, so that no kind always follows the same one. A start
// of its own weighs more than its clicks: the same program clicks up to a
// third faster or slower from one start to the next. So a kind's clicks
// come from many starts (9 by default), and beside each median stands the
// range of its turns' medians: medians that differ by less than that range
// do not tell the kinds apart.
// Usage: bench_clicks <rondelix_click_target> [clicks per kind] [turns]
// Prints the medians and their ratios to the bare window; judges nothing.
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Picks the socket path that main puts into PULSE_SERVER for a launch. Frozen needs two more steps
// there: SIGSTOP once the window has settled and SIGCONT after the program has ended.
enum class Server { Healthy, Dead, Frozen, Absent, Silent };

struct Kind {
    const char* label;
    bool bare;
    bool sound;
    Server server;
    std::vector<double> ms;
    std::vector<double> turnMedians;
};

double MsSince(Clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}
void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// A socket file alone proves nothing: connect succeeds only while a process listens behind it,
// which is what StartPulse waits for.
bool Connectable(const std::string& path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", path.c_str());
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    return ok;
}

// Gives back a listening descriptor that the caller must close, or -1. The unlink comes first
// because bind fails on a path that already exists.
int Listening(const std::string& path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", path.c_str());
    unlink(path.c_str());
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, 16) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// A PulseAudio server in its own folder, up once its null sink is listed.
pid_t StartPulse(const std::string& dir)
{
    const std::string socket = dir + "/native";
    const pid_t pid = fork();
    if (pid == 0) {
        // The home and runtime folders are moved so that the server's own files land in its
        // folder, apart from those of a desktop session's server.
        setenv("HOME", dir.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/rondelix-no-bus", 1);
        unsetenv("DISPLAY");
        const std::string protocol = "module-native-protocol-unix socket=" + socket + " auth-anonymous=1";
        // With -n the default start-up script is skipped, so the two modules given with -L are
        // what gets loaded. The sink name must match the one the check below greps for.
        execlp("pulseaudio", "pulseaudio", "--daemonize=no", "-n", "--exit-idle-time=-1", "--use-pid-file=no",
               "--disable-shm=yes", "--log-level=error", "--realtime=no", "--high-priority=no",
               "--no-cpu-limit", "-L", protocol.c_str(), "-L",
               "module-null-sink sink_name=rondelix_clicks rate=22050 channels=1",
               static_cast<char*>(nullptr));
        // Reached only when execlp failed. _exit leaves out the exit handlers and buffered output
        // copied from the parent, which then gives up after its 200 tries.
        _exit(127);
    }
    const std::string check =
        "PULSE_SERVER=unix:" + socket + " pactl list short sinks 2>/dev/null | grep -q rondelix_clicks";
    for (int i = 0; i < 200; ++i) {
        // The cheap connect is tried first, so the shell and pactl start only once the socket
        // answers. The sleeps alone allow 200 * 50 ms = 10 s.
        if (Connectable(socket) && std::system(check.c_str()) == 0)
            return pid;
        Sleep(50);
    }
    std::fprintf(stderr, "bench_clicks: pulseaudio did not start\n");
    std::exit(2);
}

// Takes connections and never answers.
pid_t StartSilent(const std::string& path)
{
    // Listening starts before the fork, so clients can connect as soon as this function returns,
    // even if the child has not run yet.
    const int fd = Listening(path);
    if (fd < 0) {
        std::fprintf(stderr, "bench_clicks: cannot listen on %s\n", path.c_str());
        std::exit(2);
    }
    const pid_t pid = fork();
    if (pid == 0) {
        // Accepted descriptors are kept open on purpose: closing one would tell the client that
        // the server has gone, and it would no longer wait in silence. The loop has no exit; End
        // stops the child by signal.
        std::vector<int> held;
        for (;;) {
            const int c = accept(fd, nullptr, nullptr);
            if (c >= 0)
                held.push_back(c);
        }
    }
    // Only the parent's copy is closed; the child's copy keeps the socket listening.
    close(fd);
    return pid;
}

// The X side of the measurement, on a connection separate from the program under test. It follows
// one window at a time: watch, then move, settle, click and damaged in any number, then unwatch
// before the next watch, which would overwrite damage_.
class Display {
public:
    Display()
    {
        c_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c_)) {
            std::fprintf(stderr, "bench_clicks: no X server\n");
            std::exit(2);
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c_, &xcb_damage_id);
        const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(c_, &xcb_test_id);
        if (!damage || !damage->present || !xtest || !xtest->present) {
            std::fprintf(stderr, "bench_clicks: the X server lacks DAMAGE or XTEST\n");
            std::exit(2);
        }
        // The server assigns event numbers to extensions at run time, so the notify code is an
        // offset from the base it reports.
        damageEvent_ = damage->first_event + XCB_DAMAGE_NOTIFY;
        // DAMAGE expects the client to state its version before other requests. Waiting for the
        // reply settles that before the first watch.
        free(xcb_damage_query_version_reply(c_, xcb_damage_query_version(c_, 1, 1), nullptr));
    }
    ~Display() { xcb_disconnect(c_); }

    void watch(xcb_window_t window)
    {
        damage_ = xcb_generate_id(c_);
        // At this level a report comes only when the damaged area goes from empty to not empty.
        // One repaint in many pieces therefore gives one report until damaged() empties the area
        // again.
        xcb_damage_create(c_, damage_, window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
        xcb_flush(c_);
    }
    void unwatch()
    {
        xcb_damage_destroy(c_, damage_);
        xcb_flush(c_);
        // damaged() tells reports by their type and not by their window, so one left in the queue
        // could pass for a change of the next window.
        while (xcb_generic_event_t* e = xcb_poll_for_event(c_))
            free(e);
    }

    // True when the window changed within timeoutMs; the report is taken,
    // so that the next change is reported again.
    bool damaged(int timeoutMs)
    {
        const Clock::time_point start = Clock::now();
        for (;;) {
            // The queue is emptied before the poll below, since xcb may already have read events
            // from the socket, and poll would not wake for those.
            while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
                // The top bit only marks events sent by another client; masking it leaves the
                // event's number.
                const bool ours = (e->response_type & 0x7F) == damageEvent_;
                free(e);
                if (ours) {
                    xcb_damage_subtract(c_, damage_, XCB_NONE, XCB_NONE);
                    xcb_flush(c_);
                    return true;
                }
            }
            // Counted from the start, so unrelated events do not stretch the wait: with 3000 ms
            // allowed and one arriving after 1200 ms, the next poll gets 1800 ms.
            const int left = timeoutMs - int(MsSince(start));
            if (left <= 0 || xcb_connection_has_error(c_))
                return false;
            pollfd p{xcb_get_file_descriptor(c_), POLLIN, 0};
            poll(&p, 1, left);
        }
    }
    // Until the window has not changed for quietMs.
    void settle(int quietMs)
    {
        for (int i = 0; i < 100 && damaged(quietMs); ++i) {
        }
    }

    void move(int x, int y)
    {
        // Detail 0 makes the motion absolute, so x and y are positions on the root window.
        xcb_test_fake_input(c_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, std::int16_t(x),
                            std::int16_t(y), 0);
        xcb_flush(c_);
    }
    // The click lands wherever the pointer is, so move must have come before. Press and release
    // leave in one flush, with no delay asked between them.
    void click()
    {
        xcb_test_fake_input(c_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(c_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(c_);
    }

private:
    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_damage_damage_t damage_ = 0;
    std::uint8_t damageEvent_ = 0;
};

struct Target {
    pid_t pid = -1;
    int x = 0, y = 0;
    xcb_window_t window = 0;
};

// Starts the program and returns once it has printed its ready line, so the caller can click at
// once. The caller owns the process and must pass the pid to End. Without a valid line the child
// is killed and the benchmark exits.
Target Launch(const char* program, const Kind& kind, const std::string& pulseServer,
              const std::string& clientConf)
{
    int out[2];
    if (pipe(out) != 0)
        std::exit(2);
    Target t;
    t.pid = fork();
    if (t.pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        setenv("PULSE_SERVER", pulseServer.c_str(), 1);
        setenv("PULSE_CLIENTCONFIG", clientConf.c_str(), 1);
        // An inherited platform setting could keep the window off the X server. With a scale
        // factor, the announced centre, in Qt's units, would no longer match the pixels that XTEST
        // takes.
        unsetenv("QT_QPA_PLATFORM");
        unsetenv("QT_SCALE_FACTOR");
        if (kind.bare)
            execl(program, program, "bare", static_cast<char*>(nullptr));
        else
            execl(program, program, "game", kind.sound ? "sound-on" : "sound-off",
                  static_cast<char*>(nullptr));
        _exit(127);
    }
    // With the parent's write end closed, a child that dies early ends the read below at once, not
    // after the full timeout.
    close(out[1]);
    std::string line;
    pollfd p{out[0], POLLIN, 0};
    char ch = 0;
    // The 20 s apply to each wait for a byte, not to the whole line. The loop ends on a newline, a
    // timeout or the end of the pipe, and the sscanf sorts out which it was.
    while (line.find('\n') == std::string::npos && poll(&p, 1, 20000) > 0 && read(out[0], &ch, 1) == 1)
        line += ch;
    close(out[0]);
    unsigned long long window = 0;
    // All three numbers are needed: "ready 640 400 4194311" gives x 640, y 400 and window 4194311,
    // while a cut line gives fewer than 3 and counts as a failed start.
    if (std::sscanf(line.c_str(), "ready %d %d %llu", &t.x, &t.y, &window) != 3) {
        std::fprintf(stderr, "bench_clicks: %s did not get ready\n", kind.label);
        kill(t.pid, SIGKILL);
        std::exit(2);
    }
    t.window = xcb_window_t(window);
    return t;
}

// Asks with SIGTERM, waits up to 100 * 20 ms = 2 s, then kills. Either way the child is reaped, so
// none stays behind as a zombie.
void End(pid_t pid)
{
    kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        Sleep(20);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Sorts a copy, so the caller's samples keep their order. An even count takes the upper of the two
// middle values: of 4 samples, index 2.
double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Quantile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    // For 180 samples and q = 0.9 the index is 162, the 163rd smallest. The min keeps q = 1 from
    // pointing past the end.
    return v[std::min(v.size() - 1, std::size_t(q * double(v.size())))];
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <rondelix_click_target> [clicks per kind] [turns]\n", argv[0]);
        return 2;
    }
    const char* program = argv[1];
    const int clicks = argc > 2 ? std::max(1, std::atoi(argv[2])) : 180;
    const int turns = argc > 3 ? std::max(1, std::atoi(argv[3])) : 9;
    const int perTurn = std::max(1, clicks / turns);
    constexpr int kWarmUp = 4;

    char dirTemplate[] = "/tmp/rondelix-clicks.XXXXXX";
    const std::string dir = mkdtemp(dirTemplate);
    const std::string clientConf = dir + "/client.conf";
    std::ofstream(clientConf) << "autospawn = no\n";
    const std::string healthyDir = dir + "/healthy", frozenDir = dir + "/frozen";
    for (const std::string& d : {healthyDir, frozenDir})
        mkdir(d.c_str(), 0700);
    const pid_t healthy = StartPulse(healthyDir);
    const pid_t frozen = StartPulse(frozenDir);
    const std::string dead = dir + "/dead";
    close(Listening(dead));  // the socket file stays, with nothing behind it
    const std::string silentPath = dir + "/silent";
    const pid_t silent = StartSilent(silentPath);

    std::vector<Kind> kinds = {
        {"bare Qt window", true, false, Server::Absent, {}, {}},
        {"Rondelix, sound off", false, false, Server::Healthy, {}, {}},
        {"Rondelix, sound on, healthy server", false, true, Server::Healthy, {}, {}},
        {"Rondelix, sound on, dead server", false, true, Server::Dead, {}, {}},
        {"Rondelix, sound on, frozen server", false, true, Server::Frozen, {}, {}},
        {"Rondelix, sound on, no server", false, true, Server::Absent, {}, {}},
        {"Rondelix, sound on, silent server", false, true, Server::Silent, {}, {}},
    };
    Display display;
    int missed = 0;
    for (int turn = 0; turn < turns; ++turn) {
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            Kind& kind = kinds[(k + std::size_t(turn)) % kinds.size()];
            const std::size_t before = kind.ms.size();
            std::string server;
            switch (kind.server) {
            case Server::Healthy: server = "unix:" + healthyDir + "/native"; break;
            case Server::Frozen: server = "unix:" + frozenDir + "/native"; break;
            case Server::Dead: server = "unix:" + dead; break;
            case Server::Absent: server = "unix:" + dir + "/nothing-here"; break;
            case Server::Silent: server = "unix:" + silentPath; break;
            }
            const Target t = Launch(program, kind, server, clientConf);
            display.watch(t.window);
            display.move(t.x, t.y);
            display.settle(300);
            if (kind.server == Server::Frozen && !kind.bare)
                kill(frozen, SIGSTOP);
            for (int i = 0; i < kWarmUp + perTurn; ++i) {
                const Clock::time_point sent = Clock::now();
                display.click();
                if (!display.damaged(3000)) {
                    ++missed;
                    continue;
                }
                const double ms = MsSince(sent);
                if (i >= kWarmUp)
                    kind.ms.push_back(ms);
                // The repaint's tail, and a player's pace.
                display.settle(40);
                Sleep(40);
            }
            if (kind.ms.size() > before)
                kind.turnMedians.push_back(
                    Median(std::vector<double>(kind.ms.begin() + std::ptrdiff_t(before), kind.ms.end())));
            display.unwatch();
            End(t.pid);
            if (kind.server == Server::Frozen)
                kill(frozen, SIGCONT);
        }
        std::printf("turn %d of %d done\n", turn + 1, turns);
        std::fflush(stdout);
    }
    for (const pid_t pid : {healthy, frozen, silent})
        End(pid);
    if (std::system(("rm -rf '" + dir + "'").c_str()) != 0)
        std::fprintf(stderr, "bench_clicks: %s left behind\n", dir.c_str());

    const double bare = Median(kinds[0].ms);
    std::printf(
        "\nclick to pixels (XTEST press and release to the first DAMAGE report), %d clicks per kind in "
        "%d turns:\n",
        perTurn * turns, turns);
    std::printf("  %-38s %8s %8s %8s  %s\n", "", "median", "p90", "x bare", "turns' medians");
    for (const Kind& kind : kinds) {
        const auto [low, high] = std::minmax_element(kind.turnMedians.begin(), kind.turnMedians.end());
        std::printf("  %-38s %6.2f ms %6.2f ms  x%.2f    %.2f to %.2f ms\n", kind.label, Median(kind.ms),
                    Quantile(kind.ms, 0.9), bare > 0 ? Median(kind.ms) / bare : 0.0,
                    kind.turnMedians.empty() ? 0.0 : *low, kind.turnMedians.empty() ? 0.0 : *high);
    }
    if (missed)
        std::printf("  %d clicks changed no pixels within 3 s\n", missed);
    return 0;
}
