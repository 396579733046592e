// SPDX-License-Identifier: MIT
#include "Processes.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "Clock.h"
#include "Options.h"
#include "XServer.h"

namespace fs = std::filesystem;

// Forks and execs the game, weston and picom, and ends them again. Each start function leaves its
// child's pid in one of these atomics, from which the signal handler learns what to kill. The
// starts of weston and picom return only once the server can be used, polling for that until a
// deadline, while the game's start returns right after the fork.
std::atomic<pid_t> gamePid{0};
std::atomic<pid_t> westonPid{0};
std::atomic<pid_t> picomPid{0};

namespace {

// In a child: its output into `log`.
void WriteOutputTo(const fs::path& log, int flags) {
    // O_APPEND keeps the output of earlier games in the log, O_TRUNC starts it empty. If the log
    // cannot be opened, the child goes on with the output it inherited.
    const int fd = open(log.c_str(), O_WRONLY | O_CREAT | flags, 0644);
    if (fd >= 0) {
        dup2(fd, 1);
        dup2(fd, 2);
    }
}

}  // namespace

// Runs as a signal handler, so it keeps to kill and _exit, which may be called there; _exit skips
// destructors and exit handlers.
void KillChildrenAndExit(int) {
    const pid_t pid = gamePid.load();
    if (pid > 0) {
        kill(pid, SIGCONT);
        kill(pid, SIGKILL);
    }
    for (const pid_t server : {westonPid.load(), picomPid.load()}) {
        if (server > 0) {
            kill(server, SIGKILL);
        }
    }
    _exit(3);
}

// Waits up to 200 * 10 ms = 2 s before SIGKILL, and reaps the child on either path. The pid must
// be above 0, as kill takes 0 for the caller's whole process group.
void EndChild(pid_t pid) {
    // A stopped process acts on SIGTERM only once it is continued, and the game may be in the
    // middle of a stall.
    kill(pid, SIGCONT);
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            return;
        }
        SleepFor(10 * kMs);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// The call that first finds the child ended also reaps it; later calls get an error from waitpid
// and return false too.
bool Alive(pid_t pid) {
    return pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0;
}

pid_t StartGameProcess(const fs::path& program, const fs::path& scratch,
                       const std::string& waylandSocket) {
    const fs::path log = scratch / "game.log";
    const pid_t pid = fork();
    if (pid < 0) {
        Fail("fork failed");
    }
    if (pid == 0) {
        if (!waylandSocket.empty()) {
            setenv("QT_QPA_PLATFORM", "wayland", 1);
            setenv("WAYLAND_DISPLAY", waylandSocket.c_str(), 1);
            // Without DISPLAY the game cannot end up on the X server beside the compositor.
            unsetenv("DISPLAY");
        } else {
            setenv("QT_QPA_PLATFORM", "xcb", 1);
        }
        setenv("XDG_DATA_HOME", scratch.c_str(), 1);
        setenv("XDG_CONFIG_HOME", scratch.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (scratch / "runtime").c_str(), 1);
        if (chdir(scratch.c_str()) != 0) {
            _exit(127);
        }
        WriteOutputTo(log, O_APPEND);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails; _exit keeps the forked copy from running the parent's
        // exit handlers.
        _exit(127);
    }
    gamePid = pid;
    return pid;
}

Window StartWeston(const fs::path& scratch, const std::string& socket) {
    const fs::path runtime = scratch / "runtime";
    const fs::path log = scratch / "weston.log";
    // The loop below reads the log from its beginning, so a line left by an earlier run would give
    // a stale window id.
    fs::remove(log);
    const pid_t pid = fork();
    if (pid < 0) {
        Fail("fork failed");
    }
    if (pid == 0) {
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        WriteOutputTo(log, O_TRUNC);
        // weston's X11 backend stamps input and presentation when it gets round to them, where
        // a real desktop has the kernel's and the display's stamps, which no load delays: it
        // stands in for those as the X server does for the screen. Its helpers do not inherit.
        sched_param param{};
        param.sched_priority = 30;
        sched_setscheduler(0, SCHED_FIFO | SCHED_RESET_ON_FORK, &param);
        const std::string socketArg = "--socket=" + socket;
        execlp("weston", "weston", "--backend=x11-backend.so", "--width=1024", "--height=768",
               socketArg.c_str(), "--idle-time=0", "--no-config", static_cast<char*>(nullptr));
        _exit(127);
    }
    westonPid = pid;
    Window output = 0;
    const Ns deadline = Now() + 20'000 * kMs;
    while (Now() < deadline && Alive(pid)) {
        std::ifstream in(log);
        std::string line;
        while (std::getline(in, line)) {
            const std::size_t at = line.find("window id ");
            if (line.find("x11 output") != std::string::npos && at != std::string::npos) {
                // 10 is the length of "window id ", so a line ending in "window id 4194305" gives
                // 4194305.
                output = std::strtoul(line.c_str() + at + 10, nullptr, 10);
            }
        }
        // The window alone is not enough: a client can connect only once the socket exists too.
        if (output != 0 && fs::exists(runtime / socket)) {
            return output;
        }
        SleepFor(50 * kMs);
    }
    Fail("weston did not start (see " + log.string() + ")");
}

void StartPicom(XServer& x, const fs::path& scratch) {
    // With another manager running, the loop below would take its selection for picom's and return
    // at once.
    if (x.Composited()) {
        Fail("another compositing manager already runs on this display");
    }
    const fs::path log = scratch / "picom.log";
    const pid_t pid = fork();
    if (pid < 0) {
        Fail("fork failed");
    }
    if (pid == 0) {
        WriteOutputTo(log, O_TRUNC);
        execlp("picom", "picom", "--backend", "xrender", "--config", "/dev/null",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    picomPid = pid;
    const Ns deadline = Now() + 10'000 * kMs;
    while (Now() < deadline && Alive(pid)) {
        if (x.Composited()) {
            return;
        }
        SleepFor(20 * kMs);
    }
    if (Alive(pid)) {
        // The pid is cleared before the child is reaped, so a later signal cannot kill a process
        // that was given the same number.
        EndChild(picomPid.exchange(0));
    }
    Fail("picom did not take the compositing manager's selection (see " + log.string() + ")");
}
