// SPDX-License-Identifier: MIT
#include "ui/statistics/StatsWin.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

#include "core/history/HistoryCsv.h"
#include "ui/shell/AppSetup.h"
#include "ui/shell/Controls.h"
#include "ui/shell/FailureWording.h"
#include "ui/shell/Messages.h"
#include "ui/shell/WindowPlacement.h"
#include "ui/statistics/CsvExportDialog.h"
#include "ui/statistics/FigureBoxes.h"
#include "ui/statistics/FigureWording.h"
#include "ui/statistics/HistogramChart.h"
#include "ui/statistics/HistoryWording.h"
#include "ui/statistics/RecentGamesModel.h"
#include "ui/statistics/TrendChart.h"
#include "ui/statistics/WeeksChart.h"

namespace {

// The width of a command button in the other dialogs, in twips.
constexpr int kButtonWidth = 1455;
constexpr int kButtonHeight = 375;
// Rows of the recent games the table shows at the least, below its header.
constexpr int kFewestRows = 3;

// Returns an empty path when the user cancels, which ExportCsv takes as the end of the matter. The
// texts use StatsWin::tr so that they are translated along with the window's own.
QString DefaultSavePath(QWidget* parent, const QString& suggested) {
    //: The file dialog's title, and its choice of file types.
    return QFileDialog::getSaveFileName(parent, StatsWin::tr("Export CSV"), suggested,
                                        StatsWin::tr("CSV files (*.csv);;All files (*)"));
}

}  // namespace

// Makes a reader to pass as Services::read. It holds the recorder by reference, so the recorder
// must outlive the reader and any window that has it.
StatsWin::Services::Read StatsWin::ReadThrough(HistoryRecorder& recorder) {
    return [&recorder](const QDateTime& now, Services::Arrive arrive) {
        // The snapshot is taken from the store handed to the job, not from the window's. It is
        // kept by value in the answer, and `arrive` runs only when that answer is called.
        recorder.Read([now, arrive = std::move(arrive)](HistoryStore& worker) {
            return HistoryRecorder::Answer(
                [arrive, snapshot = worker.Snapshot(now)] { arrive(snapshot); });
        });
    };
}

