// SPDX-License-Identifier: MIT
// Best times that could not be saved to HiTable.dat (its lock held too long, the disk full),
// kept beside it in HiTable.dat.pending until a save of any copy of the game adds them. One
// time a line, "<ticks> <name>", the name's code-page bytes percent-encoded so that no byte of
// it can break the line.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>
#include <vector>

#include "core/besttimes/BestTimesTable.h"
#include "core/shared/Result.h"

inline constexpr char kPendingTimesSuffix[] = ".pending";

struct PendingTime {
    std::string name;
    Ticks time = 0;
    bool operator==(const PendingTime&) const = default;
};

QByteArray PendingTimeLine(const PendingTime& entry);
// Nothing for a line cut short by a crash or written by a later version.
std::optional<PendingTime> PendingTimeFromLine(const QByteArray& line);

// Adds the times to the end of the file, making it when missing, and flushes it to the disk.
Result<void> KeepPendingTimes(const QString& path, const std::vector<PendingTime>& entries);
// Every time the file holds that this version can read; none when there is no file.
Result<std::vector<PendingTime>> ReadPendingTimes(const QString& path);
