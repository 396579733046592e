// SPDX-License-Identifier: MIT
// What the player is told to play: its command line (described in main.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class Input { Mouse, Space, Enter };
const char* InputName(Input input);

struct Options {
    std::string game;
    std::string scratch;
    std::string condition = "quiet";
    bool stalls = false;
    int rounds = 20;
    std::vector<Input> inputs{Input::Mouse, Input::Space, Input::Enter};
    std::vector<int> holds{0, 100};
    int delayMin = 150;
    int delayMax = 400;
    int readyPress = 0;
    bool fresh = false;
    bool wayland = false;
    bool picom = false;
    std::uint64_t seed = 0;
    bool header = false;
    bool verbose = false;
};

// Exits with status 2: bad use, or nothing to play on.
[[noreturn]] void Fail(const std::string& what);

Options ParseOptions(int argc, char** argv);
