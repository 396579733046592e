// SPDX-License-Identifier: MIT
#include "ui/statistics/CsvExportDialog.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <memory>
#include <utility>

#include "core/history/HistoryStore.h"

namespace {

// Shorter exports come and go without a window of their own.
constexpr int kShowAfterMs = 400;
// The bar counts in thousandths because QProgressDialog takes int values while the export counts
// in qint64: 250 done of 2000 shows as 125.
constexpr int kProgressSteps = 1000;
constexpr int kUpdateMs = 100;

}  // namespace

CsvExportDialog::CsvExportDialog(QString historyFolder, QString target, QWidget* parent)
    : QProgressDialog(tr("Exporting the game history..."), tr("Cancel"), 0, kProgressSteps, parent),
      historyFolder_(std::move(historyFolder)),
      target_(std::move(target)) {
    setObjectName(QStringLiteral("ExportProgress"));
    setWindowTitle(tr("Export CSV"));
    setWindowModality(Qt::WindowModal);
    setMinimumDuration(kShowAfterMs);
    // Reaching the last step must neither hide nor reset the dialog, as the worker may still be
    // busy; Run hides it once the thread has ended.
    setAutoClose(false);
    setAutoReset(false);
    // Cancelling only sets the flag handed to the export; Run still waits for the worker to
    // return.
    connect(this, &QProgressDialog::canceled, this, [this] { cancel_ = true; });
}

CsvExportDialog::~CsvExportDialog() = default;

// The worker exports while a local event loop here keeps the bar and Cancel alive. The worker uses
// `this` and the local `outcome`, so Run must not return before the thread ends.
Result<ExportEnd> CsvExportDialog::Run() {
    std::optional<Result<ExportEnd>> outcome;
    // SQLite connections belong to the thread that opens them: the worker opens its own.
    HistoryStore::LoadDriver();
    std::unique_ptr<QThread> worker(QThread::create([this, &outcome] {
        HistoryStore store(historyFolder_, HistoryStore::Check::None);
        outcome = ExportHistoryCsv(store, target_, cancel_, [this](qint64 done, qint64 total) {
            done_ = done;
            total_ = total;
        });
    }));
    worker->setObjectName(QStringLiteral("CsvExport"));
    QEventLoop loop;
    connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    QTimer update;
    update.setInterval(kUpdateMs);
    connect(&update, &QTimer::timeout, this, [this] {
        // Read once, so the zero test and the division use the same value while the worker goes on
        // writing.
        const qint64 total = total_;
        setValue(total > 0 ? static_cast<int>(done_ * kProgressSteps / total) : 0);
    });
    setValue(0);
    worker->start();
    update.start();
    loop.exec();
    // finished() is emitted just before the thread really ends. Waiting makes `outcome` complete
    // to read without a lock, and a QThread must not be destroyed while running.
    worker->wait();
    update.stop();
    hide();
    return *outcome;
}
