// SPDX-License-Identifier: MIT
// Plays rounds of the real program through the X server: starts a game with a click, watches
// the light turn green, presses at a chosen moment after it, and learns the time the game
// judged from the best-times file after typing a name of its own into the name entry.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include "Clock.h"
#include "Options.h"
#include "Staller.h"
#include "XServer.h"

struct Round {
    Input input;
    int hold;  // ms
};

enum class Outcome { Timed, Foul, NoGreen, Broken };

struct Result {
    Outcome outcome = Outcome::Broken;
    int shown = 0;          // ticks the game judged
    int truth = 0;          // floor((press sent - green seen) / 10 ms)
    double reactionMs = 0;  // press sent - green seen
    bool foulLook = false;
    std::string why;
};

class Player {
public:
    // Copies the program into the scratch folder; starts weston or picom when asked to.
    Player(const Options& options, XServer& screen);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    long Stalls() const { return staller_.Count(); }
    int Starts() const { return starts_; }

    // One round, from an idle game; the program is started afresh when it is not idle.
    Result Play(const Round& round, bool pressDuringReady);
    // Learns the "Get Ready" picture once, so that a foul's picture can be told from it.
    void LearnReadyPicture();

private:
    static Result Broken(std::string why);

    bool StartGame();
    void EndGame();
    bool FindLightInOutput(Ns deadline);
    bool FindLight();
    Rgb Light() { return x_.Pixel(screen_, lightX_, lightY_); }
    bool LightWhollyRed();
    std::uint64_t TargetPicture();
    std::uint64_t DisplayPicture();
    bool Idle();
    bool WaitIdle(Ns deadline);
    void Press(Input input, bool down);
    Result PlayOnce(const Round& round, bool pressDuringReady);
    bool EntryShownUnderWeston(Result& r, Ns released);
    std::optional<int> EnterNameByKeys();
    bool ResetByKeys();
    void Park();
    void PointAtTarget();
    std::string NextName();
    void TapKey(KeySym symbol);
    void TypeText(const std::string& text);
    std::optional<int> WaitStoredTime(const std::string& name, Ns deadline);
    std::optional<int> ReadShownTime(Window entry);
    bool ResetInHallOfFame();

    const Options& o_;
    XServer& x_;
    std::mt19937_64 random_;
    Staller staller_;
    std::filesystem::path scratch_;
    std::filesystem::path program_;
    Window main_ = 0;
    Window screen_ = 0;  // whose pixels are watched: the game's window, weston's or the root
    int menuHeight_ = 0;
    int clientX_ = 0, clientY_ = 0;  // the client area's top-left in screen_
    std::string socket_;
    std::string name_;  // the name typed into the last name entry
    int lightX_ = 0, lightY_ = 0;
    int targetX_ = 0, targetY_ = 0;
    std::uint64_t startPicture_ = 0;
    std::uint64_t readyPicture_ = 0;
    unsigned names_ = 0;
    int starts_ = 0;
};
