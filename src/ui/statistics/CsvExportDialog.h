// SPDX-License-Identifier: MIT
// The export of the game history as CSV, run on a thread of its own with its own connection,
// so that the windows keep answering however large the history is. A progress bar with
// Cancel shows once the export takes longer than a moment.
#pragma once

#include <QProgressDialog>

#include <atomic>
#include <optional>

#include "core/history/HistoryCsv.h"

class CsvExportDialog : public QProgressDialog {
    Q_OBJECT

public:
    // The history kept in `historyFolder`, into `target`.
    CsvExportDialog(QString historyFolder, QString target, QWidget* parent);
    ~CsvExportDialog() override;

    // Exports, handling events meanwhile, and returns when the export has ended.
    Result<ExportEnd> Run();

private:
    QString historyFolder_;
    QString target_;
    std::atomic<bool> cancel_{false};
    std::atomic<qint64> done_{0};
    std::atomic<qint64> total_{0};
};
