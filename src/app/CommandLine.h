// SPDX-License-Identifier: MIT
// The command line, read before any window exists, so that --help and --version need no display.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the command line asks for: the game, or an answer on standard output or standard error
// and the exit status to end with.
struct CommandLineAnswer {
    QString output;
    QString error;
    int exitStatus = 0;
};

// arguments holds the program's name first, as argv does. Qt's own options (-platform, -style,
// -session, ...) are accepted and left for QApplication. With no display to open (and no
// platform that needs none) the answer is one line and exit status 1. Returns nothing when the
// game should start.
std::optional<CommandLineAnswer> AnswerCommandLine(const QStringList& arguments);

// Prints the answer for argv and returns the exit status, or nothing when the game should start.
std::optional<int> AnswerCommandLine(int argc, char* argv[]);
