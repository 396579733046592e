// SPDX-License-Identifier: MIT
// What the player is told about the game history, and when: the recorder reports each failure
// as it happens, and this tells the player once, until games are recorded again.
#pragma once

#include <QString>

#include <functional>

#include "core/history/HistoryRecorder.h"

class HistoryTeller {
public:
    // Shows one message to the player; the game puts it in a message box.
    using Show = std::function<void(const QString& message)>;

    explicit HistoryTeller(Show show) : show_(std::move(show)) {}

    // As HistoryRecorder's Report.
    void operator()(const HistoryNews& news);

private:
    Show show_;
    // Games not being recorded has been told, and none has been recorded since.
    bool failureTold_ = false;
};
