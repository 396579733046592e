// SPDX-License-Identifier: MIT
#include "core/history/HistoryRecorder.h"

#include <QFile>
#include <QMetaObject>
#include <QThread>

#include <deque>

#include "core/history/PendingGames.h"
#include "core/shared/FileSafety.h"

namespace {

// Games that could not be written are tried again with the next one; beyond this many the
// oldest are given up, so a history that stays unwritable cannot eat the memory.
constexpr std::size_t kMaxUnwritten = 10000;
// How long the end of the program waits for a history another copy keeps locked, before
// the games go to the pending file.
constexpr int kExitRetryMs = 3000;
constexpr int kExitRetryStepMs = 100;

QString PendingPath(const HistoryStore& store) {
    return store.Path() + QLatin1String(kPendingSuffix);
}

// Adds what an earlier run could not write, under the lock that run wrote it under.
void AddPending(HistoryStore& store) {
    if (!store.IsOpen() || store.ReadOnly() || !QFile::exists(PendingPath(store))) {
        return;
    }
    FileLock lock(store.Path());
    if (!lock.Take()) {
        return;
    }
    const auto games = ReadPending(PendingPath(store));
    if (games && store.AppendMissing(*games)) {
        QFile::remove(PendingPath(store));
    }
}

Result<void> KeepForNextStart(const HistoryStore& store, const std::vector<GameRecord>& games) {
    FileLock lock(store.Path());
    if (Result<void> locked = lock.Take(); !locked) {
        return locked;
    }
    return KeepPending(PendingPath(store), games);
}

}  // namespace

HistoryRecorder::HistoryRecorder(const QString& folder, Report report, QObject* parent)
    : QObject(parent), folder_(folder), report_(std::move(report)) {
    // The worker opens the file first, so it counts as busy until then.
    writing_ = true;
    HistoryStore::LoadDriver();
    worker_.reset(QThread::create([this] { Work(); }));
    worker_->setObjectName(QStringLiteral("HistoryRecorder"));
    worker_->start();
}

HistoryRecorder::~HistoryRecorder() {
    Stop();
}

void HistoryRecorder::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    interrupt_.Interrupt();
    wake_.notify_all();
    worker_->wait();
}

void HistoryRecorder::Record(const GameRecord& game) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(game);
    }
    wake_.notify_one();
}

void HistoryRecorder::Read(std::function<Answer(HistoryStore&)> read) {
    {
        std::lock_guard lock(mutex_);
        reads_.push_back(std::move(read));
    }
    wake_.notify_one();
}

bool HistoryRecorder::Flush(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, limit, [this] { return queue_.empty() && !writing_; });
}

void HistoryRecorder::ReportOnOwnThread(const HistoryNews& news) {
    // Queued to this object's thread; dropped if the recorder is gone by then.
    QMetaObject::invokeMethod(
        this,
        [this, news] {
            if (report_) {
                report_(news);
            }
        },
        Qt::QueuedConnection);
}

void HistoryRecorder::Work() {
    std::unique_ptr<HistoryStore> store;
    // Each opening tells what it found wrong with the file; once stopping, there is no time
    // for a check, only for the games.
    auto open = [&] {
        store.reset();
        const bool stopping = interrupt_.Interrupted();
        store = std::make_unique<HistoryStore>(
            folder_, stopping ? HistoryStore::Check::None : HistoryStore::Check::Integrity,
            &interrupt_);
        if (store->Damaged()) {
            ReportOnOwnThread(
                {HistoryNews::Kind::Damaged, store->Path(), store->Damaged(), {}, {}});
        }
    };
    // Games are not being recorded: the next game recorded is news.
    bool failing = false;
    auto reportFailure = [&](const Failure& failure) {
        failing = true;
        // A full disk may have room again for the next game: that is no read-only history.
        if (store->ReadOnly() && store->ReadOnly()->why != ReadOnlyHistory::Why::DiskFull) {
            ReportOnOwnThread(
                {HistoryNews::Kind::ReadOnly, store->Path(), {}, store->ReadOnly(), {}});
        } else {
            ReportOnOwnThread({HistoryNews::Kind::NotRecorded, store->Path(), {}, {}, failure});
        }
    };
    open();
    if (!store->IsOpen()) {
        reportFailure(store->Opened().Error());
    } else if (store->ReadOnly() && store->ReadOnly()->why != ReadOnlyHistory::Why::DiskFull) {
        reportFailure({});
    }
    // Told once a run, at the start: the rows stay, and every figure leaves them out.
    if (store->RowsLeftOut() > 0) {
        HistoryNews news{HistoryNews::Kind::RowsLeftOut, store->Path(), {}, {}, {}};
        news.rowsLeftOut = store->RowsLeftOut();
        ReportOnOwnThread(news);
    }
    AddPending(*store);

    bool reopen = false;
    std::deque<GameRecord> unwritten;
    std::unique_lock lock(mutex_);
    for (;;) {
        const bool stop = stopping_;
        // The reads asked for so far wait for this round's games: each for those before it.
        std::vector<std::function<Answer(HistoryStore&)>> reads;
        reads.swap(reads_);
        unwritten.insert(unwritten.end(), queue_.begin(), queue_.end());
        queue_.clear();
        if (!unwritten.empty()) {
            writing_ = true;
            lock.unlock();
            while (unwritten.size() > kMaxUnwritten) {
                unwritten.pop_front();
            }
            // After a failure the file is opened and checked afresh: it may have been fixed,
            // or damaged.
            if (reopen || !store->IsOpen()) {
                open();
            }
            const Result<void> appended =
                store->Append(std::vector<GameRecord>(unwritten.begin(), unwritten.end()));
            reopen = !appended;
            if (reopen) {
                reportFailure(appended.Error());
            } else {
                unwritten.clear();
                if (failing) {
                    failing = false;
                    ReportOnOwnThread(
                        {HistoryNews::Kind::RecordedAgain, store->Path(), {}, {}, {}});
                }
            }
            lock.lock();
        }
        if (!reads.empty() && !stop) {
            lock.unlock();
            for (const auto& read : reads) {
                Answer answer = read(*store);
                if (answer) {
                    // Queued to this object's thread; dropped if the recorder is gone by then.
                    QMetaObject::invokeMethod(this, std::move(answer), Qt::QueuedConnection);
                }
            }
            lock.lock();
        }
        writing_ = false;
        if (queue_.empty() && reads_.empty()) {
            idle_.notify_all();
            if (stop) {
                break;
            }
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty() || !reads_.empty(); });
        }
    }
    lock.unlock();
    if (!unwritten.empty()) {
        KeepUnwritten(store, std::vector<GameRecord>(unwritten.begin(), unwritten.end()));
    }
    store.reset();
}

void HistoryRecorder::KeepUnwritten(std::unique_ptr<HistoryStore>& store,
                                    const std::vector<GameRecord>& games) {
    // Another copy's write lock passes in moments; a history that stays unwritable does not.
    const Result<void> written = RetryUntil(
        kExitRetryMs,
        [&]() -> Result<void> {
            store.reset();
            store = std::make_unique<HistoryStore>(folder_, HistoryStore::Check::None);
            return store->Append(games);
        },
        [&store](const Failure&) { return !store->ReadOnly(); }, kExitRetryStepMs);
    if (written) {
        return;
    }
    if (Result<void> kept = KeepForNextStart(*store, games); !kept) {
        unsaved_ = Unsaved{games, kept.Error()};
    }
}