StatsWin::StatsWin(HistoryStore& store, QWidget* parent, Services services)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowCloseButtonHint),
      store_(store),
      services_(std::move(services)) {
    // The save path and the clock get defaults when the caller leaves them out. `read` may stay
    // empty, and Refresh then reads the store directly.
    if (!services_.chooseSavePath) {
        services_.chooseSavePath = DefaultSavePath;
    }
    if (!services_.now) {
        services_.now = [] { return QDateTime::currentDateTime(); };
    }
    setObjectName(QStringLiteral("StatsWin"));
    setWindowTitle(tr("Statistics"));

    // The figures, charts and table scroll only where the screen is too small for them.
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("StatScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    // Lets the body grow with the window, so the charts and table take up the extra room.
    scroll_->setWidgetResizable(true);
    // Tab moves between the table and the buttons, never onto the frame around them.
    scroll_->setFocusPolicy(Qt::NoFocus);
    auto* body = new QWidget(scroll_);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);

    figureBoxes_ = std::make_unique<FigureBoxes>(body);

    // Page 0 holds the charts and table, page 1 a note in their place. ShowFigures selects the
    // first by its index, so the order of the addWidget calls below matters.
    content_ = new QStackedWidget(body);
    content_->setObjectName(QStringLiteral("StatContent"));
    auto* history = new QWidget(content_);
    auto* historyLayout = new QVBoxLayout(history);
    historyLayout->setContentsMargins(0, 0, 0, 0);
    // A second stack inside the history page: page 0 is the row of charts, page 1 a note for when
    // there are no stopped times. The table under it stays visible either way.
    charts_ = new QStackedWidget(history);
    auto* chartRow = new QWidget(charts_);
    auto* chartLayout = new QHBoxLayout(chartRow);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    histogram_ = new HistogramChart(chartRow);
    trend_ = new TrendChart(chartRow);
    weeks_ = new WeeksChart(chartRow);
    chartLayout->addWidget(histogram_);
    chartLayout->addWidget(trend_);
    chartLayout->addWidget(weeks_);
    chartsNote_ = new QLabel(charts_);
    chartsNote_->setObjectName(QStringLiteral("StatChartsNote"));
    chartsNote_->setAlignment(Qt::AlignCenter);
    chartsNote_->setWordWrap(true);
    charts_->addWidget(chartRow);
    charts_->addWidget(chartsNote_);
    // Spare height is shared three to two with the table.
    historyLayout->addWidget(charts_, 3);

    // Reads from the window's own store, even when the figures come through services_.read.
    games_ = new RecentGamesModel(store_, this);
    table_ = new QTableView(history);
    table_->setObjectName(QStringLiteral("StatTable"));
    table_->setAccessibleName(tr("Recent games"));
    table_->setModel(games_);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Otherwise Tab would walk from cell to cell and not leave for the buttons; the arrow keys
    // still move within the table.
    table_->setTabKeyNavigation(false);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    QHeaderView* header = table_->horizontalHeader();
    // The mode for the whole header comes first, as it would overwrite the one for Finished. Both
    // follow setModel, since a single section can be given a mode only once it exists.
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(RecentGamesModel::Finished, QHeaderView::Stretch);
    header->setStretchLastSection(false);
    // A font 16 pixels high gives rows of 22, so three rows ask for 66 pixels besides the header
    // and the frame.
    const int rowHeight = fontMetrics().height() + 6;
    table_->verticalHeader()->setDefaultSectionSize(rowHeight);
    table_->setMinimumHeight(header->sizeHint().height() + rowHeight * kFewestRows +
                             2 * table_->frameWidth());
    historyLayout->addWidget(table_, 2);

    note_ = new QLabel(content_);
    note_->setObjectName(QStringLiteral("StatNote"));
    note_->setAlignment(Qt::AlignCenter);
    note_->setWordWrap(true);
    // The note can hold a file path and an error text, in which characters that look like markup
    // must show as they are.
    note_->setTextFormat(Qt::PlainText);
    content_->addWidget(history);
    content_->addWidget(note_);
    bodyLayout->addWidget(figureBoxes_->Figures());
    bodyLayout->addWidget(figureBoxes_->Groups());
    bodyLayout->addWidget(content_, 1);
    scroll_->setWidget(body);

    // Built in tab order, as the other dialogs are: the table, then the buttons.
    exportButton_ = MakeCommandButton(this, "CmdExport", tr("Export CSV..."), 0, 0, kButtonWidth,
                                      kButtonHeight);
    clearButton_ = MakeCommandButton(this, "CmdClear", tr("Clear History..."), 0, 0, kButtonWidth,
                                     kButtonHeight);
    okButton_ =
        //: Closes the dialog. Written "O.K" on purpose; use the usual word for OK.
        MakeCommandButton(this, "CmdOK", tr("O.K"), 0, 0, kButtonWidth, kButtonHeight);
    // The layout may not shrink a button below the size it was made with or the size its text
    // needs, so a longer translation is not cut off.
    for (QPushButton* button : {exportButton_, clearButton_, okButton_}) {
        button->setMinimumSize(button->size().expandedTo(button->sizeHint()));
    }
    buttons_ = new QHBoxLayout;
    buttons_->addWidget(exportButton_);
    buttons_->addWidget(clearButton_);
    buttons_->addStretch(1);
    buttons_->addWidget(okButton_);
    setTabOrder(table_, exportButton_);
    setTabOrder(exportButton_, clearButton_);
    setTabOrder(clearButton_, okButton_);
    connect(exportButton_, &QPushButton::clicked, this, &StatsWin::ExportCsv);
    connect(clearButton_, &QPushButton::clicked, this, &StatsWin::ClearHistoryIfConfirmed);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);

    // Why games are not being recorded, when the history is read but not written.
    readOnly_ = new QLabel(this);
    readOnly_->setObjectName(QStringLiteral("StatReadOnly"));
    readOnly_->setWordWrap(true);
    readOnly_->setTextFormat(Qt::PlainText);
    // The reason is read once, here; a later Refresh does not change this label, though
    // ShowFigures asks the store again before it enables clearing.
    if (store_.ReadOnly()) {
        readOnly_->setText(ReadOnlyNotice(*store_.ReadOnly()));
    }
    readOnly_->setVisible(store_.ReadOnly().has_value());

    // How many rows of the history this version cannot show, when there are any.
    leftOut_ = new QLabel(this);
    leftOut_->setObjectName(QStringLiteral("StatLeftOut"));
    leftOut_->setWordWrap(true);
    leftOut_->setTextFormat(Qt::PlainText);
    // Hidden until ShowFigures has a count to report.
    leftOut_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll_, 1);
    layout->addWidget(leftOut_);
    layout->addWidget(readOnly_);
    layout->addLayout(buttons_);

    // Comes after every widget is built, because without services_.read the figures are filled in
    // before this call returns. The sizes are then measured with that content in place.
    Refresh();
    FitToScreen();
    okButton_->setFocus();
}

