// SPDX-License-Identifier: MIT
// Records finished games without holding up play: Record() only queues the game, and a worker
// thread with its own connection writes it to history.sqlite.
#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "core/history/GameRecord.h"
#include "core/history/HistoryStore.h"

class QThread;

// What the recorder has to tell; the windows word it and decide what the player reads.
struct HistoryNews {
    enum class Kind {
        Damaged,        // the file was found damaged on opening; `damaged` says what became of it
        NotRecorded,    // games could not be written; they are tried again with the next one
        ReadOnly,       // the file is read but not written: games are not recorded
        RowsLeftOut,    // rows this version cannot show stay in the file, out of every figure
        RecordedAgain,  // games were written after a NotRecorded or ReadOnly
    };
    Kind kind = Kind::NotRecorded;
    QString path;
    std::optional<DamagedHistory> damaged;
    std::optional<ReadOnlyHistory> readOnly;
    std::optional<Failure> failure;
    // RowsLeftOut: how many.
    qint64 rowsLeftOut = 0;
};

class HistoryRecorder : public QObject {
public:
    using Report = std::function<void(const HistoryNews& news)>;

    // The worker opens and checks folder/history.sqlite at once. `report` runs on the thread
    // that constructs the recorder (the GUI thread), from its event loop: for a damaged file,
    // rows left out, a history that cannot be written, each time games cannot be written, and
    // when games are written again after that.
    HistoryRecorder(const QString& folder, Report report, QObject* parent = nullptr);
    // Stop().
    ~HistoryRecorder() override;

    // Writes what is still queued, then stops the worker; Record() is not called after it.
    // A start-up check still running is given up: the file stays as it is.
    // Games the history does not take within a few seconds are kept in history.sqlite.pending,
    // added at the next start; what cannot be kept there either is Unsaved() afterwards.
    void Stop();
    // Games neither written nor kept for the next start, and why, once stopped.
    struct Unsaved {
        std::vector<GameRecord> games;
        Failure failure;
    };
    const std::optional<Unsaved>& UnsavedGames() const { return unsaved_; }

    // Queues the game; never waits for the database.
    void Record(const GameRecord& game);

    // Waits until every game recorded so far has been written or has failed to be, for at
    // most `limit`; true if it got there. Before the history is read on this thread.
    bool Flush(std::chrono::milliseconds limit = std::chrono::milliseconds(5000));

    QString Folder() const { return folder_; }

    // Runs `read` on the worker, with its connection, once every game recorded before this
    // call has been written or has failed to be; what it returns then runs on the recorder's
    // thread from its event loop. Never waits here. A read still waiting when the recorder
    // stops is dropped, and so is its answer once the recorder is gone.
    using Answer = std::function<void()>;
    void Read(std::function<Answer(HistoryStore& store)> read);

private:
    void Work();
    void ReportOnOwnThread(const HistoryNews& news);
    void KeepUnwritten(std::unique_ptr<HistoryStore>& store, const std::vector<GameRecord>& games);

    const QString folder_;
    Report report_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::vector<GameRecord> queue_;
    // Reads waiting for the games queued before them.
    std::vector<std::function<Answer(HistoryStore&)>> reads_;
    bool writing_ = false;
    bool stopping_ = false;
    // Gives up the start-up check when the program ends.
    CheckInterrupt interrupt_;

    std::unique_ptr<QThread> worker_;
    // Written by the worker before it ends, read after Stop() has waited for it.
    std::optional<Unsaved> unsaved_;
};
