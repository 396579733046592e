// SPDX-License-Identifier: MIT
#include "Options.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

// Cuts at each separator and keeps empty parts between two of them, but std::getline yields none
// after a trailing one: "a,,b" gives three parts, "150-" gives one and an empty text gives none.
std::vector<std::string> Split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, by)) {
        parts.push_back(part);
    }
    return parts;
}

}  // namespace

// The switch has no default, so a compiler's switch warning can point at an enumerator added
// later. These spellings are for output; --inputs takes lower-case names.
const char* InputName(Input input) {
    switch (input) {
        case Input::Mouse:
            return "mouse";
        case Input::Space:
            return "Space";
        case Input::Enter:
            return "Enter";
    }
    return "?";
}

// std::exit does not unwind the stack, so the destructors of the callers' local objects do not
// run.
void Fail(const std::string& what) {
    std::fprintf(stderr, "zaprion_player: %s\n", what.c_str());
    std::exit(2);
}

Options ParseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves the loop's own index on, so the value is not read as an option next: for "--rounds
        // 5" at i = 1 it returns argv[2] and the loop goes on at 3.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                Fail(arg + " needs a value");
            }
            return argv[++i];
        };
        if (arg == "--game") {
            o.game = value();
        } else if (arg == "--scratch") {
            o.scratch = value();
        } else if (arg == "--condition") {
            o.condition = value();
        } else if (arg == "--stalls") {
            o.stalls = true;
        } else if (arg == "--rounds") {
            o.rounds = std::stoi(value());
        } else if (arg == "--inputs") {
            // The list given replaces the defaults instead of adding to them.
            o.inputs.clear();
            for (const std::string& name : Split(value(), ',')) {
                if (name == "mouse") {
                    o.inputs.push_back(Input::Mouse);
                } else if (name == "space") {
                    o.inputs.push_back(Input::Space);
                } else if (name == "enter") {
                    o.inputs.push_back(Input::Enter);
                } else {
                    Fail("unknown input " + name);
                }
            }
        } else if (arg == "--holds") {
            o.holds.clear();
            for (const std::string& hold : Split(value(), ',')) {
                o.holds.push_back(std::stoi(hold));
            }
        } else if (arg == "--delays") {
            const auto range = Split(value(), '-');
            // "150-400" gives two parts; a leading minus adds an empty one, so "-5-10" gives three
            // and is refused.
            if (range.size() != 2) {
                Fail("--delays MIN-MAX");
            }
            o.delayMin = std::stoi(range[0]);
            o.delayMax = std::stoi(range[1]);
        } else if (arg == "--ready-press") {
            o.readyPress = std::stoi(value());
        } else if (arg == "--fresh") {
            o.fresh = true;
        } else if (arg == "--wayland") {
            o.wayland = true;
        } else if (arg == "--picom") {
            o.picom = true;
        } else if (arg == "--seed") {
            o.seed = std::stoull(value());
        } else if (arg == "--header") {
            o.header = true;
        } else if (arg == "--verbose") {
            o.verbose = true;
        } else {
            Fail("unknown option " + arg + " (see the top of bench/observer/main.cpp)");
        }
    }
    // Checked after the loop, so the order of the options does not matter.
    if (o.game.empty() || o.scratch.empty()) {
        Fail("--game and --scratch are needed");
    }
    if (o.wayland && o.picom) {
        Fail("--wayland and --picom exclude each other");
    }
    // Player draws each delay from a uniform distribution, which needs its minimum no greater than
    // its maximum; equal ends, as in 200-200, give a fixed delay.
    if (o.delayMin < 0 || o.delayMax < o.delayMin) {
        Fail("bad --delays");
    }
    return o;
}
