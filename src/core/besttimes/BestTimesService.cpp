// SPDX-License-Identifier: MIT
#include "core/besttimes/BestTimesService.h"

#include <QThread>

#include <chrono>

#include "core/shared/FileSafety.h"

namespace {

// A save that failed is tried again this long after, while anything is left unsaved.
constexpr int kRetryMs = 10000;
// How long an end with no event loop waits for a save the file's thread has under way: its
// lock's wait, the waiting times' lock, and the writing.
constexpr std::chrono::milliseconds kSaveUnderWay(kLockWaitMs + 2000);

BestTimesTable Defaults() {
    BestTimesTable table;
    table.ResetTimes();
    return table;
}

}  // namespace

// The file object writes to fileTable_, not to shown_, and its reports are only collected in
// reports_. Run copies both into an answer, and the caller's report_ is called later, from
// Deliver.
BestTimesService::BestTimesService(BestTimesFile::Report report, Result<QString> folder,
                                   QObject* parent)
    : BestTimes(parent),
      report_(std::move(report)),
      folder_(folder),
      answered_(Defaults()),
      shown_(answered_),
      fileTable_(answered_),
      file_(
          fileTable_, [this](const BestTimesReport& r) { reports_.push_back(r); },
          std::move(folder)) {
    // Fires once; Deliver starts it again after an answer that still leaves something unsaved.
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, [this] {
        Post({[](BestTimesFile& file) {
                  file.Retry();
                  return StoredEntry{};
              },
              {},
              false});
    });
    // Started last, since Work uses the members set up before it.
    worker_.reset(QThread::create([this] { Work(); }));
    worker_->start();
}

BestTimesService::~BestTimesService() {
    Finish();
}

QString BestTimesService::Path() const {
    return file_.Path();
}

void BestTimesService::Load() {
    Post({[](BestTimesFile& file) {
              file.LoadTimes();
              return StoredEntry{};
          },
          {},
          false});
}

void BestTimesService::Refresh() {
    Post({[](BestTimesFile& file) {
              file.Refresh();
              return StoredEntry{};
          },
          {},
          false});
}

void BestTimesService::StoreEntry(const std::string& name, Ticks time, Done done) {
    // Shown at once, before the file has answered. The true passed to Post pairs this entry with
    // its task: Deliver drops one unanswered change per such answer, so both must be added
    // together and in the same order.
    unanswered_.push_back({TimesChange::Entry, name, time, {}});
    Reshow();
    Post({[name, time](BestTimesFile& file) { return file.StoreEntry(name, time); },
          std::move(done), true});
}

void BestTimesService::ResetTimes() {
    unanswered_.push_back({TimesChange::Reset, {}, 0, {}});
    Reshow();
    Post({[](BestTimesFile& file) {
              file.ResetTimes();
              return StoredEntry{};
          },
          {},
          true});
}

// A draft is not queued. Finish or SaveNow stores it at the end, unless it has been replaced or
// withdrawn with an empty value by then.
void BestTimesService::SetDraft(std::optional<Draft> draft) {
    const std::lock_guard lock(mutex_);
    draft_ = std::move(draft);
}

