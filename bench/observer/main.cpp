// SPDX-License-Identifier: MIT
// An outside player for the real zaprion program on an X server: it watches the light through
// the server (XDamage on the window, then one pixel with XGetImage), presses through XTest at
// chosen moments after it saw green, and learns the time the game judged from HiTable.dat after
// the name entry. The game is not changed or hooked in any way. bench/run.sh --observer runs it.
// With --wayland the game is a Wayland client of a weston that draws into an X window on the
// same server (its X11 backend): the player watches that window and its input reaches weston
// and then the game. With --picom the game runs on X11 under the compositing manager picom,
// which draws the game's window onto the screen at its own repaint: the player watches what
// picom paints there, not the game's window, whose drawing is not yet on the screen.
//
//   --game PATH           the zaprion program to play (copied into the scratch folder)
//   --scratch DIR         where the program runs and keeps its best-times file
//   --condition NAME      label of the rows
//   --stalls              stop the game process for 30 ms every 200-400 ms (SIGSTOP/SIGCONT)
//   --rounds N            rounds per input and hold (default 20)
//   --inputs LIST         mouse,space,enter (default all)
//   --holds LIST          milliseconds between press and release (default 0,100)
//   --delays MIN-MAX      wait after green is seen before the press, ms (default 150-400)
//   --ready-press N       also N rounds per input pressed during "Get Ready", released after green
//   --fresh               start the program afresh for every round (default: reset the table
//                         in the Hall of Fame and play on)
//   --wayland             play the game under weston (started here on the X display)
//   --picom               play the game under picom (started here on the X display, xrender
//                         backend, no fading, no shadows)
//   --seed N              random seed (default: from the clock)
//   --header              print the table header and the goal first
//   --verbose             one line per round on stderr
//
// Needs DISPLAY. Runs with SCHED_FIFO where allowed, and starts weston with SCHED_FIFO 30 (it
// stands in for the display and the input devices); the game and picom never inherit it.
// Exit status: 0 every goal met, 1 a goal missed, 2 bad use or no display, 3 stopped by a
// signal, 4 a row in which not one round could be played.
//
// Where it looks and clicks comes from the program's own layout (src/ui/shell/Layout.h), and the
// best-times file is read with the program's own decoder, so neither can drift from the game.
// Only that reading links the program's core and Qt, between rounds; what times is plain Xlib.
#include <signal.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "Clock.h"
#include "Options.h"
#include "Player.h"
#include "Processes.h"
#include "Rows.h"
#include "XServer.h"

int main(int argc, char** argv) {
    Options o = ParseOptions(argc, argv);
    if (o.seed == 0) {
        o.seed = static_cast<std::uint64_t>(Now());
    }
    signal(SIGTERM, KillChildrenAndExit);
    signal(SIGINT, KillChildrenAndExit);
    signal(SIGHUP, KillChildrenAndExit);

    // Real-time, so that the presses leave on time on a loaded machine; the game started from
    // here must not inherit it.
    sched_param param{};
    param.sched_priority = 50;
    const bool realTime = sched_setscheduler(0, SCHED_FIFO | SCHED_RESET_ON_FORK, &param) == 0;
    mlockall(MCL_CURRENT | MCL_FUTURE);

    XServer screen;
    Player player(o, screen);

    if (o.header && o.rounds > 0) {
        std::printf(
            "Outside player: %s; error = shown - floor((press sent - green seen) / 10 ms)"
            " in ticks\n",
            realTime ? "SCHED_FIFO 50" : "normal priority (SCHED_FIFO refused)");
        const auto [sinceBefore, untilAfter] = screen.StampAgainstMonotonic();
        std::printf(
            "X server stamp: %+ld ms after CLOCK_MONOTONIC read before asking, %+ld ms before it"
            " read after (both >= 0: the server stamps on that clock)\n",
            sinceBefore, untilAfter);
        PrintHeader();
    }

    std::vector<Round> rounds;
    for (const Input input : o.inputs) {
        for (const int hold : o.holds) {
            rounds.push_back({input, hold});
        }
    }
    Rows rows;
    // Round robin over the rows, so that a change in the machine's load falls on all alike.
    for (int n = 0; n < o.rounds; ++n) {
        std::shuffle(rounds.begin(), rounds.end(), std::mt19937_64(o.seed + n));
        for (const Round& round : rounds) {
            const Result r = player.Play(round, false);
            Row& row = rows[{static_cast<int>(round.input), round.hold}];
            switch (r.outcome) {
                case Outcome::Timed:
                    row.errors.push_back(r.shown - r.truth);
                    break;
                case Outcome::Foul:
                    ++row.fouls;
                    break;
                default:
                    ++row.broken;
                    break;
            }
            if (o.verbose) {
                std::fprintf(stderr, "%s %s hold %d: reaction %.2f ms true %d shown %d%s%s\n",
                             o.condition.c_str(), InputName(round.input), round.hold, r.reactionMs,
                             r.truth, r.shown, r.why.empty() ? "" : " -- ", r.why.c_str());
            }
        }
    }
    bool met = o.rounds == 0 || PrintRows(o, rows);
    std::fflush(stdout);
    // A row without one timed game means the player could not play, whatever the goal.
    bool played = true;
    for (const Input input : o.inputs) {
        for (const int hold : o.holds) {
            played =
                played && (o.rounds == 0 || !rows[{static_cast<int>(input), hold}].errors.empty());
        }
    }

    if (o.readyPress > 0) {
        player.LearnReadyPicture();
        std::printf(
            "Pressed during \"Get Ready\" (150 ms after the start), released 50 ms after green"
            " (or after 1.5 s if green never came); goal: a foul every time\n");
        std::printf("%-14s %-6s %4s  %-6s %-10s %s\n", "condition", "input", "N", "fouls",
                    "foul look", "judged as a stop instead (shown ticks)");
        for (const Input input : o.inputs) {
            int fouls = 0, looks = 0, n = 0;
            std::string stops;
            for (int i = 0; i < o.readyPress; ++i) {
                const Result r = player.Play({input, 0}, true);
                if (r.outcome == Outcome::Broken) {
                    continue;
                }
                ++n;
                if (r.outcome == Outcome::Foul) {
                    ++fouls;
                    looks += r.foulLook ? 1 : 0;
                } else if (r.outcome == Outcome::Timed) {
                    if (!stops.empty()) {
                        stops += ' ';
                    }
                    stops += std::to_string(r.shown);
                }
                if (o.verbose) {
                    const char* kind = r.outcome == Outcome::Foul    ? "foul"
                                       : r.outcome == Outcome::Timed ? "timed"
                                                                     : "other";
                    std::fprintf(stderr, "ready %s: %s%s%s, foul look %s\n", InputName(input), kind,
                                 r.outcome == Outcome::Timed ? " " : ": ",
                                 r.outcome == Outcome::Timed ? std::to_string(r.shown).c_str()
                                                             : r.why.c_str(),
                                 r.foulLook ? "yes" : "no");
                }
            }
            std::printf("%-14s %-6s %4d  %-6d %-10d %s\n", o.condition.c_str(), InputName(input), n,
                        fouls, looks, stops.empty() ? "-" : stops.c_str());
            met = met && n > 0 && fouls == n;
            played = played && n > 0;
        }
    }
    std::fprintf(stderr, "%s: %d program starts, %ld stalls of 30 ms\n", o.condition.c_str(),
                 player.Starts(), player.Stalls());
    std::fflush(stdout);
    if (!played) {
        return 4;
    }
    return met ? 0 : 1;
}