// Sets the minimum and the starting size from the body's hints, limited to the screen. Needs the
// finished layout, the buttons and the scroll area's widget.
void StatsWin::FitToScreen() {
    const QWidget* mainWindow = parentWidget();
    // Chooses the screen under the middle of the main window; without a parent the origin is used.
    const QRect area =
        AvailableAreaAt(mainWindow != nullptr ? mainWindow->frameGeometry().center() : QPoint());
    // The window manager's frame is known only once the window is on the screen; the main
    // window's is the best estimate.
    const QSize frame = mainWindow != nullptr
                            ? mainWindow->frameGeometry().size() - mainWindow->geometry().size()
                            : QSize(0, 0);
    const QSize room = area.size() - frame;
    const QMargins margins = layout()->contentsMargins();
    // What stands under the body: one spacing and the row of buttons.
    const int below = layout()->spacing() + buttons_->sizeHint().height();
    // The window around a body of the given size, never narrower than its buttons.
    auto around = [&](QSize body) {
        return QSize(std::max(body.width(), buttons_->minimumSize().width()) + margins.left() +
                         margins.right(),
                     body.height() + below + margins.top() + margins.bottom());
    };
    const QWidget* body = scroll_->widget();
    // Smaller than the body's own minimum, the body scrolls and the buttons stay whole.
    const QSize smallest = around(QSize(0, fontMetrics().height() * 4));
    // The screen limits the body's wish, and `smallest` then has the last word. With 10 pixel
    // margins and 31 below, a body of 900 by 700 wants 920 by 751; room for 1000 by 720 makes that
    // 920 by 720, and the body scrolls.
    setMinimumSize(around(body->minimumSizeHint()).boundedTo(room).expandedTo(smallest));
    // Starts at the preferred size where it fits, and never under the minimum just set.
    resize(around(body->sizeHint()).boundedTo(room).expandedTo(minimumSize()));
}

// Defined here, where FigureBoxes.h is included, as std::unique_ptr needs the complete type to
// delete the boxes.
StatsWin::~StatsWin() = default;

// Replaces the charts and the table together; the figure boxes above stay in view.
void StatsWin::ShowNote(const QString& text) {
    note_->setText(text);
    content_->setCurrentWidget(note_);
}

// Both buttons stay disabled until ShowFigures decides anew, so nothing is exported or cleared on
// the strength of figures not yet counted.
void StatsWin::ShowLoading() {
    figureBoxes_->Clear();
    exportButton_->setEnabled(false);
    clearButton_->setEnabled(false);
    //: Shown while the figures are worked out; large histories take a moment.
    const QString loading = tr("Counting your games...");
    ShowNote(loading);
    // A screen reader reads the window's description with its title.
    setAccessibleDescription(loading);
}

// Starts a new count and returns; the result reaches ShowFigures through `arrive`, at once or
// later. The same `now` serves the snapshot and the table's time zone.
void StatsWin::Refresh() {
    const QDateTime now = services_.now();
    // Numbers the requests so that a late answer can be told from the current one: if request 2
    // starts while 1 is pending, the answer to 1 no longer matches and is dropped.
    const quint64 request = ++request_;
    ShowLoading();
    // The answer may come after the window has gone: the guard then drops it.
    Services::Arrive arrive = [window = QPointer<StatsWin>(this), request,
                               now](const Result<HistoryAggregates>& snapshot) {
        if (window) {
            window->ShowFigures(request, now, snapshot);
        }
    };
    // Without a reader the store is read here and now, and the window waits for it.
    if (services_.read) {
        services_.read(now, std::move(arrive));
    } else {
        arrive(store_.Snapshot(now));
    }
}

