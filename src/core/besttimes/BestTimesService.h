// SPDX-License-Identifier: MIT
// The best times as the program keeps them: the table the windows read, and the file, which
// a thread of its own reads and saves, so that waiting for another copy's lock or for the
// disk never holds up the windows. Answers come back on the thread that made the service.
#pragma once

#include <QTimer>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "core/besttimes/BestTimes.h"

class QThread;

class BestTimesService final : public BestTimes {
public:
    // `report` runs on this thread, from its event loop, as BestTimesFile's Report.
    BestTimesService(BestTimesFile::Report report, Result<QString> folder = DataFolder(),
                     QObject* parent = nullptr);
    // Finish().
    ~BestTimesService() override;

    const BestTimesTable& Table() const override { return shown_; }
    void Load() override;
    void Refresh() override;
    void StoreEntry(const std::string& name, Ticks time, Done done = {}) override;
    void ResetTimes() override;
    void SetDraft(std::optional<Draft> draft) override;

    // Lets the file's thread make what it was given, and try once more to save what it could
    // not, each step bounded by the lock's wait; then stops it and hands on the last answers.
    // Nothing is asked of the service afterwards.
    void Finish();
    // For an end with no event loop left (the display gone), from any thread: saves the draft
    // and whatever the file's thread still holds on the calling one, with no windows and no
    // reports; `done`s run on the calling thread.
    void SaveNow();
    // After Finish() or SaveNow(): new times that did not reach the file.
    BestTimesFile::Unsaved UnsavedTimes() const;
    QString Path() const;

private:
    using Job = std::function<StoredEntry(BestTimesFile& file)>;
    struct Task {
        Job job;
        Done done;
        bool change = false;  // a change the shown table already holds
    };
    struct Answer {
        std::vector<BestTimesReport> reports;
        BestTimesTable table;
        Done done;
        StoredEntry stored;
        bool change = false;
        bool unsaved = false;
    };

    void Post(Task task);
    void Work();
    Answer Run(Task& task);
    void Deliver();
    void Reshow();

    BestTimesFile::Report report_;
    const Result<QString> folder_;

    // This thread's: the table as the file's thread last told it, the changes asked for since,
    // and the two together, which the windows read.
    BestTimesTable answered_;
    std::vector<TimesChange> unanswered_;
    BestTimesTable shown_;
    QTimer retry_;

    // The file's thread's, under fileMutex_.
    std::timed_mutex fileMutex_;
    BestTimesTable fileTable_;
    std::vector<BestTimesReport> reports_;
    BestTimesFile file_;
    std::optional<BestTimesFile::Unsaved> unsavedAtEnd_;

    // Between the threads, under mutex_.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> tasks_;
    std::vector<Answer> answers_;
    std::optional<Draft> draft_;
    bool stopping_ = false;

    std::unique_ptr<QThread> worker_;
    bool finished_ = false;
};
