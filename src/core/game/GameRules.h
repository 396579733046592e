// SPDX-License-Identifier: MIT
// The reaction-timer rules as a state machine that never waits. Each input (a press of the
// target, the game timer firing, the end of the foul pause, the end of the result) returns
// what the window must do, in order; the window carries it out and reports back.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/besttimes/BestTimesTable.h"
#include "core/game/RandomSource.h"

enum class GameState {
    Idle,       // the start look; a press starts a game
    Waiting,    // "Get Ready": the random wait before green; a press is a foul
    Counting,   // green, the count runs; a press stops it
    FoulPause,  // the foul look for two seconds; presses are ignored
    Result,     // a time took a place: name entry, then the Hall of Fame; presses are ignored
};

// What the target shows.
enum class TargetLook { Target, StartNewGame, Foul, GetReady };
enum class LightLook { Red, Green };

inline constexpr char kIdleText[] = "!! Zaprion !!";
inline constexpr char kFoulText[] = "!! F O U L !!";
inline constexpr char kWellDoneText[] = "!Well Done!";

namespace command {
struct ShowTarget {
    TargetLook look;
};
struct ShowLight {
    LightLook look;
};
struct ShowText {
    std::string text;
};
// (Re)starts the game timer at this interval, counted from now.
struct StartTimer {
    int intervalMs;
};
struct StopTimer {};
// Call FoulPauseOver() once this many milliseconds have passed.
struct StartFoulPause {
    int milliseconds;
};
// The time takes a place: open the name entry and then the Hall of Fame, then call
// ResultShown().
struct ShowResult {
    Ticks time;
};
}  // namespace command

using Command =
    std::variant<command::ShowTarget, command::ShowLight, command::ShowText, command::StartTimer,
                 command::StopTimer, command::StartFoulPause, command::ShowResult>;
using Commands = std::vector<Command>;

class GameRules {
public:
    static constexpr int kTickMs = 10;
    static constexpr int kFoulPauseMs = 2000;

    // The table is read, never written: the result dialogs store the new entry.
    GameRules(const BestTimesTable& table, RandomSource& random);

    // A press of the target; while counting, the game stops at the running count.
    Commands Press();
    // A press while counting, judged by its own time: nullopt when it came before the green
    // was on screen, which is a foul.
    Commands PressJudged(std::optional<Ticks> time);
    Commands TimerFired();
    Commands FoulPauseOver();
    Commands ResultShown();

    GameState State() const { return state_; }
    // The running count: ticks since green, or the finished time while the result shows.
    Ticks Count() const { return count_; }

    // floor(r * 751 + 250): one of the 751 waits from 250 to 1000 ms.
    static int WaitInterval(float r);

private:
    Commands Start();
    Commands Foul();
    Commands Stop(Ticks time);
    Commands BackToIdle(Commands&& commands);

    const BestTimesTable& table_;
    RandomSource& random_;
    GameState state_ = GameState::Idle;
    Ticks count_ = 0;
};
