// SPDX-License-Identifier: MIT
// What the player is told about the best-times file, and when: the file reports each failure
// as it happens, and this words it and tells a failure to save once, until a save succeeds.
#pragma once

#include <QString>

#include <functional>

#include "core/besttimes/BestTimesFile.h"

class BestTimesTeller {
public:
    // Shows one message to the player; the game puts it in a message box.
    using Show = std::function<void(const QString& message)>;

    explicit BestTimesTeller(Show show) : show_(std::move(show)) {}

    // As BestTimesFile's Report.
    void operator()(const BestTimesReport& report);

    // The message for a report, whether or not it is due to be told.
    static QString Words(const BestTimesReport& report);
    // For standard error when the program ends: the new times that were not saved, one a line,
    // and where they wait; empty when there are none.
    static QString UnsavedWords(const BestTimesFile::Unsaved& unsaved, const QString& path,
                                const QString& pendingPath);

private:
    Show show_;
    // A failure to save has been told, and no save has succeeded since.
    bool failureTold_ = false;
};
