// SPDX-License-Identifier: MIT
#include "core/besttimes/BestTimesFile.h"

#include <QDir>
#include <QFileInfo>

#include "core/shared/FileSafety.h"

namespace {

constexpr int kLines = 2 * kPlaces;
// More than 20 lines of the longest allowed length is never needed to decide.
constexpr qint64 kMaxHead = kLines * static_cast<qint64>(kMaxLineLength + 2);

BestTimesTable Defaults() {
    BestTimesTable table;
    table.ResetTimes();
    return table;
}

}  // namespace

BestTimesFile::BestTimesFile(BestTimesTable& table, Report report, Result<QString> folder)
    : table_(table), report_(std::move(report)), known_(Defaults()) {
    if (folder) {
        folder_ = *folder;
    } else {
        noFolder_ = folder.Error();
    }
}

QString BestTimesFile::Path() const {
    return folder_.isEmpty() ? QString()
                             : QDir(folder_).filePath(QLatin1String(kBestTimesFileName));
}

BestTimesFile::Current BestTimesFile::ReadCurrent() const {
    const QString path = Path();
    bool missing = false;
    const Result<QByteArray> head = ReadHead(path, kMaxHead, &missing);
    if (missing) {
        return {State::Missing, {}, {}};
    }
    if (!head) {
        // A file that may not be read is the player's business, not damage.
        return {
            head.Error().step == Failure::Step::CheckKind ? State::NotRegular : State::Unreadable,
            {},
            head.Error()};
    }
    auto decoded =
        DecodeTable(std::string_view(head->constData(), static_cast<std::size_t>(head->size())));
    if (!decoded) {
        Failure damage = decoded.Error();
        damage.file = path;
        return {State::Damaged, {}, damage};
    }
    return {State::Table, *decoded, {}};
}

void BestTimesFile::LoadTimes() {
    Show(Defaults());
    Reports reports;
    if (folder_.isEmpty()) {
        reports.push_back({BestTimesReport::Kind::Failed, {}, noFolder_, {}, {}, true});
        Deliver(reports);
        return;
    }
    // Under the lock: the temporary copy of another copy's save in progress is not a leftover.
    // Without the lock they wait for the next start. Taking the lock writes to the disk, so
    // not for nothing: most starts find no temporary file at all.
    if (QFileInfo(folder_).isDir() && HasLeftovers(Path())) {
        FileLock lock(Path());
        if (lock.Take()) {
            RemoveLeftovers(Path());
        }
    }
    const Current current = ReadCurrent();
    switch (current.state) {
        case State::Table:
            current.table.StoreIn(known_);
            Show(known_);
            return;
        case State::Unreadable:
            reports.push_back(
                {BestTimesReport::Kind::Failed, Path(), current.failure, {}, {}, true});
            break;
        case State::Missing:
        case State::NotRegular:
        case State::Damaged:
            // Under the lock: another copy may be making the file at this moment.
            Commit(std::nullopt, true, reports);
            break;
    }
    Deliver(reports);
}

void BestTimesFile::Refresh() {
    if (folder_.isEmpty()) {
        return;
    }
    const Current current = ReadCurrent();
    if (current.state == State::Table) {
        current.table.StoreIn(known_);
    }
    BestTimesTable shown = known_;
    Apply(shown);
    Show(shown);
}

TimesFile::Stored BestTimesFile::StoreEntry(const std::string& name, Ticks time) {
    Reports reports;
    const Stored stored = Commit(Change{Change::Entry, name, time, {}}, false, reports);
    Deliver(reports);
    return stored;
}

bool BestTimesFile::ResetTimes() {
    Reports reports;
    const bool saved = Commit(Change{Change::Reset, {}, 0, {}}, false, reports).saved;
    Deliver(reports);
    return saved;
}

bool BestTimesFile::SaveTimes() {
    Reports reports;
    const bool saved = Commit(Change{Change::Replace, {}, 0, table_}, false, reports).saved;
    Deliver(reports);
    return saved;
}

TimesFile::Stored BestTimesFile::Commit(std::optional<Change> change, bool atStart,
                                        Reports& reports) {
    if (change) {
        pending_.push_back(std::move(*change));
    }
    BestTimesTable base = known_;
    const auto failed = [&](const Failure& failure) {
        reports.push_back({BestTimesReport::Kind::Failed, Path(), failure, {}, {}, atStart});
        BestTimesTable shown = base;
        const int place = Apply(shown);
        Show(shown);
        return Stored{place, false};
    };
    if (folder_.isEmpty()) {
        return failed(noFolder_);
    }
    if (const Result<void> made = MakeFolder(folder_); !made) {
        return failed(made.Error());
    }
    FileLock lock(Path());
    if (const Result<void> locked = lock.Take(); !locked) {
        return failed(locked.Error());
    }

    const Current current = ReadCurrent();
    switch (current.state) {
        case State::Table:
            current.table.StoreIn(base);
            known_ = base;
            break;
        case State::Missing:
            break;
        case State::NotRegular:
        case State::Unreadable:
            return failed(current.failure);
        case State::Damaged: {
            const Result<QString> aside = KeepAside(Path());
            if (!aside) {
                reports.push_back({BestTimesReport::Kind::NotKeptAside,
                                   Path(),
                                   aside.Error(),
                                   current.failure,
                                   {},
                                   atStart});
                return failed(aside.Error());
            }
            reports.push_back(
                {BestTimesReport::Kind::KeptAside, Path(), {}, current.failure, *aside, atStart});
            break;
        }
    }

    BestTimesTable next = base;
    const int place = Apply(next);
    const Result<void> written = WriteWhole(Path(), QByteArray::fromStdString(EncodeTable(next)));
    if (!written) {
        return failed(written.Error());
    }
    known_ = next;
    pending_.clear();
    reports.push_back({BestTimesReport::Kind::Saved, Path(), {}, {}, {}, atStart});
    Show(next);
    return {place, true};
}

void BestTimesFile::Deliver(const Reports& reports) {
    if (!report_) {
        return;
    }
    bool mayHaveWaited = false;
    for (const BestTimesReport& report : reports) {
        report_(report);
        mayHaveWaited = mayHaveWaited || report.kind != BestTimesReport::Kind::Saved;
    }
    // Another copy may have saved while the player read the message.
    if (mayHaveWaited) {
        Refresh();
    }
}

int BestTimesFile::Apply(BestTimesTable& table) const {
    int place = 0;
    for (const Change& change : pending_) {
        place = 0;
        switch (change.kind) {
            case Change::Entry:
                place = table.FindPlace(change.time);
                if (place > 0) {
                    table.MakeRoom(place);
                    table.names[place] = change.name;
                    table.times[place] = change.time;
                }
                break;
            case Change::Reset:
                table.ResetTimes();
                break;
            case Change::Replace:
                for (int i = 1; i <= kPlaces; ++i) {
                    table.names[i] = change.table.names[i];
                    table.times[i] = change.table.times[i];
                }
                break;
        }
    }
    return place;
}

void BestTimesFile::Show(const BestTimesTable& table) {
    for (int i = 1; i <= kPlaces; ++i) {
        table_.names[i] = table.names[i];
        table_.times[i] = table.times[i];
    }
}
