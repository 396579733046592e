// SPDX-License-Identifier: MIT
// What the game and its windows ask of the best times, and are told. One owner keeps the
// table and its file; nobody else writes into the table or works out where a time goes.
#pragma once

#include <QObject>

#include <functional>
#include <optional>
#include <string>

#include "core/besttimes/BestTimesFile.h"
#include "core/besttimes/BestTimesTable.h"

class BestTimes : public QObject {
    Q_OBJECT

public:
    // Runs on the thread that asked, with the place the file gave the entry.
    using Done = std::function<void(const StoredEntry& stored)>;
    // A name entry as it stands while it is open: what OK would store.
    struct Draft {
        std::string name;
        Ticks time = 0;
        Done done;
    };

    using QObject::QObject;

    // The table as last read or saved, with the changes not yet answered made to it.
    virtual const BestTimesTable& Table() const = 0;
    // The place a time would take in Table() at this moment.
    int PlaceOf(Ticks time) const { return Table().FindPlace(time); }

    // Fills the table from the file at start-up.
    virtual void Load() = 0;
    // Looks at the file again: another copy may have changed it.
    virtual void Refresh() = 0;
    // Places the entry against the file as it is when it is saved, and saves it.
    virtual void StoreEntry(const std::string& name, Ticks time, Done done = {}) = 0;
    // Every entry back to its default.
    virtual void ResetTimes() = 0;
    // The open name entry, stored as it stands should the program be ended under it (the
    // display gone); nothing once it has been stored or closed.
    virtual void SetDraft(std::optional<Draft> draft) = 0;

signals:
    // Table() has changed.
    void Changed();
};