// Fills the window from one snapshot. The figures, buttons and table are brought up to date first,
// whatever the outcome; the early returns then pick a note or the charts.
void StatsWin::ShowFigures(quint64 request, const QDateTime& now,
                           const Result<HistoryAggregates>& snapshot) {
    if (request != request_) {
        return;
    }
    setAccessibleDescription(QString());
    // A failed read counts as an empty history, so the boxes show no figures from before.
    const HistoryFigures figures = ComputeFigures(snapshot ? *snapshot : HistoryAggregates{});

    // Kept for the question in ClearHistoryIfConfirmed. The plural form of tr takes an int, so a
    // larger count is held at INT_MAX.
    gamesPlayed_ = static_cast<int>(std::min<qint64>(figures.games, INT_MAX));
    figureBoxes_->Show(WordFigures(figures));

    if (figures.leftOut > 0) {
        leftOut_->setText(LeftOutNotice(figures.leftOut));
    }
    leftOut_->setVisible(figures.leftOut > 0);

    // False after a failed read too, which leaves both buttons disabled; clearing also needs a
    // store that can be written.
    const bool any = snapshot && figures.games > 0;
    exportButton_->setEnabled(any);
    clearButton_->setEnabled(any && !store_.ReadOnly());
    // Runs even after a failure or with no games, so the table does not keep rows from an earlier
    // count.
    games_->Reload(now.timeZone());
    // Tested before `any`, or a history that could not be read would be announced as having no
    // games.
    if (!snapshot) {
        // The two-argument arg() fills both places in one pass, so a "%2" within the path is not
        // mistaken for the second place.
        ShowNote(tr("The game history could not be read from\n%1\n\n%2")
                     .arg(QDir::toNativeSeparators(store_.Path()),
                          FailureText(snapshot.Error(), FailedFile::History)));
        return;
    }
    if (!any) {
        ShowNote(tr("No games yet.\nThe games you play will be counted here."));
        return;
    }
    content_->setCurrentIndex(0);
    // Games without a single stop still belong in the table, so only the charts give way to a
    // note.
    if (figures.stops == 0) {
        chartsNote_->setText(tr("No stopped times yet: every game so far was a foul."));
        charts_->setCurrentWidget(chartsNote_);
        return;
    }
    charts_->setCurrentIndex(0);

    histogram_->Show(HistogramOf(snapshot->stopTimes));
    trend_->Show(snapshot->lastStops);
    const std::vector<DayMedian> medians = DailyMedians(snapshot->days);
    // With no medians the chart is hidden, and the layout gives its width to the other two; Show
    // is not called with an empty list.
    weeks_->setVisible(!medians.empty());
    if (!medians.empty()) {
        weeks_->Show(medians);
    }
}

// Asks for a path, runs the export in its own dialog and reports a failure. It changes nothing in
// this window.
void StatsWin::ExportCsv() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString suggested = QDir(folder).filePath(
        QStringLiteral("zaprion-history-%1.csv")
            .arg(services_.now().date().toString(QStringLiteral("yyyy-MM-dd"))));
    const QString path = services_.chooseSavePath(this, suggested);
    // An empty path means the user cancelled.
    if (path.isEmpty()) {
        return;
    }
    // Gets the folder of the history file, not the open store.
    CsvExportDialog exporting(QFileInfo(store_.Path()).absolutePath(), path, this);
    const Result<ExportEnd> exported = exporting.Run();
    // Any end that is not an error closes quietly; which one it was makes no difference here.
    if (exported) {
        return;
    }
    // The error names the file it concerns, which separates failing to read the history from
    // failing to write the export. The paths are compared as text, so both must be spelt alike.
    if (exported.Error().file == store_.Path()) {
        ShowMessage(this, tr("The game history could not be read:\n%1")
                              .arg(FailureText(exported.Error(), FailedFile::History)));
        return;
    }
    // Both places are filled in one pass here as well, because the user's path may contain a
    // percent sign.
    ShowMessage(this, tr("The history could not be exported to\n%1\n\nReason: %2")
                          .arg(QDir::toNativeSeparators(path),
                               FailureText(exported.Error(), FailedFile::History)));
}

// Asks with the count from the last ShowFigures, then clears the store and counts again.
void StatsWin::ClearHistoryIfConfirmed() {
    QMessageBox ask(QMessageBox::Question, QString::fromLatin1(kProgramTitle),
                    tr("Delete the history of all %n games?\n\n"
                       "The Hall of Fame stays as it is. This cannot be undone.",
                       nullptr, gamesPlayed_),
                    QMessageBox::Yes | QMessageBox::No, this);
    ask.setObjectName(QStringLiteral("ClearAsk"));
    // Enter and Escape both answer No, so deleting takes a deliberate choice.
    ask.setDefaultButton(QMessageBox::No);
    ask.setEscapeButton(QMessageBox::No);
    if (ask.exec() != QMessageBox::Yes) {
        return;
    }
    if (const Result<void> cleared = store_.Clear(); !cleared) {
        ShowMessage(this, tr("The game history could not be cleared:\n%1")
                              .arg(FailureText(cleared.Error(), FailedFile::History)));
    }
    // Also after a failed clearing, so that the window shows what the store really holds.
    Refresh();
}