void BestTimesService::Post(Task task) {
    {
        const std::lock_guard lock(mutex_);
        // After the end has begun a task is dropped, and its done is not called.
        if (stopping_) {
            return;
        }
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

// Runs on the file's thread. fileMutex_ is taken before mutex_, as in SaveNow; the opposite order
// could deadlock.
void BestTimesService::Work() {
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            // Waits without fileMutex_, so an idle thread does not keep SaveNow from the file.
            wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            // Empty after a wake means stopping; tasks still queued at the stop are done first.
            if (tasks_.empty()) {
                break;
            }
        }
        // The task is taken with the file held, so that an end with no event loop finds every
        // task either made or still queued.
        const std::lock_guard fileLock(fileMutex_);
        Task task;
        {
            const std::lock_guard lock(mutex_);
            // SaveNow may have emptied the queue between the wait and this point.
            if (tasks_.empty()) {
                continue;
            }
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        // Runs with mutex_ free, so posting a task never waits for the disk.
        Answer answer = Run(task);
        {
            const std::lock_guard lock(mutex_);
            answers_.push_back(std::move(answer));
        }
        // Queued to this object's thread. One call may take several answers, and the later calls
        // then find none.
        QMetaObject::invokeMethod(this, &BestTimesService::Deliver, Qt::QueuedConnection);
    }
    // The end: one more try for what could not be saved.
    const std::lock_guard fileLock(fileMutex_);
    if (file_.HasUnsaved()) {
        Task retry{[](BestTimesFile& file) {
                       file.Retry();
                       return StoredEntry{};
                   },
                   {},
                   false};
        // No call is queued for this answer: Finish calls Deliver itself once the thread has
        // ended.
        Answer answer = Run(retry);
        const std::lock_guard lock(mutex_);
        answers_.push_back(std::move(answer));
    }
}

BestTimesService::Answer BestTimesService::Run(Task& task) {
    // Cleared first, because a vector that was moved from has no promised content.
    reports_.clear();
    const StoredEntry stored = task.job(file_);
    return {std::move(reports_), fileTable_,        std::move(task.done), stored,
            task.change,         file_.HasUnsaved()};
}

void BestTimesService::Deliver() {
    std::vector<Answer> answers;
    {
        const std::lock_guard lock(mutex_);
        // Taken out under the lock and handled without it, so that a callback may post a new task.
        answers.swap(answers_);
    }
    for (Answer& answer : answers) {
        answered_ = answer.table;
        // With two entries posted, the first answer removes the first; the second is still applied
        // on top of the new table until its own answer comes.
        if (answer.change && !unanswered_.empty()) {
            unanswered_.erase(unanswered_.begin());
        }
        // Comes before done and the reports, so they find the table already up to date.
        Reshow();
        if (answer.done) {
            answer.done(answer.stored);
        }
        if (report_) {
            for (const BestTimesReport& report : answer.reports) {
                report_(report);
            }
        }
        // The last answer decides whether the timer runs; once finished_ is set it is not started
        // again.
        if (answer.unsaved && !finished_) {
            retry_.start(kRetryMs);
        } else if (!answer.unsaved) {
            retry_.stop();
        }
    }
}

void BestTimesService::Reshow() {
    // Rebuilt from the last answer each time, so a change shown early is not applied twice.
    shown_ = answered_;
    ApplyChanges(shown_, unanswered_);
    emit Changed();
}

void BestTimesService::Finish() {
    if (finished_) {
        return;
    }
    finished_ = true;
    retry_.stop();
    {
        const std::lock_guard lock(mutex_);
        // Queued behind the tasks already there, under the same lock that sets stopping_, so
        // nothing comes after it. Its change flag is false because it was never in unanswered_.
        if (draft_) {
            Draft draft = std::move(*draft_);
            draft_.reset();
            tasks_.push_back({[name = draft.name, time = draft.time](BestTimesFile& file) {
                                  return file.StoreEntry(name, time);
                              },
                              std::move(draft.done), false});
        }
        stopping_ = true;
    }
    wake_.notify_all();
    // The thread empties the queue before it ends. After that file_ may be read here without
    // fileMutex_.
    worker_->wait();
    Deliver();
    unsavedAtEnd_ = file_.UnsavedTimes();
}

// The end without an event loop: the remaining tasks run on the calling thread, and done is called
// directly instead of through Deliver.
void BestTimesService::SaveNow() {
    std::unique_lock fileLock(fileMutex_, std::defer_lock);
    const bool haveFile = fileLock.try_lock_for(kSaveUnderWay);
    std::deque<Task> tasks;
    std::optional<Draft> draft;
    {
        const std::lock_guard lock(mutex_);
        // Taking the whole queue leaves the file's thread nothing to do but end.
        tasks.swap(tasks_);
        draft.swap(draft_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (!haveFile) {
        // The file's thread is stuck (a disk that does not answer): the draft goes on its own.
        if (draft) {
            // Uses its own table and file object, as file_ and fileTable_ still belong to the
            // other thread.
            BestTimesTable table;
            BestTimesFile file(table, {}, folder_);
            const StoredEntry stored = file.StoreEntry(draft->name, draft->time);
            if (draft->done) {
                draft->done(stored);
            }
            unsavedAtEnd_ = file.UnsavedTimes();
        }
        return;
    }
    for (Task& task : tasks) {
        const StoredEntry stored = task.job(file_);
        if (task.done) {
            task.done(stored);
        }
    }
    if (draft) {
        const StoredEntry stored = file_.StoreEntry(draft->name, draft->time);
        if (draft->done) {
            draft->done(stored);
        }
    }
    // Storing a draft already makes the changes left in pending_, so a retry is needed only
    // without one.
    if (!draft) {
        file_.Retry();
    }
    unsavedAtEnd_ = file_.UnsavedTimes();
}

BestTimesFile::Unsaved BestTimesService::UnsavedTimes() const {
    // Empty until Finish or SaveNow has set it.
    return unsavedAtEnd_.value_or(BestTimesFile::Unsaved{});
}
