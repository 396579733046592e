// SPDX-License-Identifier: MIT
// What the windows need of the best-times file: read it once at start-up, and make each
// change to the file as it is now, so that several copies of the game share one table.
#pragma once

#include <string>

#include "core/besttimes/BestTimesTable.h"

class TimesFile {
public:
    struct Stored {
        int place = 0;  // 1 to 10, or 0 when the time takes no place in the current table
        bool saved = false;
    };

    virtual ~TimesFile() = default;
    virtual void LoadTimes() = 0;
    // Brings the table in memory up to date with the file, which another copy may have changed.
    virtual void Refresh() = 0;
    // Places the entry against the table as the file holds it now and saves. The table in
    // memory then shows the table as saved, or, when the save failed, the entry kept there.
    virtual Stored StoreEntry(const std::string& name, Ticks time) = 0;
    // Every entry back to its default, in the file and in memory. False when not saved.
    virtual bool ResetTimes() = 0;
};
