// SPDX-License-Identifier: MIT
// The programs the player starts: the game, and weston or picom to play it under. Each is ended
// by the player, also when the player itself is ended by a signal.
#pragma once

#include <X11/X.h>
#include <sys/types.h>

#include <atomic>
#include <filesystem>
#include <string>

class XServer;

// Set once started, 0 once ended.
extern std::atomic<pid_t> gamePid;
extern std::atomic<pid_t> westonPid;
extern std::atomic<pid_t> picomPid;

// For SIGTERM, SIGINT and SIGHUP: ends every child and exits with status 3.
void KillChildrenAndExit(int signal);

// Ends a child politely, then not.
void EndChild(pid_t pid);
bool Alive(pid_t pid);

// The game in `scratch`, with its data, settings and runtime folders there and its output in
// game.log: on the X display, or as a Wayland client of the compositor at `waylandSocket`.
pid_t StartGameProcess(const std::filesystem::path& program, const std::filesystem::path& scratch,
                       const std::string& waylandSocket);

// weston with its X11 backend, serving `socket`: its output is an ordinary X window at the
// top-left, which it names in its log. Returns that window.
Window StartWeston(const std::filesystem::path& scratch, const std::string& socket);

// picom with its xrender backend and nothing that would delay its repaint (no fading, no
// shadows, no configuration file). It paints the screen on the composite overlay window, a
// child of the root that no tree query lists, or on the root itself where it has no overlay:
// the root's damage reports both, and the root's pixels are what is on the screen.
void StartPicom(XServer& x, const std::filesystem::path& scratch);
