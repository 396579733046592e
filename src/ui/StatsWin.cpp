// SPDX-License-Identifier: MIT
#include "ui/StatsWin.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

#include "core/history/HistoryCsv.h"
#include "ui/CommandButtons.h"
#include "ui/HistogramChart.h"
#include "ui/HistoryWording.h"
#include "ui/RecentGamesModel.h"
#include "ui/Toolkit.h"
#include "ui/TrendChart.h"

namespace {

// The width of a command button in the other dialogs, in twips.
constexpr int kButtonWidth = 1455;
constexpr int kButtonHeight = 375;
// Rows of the recent games the table shows at the least, below its header.
constexpr int kFewestRows = 3;

// A figure that needs more games than there are reads "none".
QString FigureText(const std::optional<double>& ticks) {
    return ticks ? TimeText(*ticks) : QStringLiteral("none");
}

// A time figure in the unit it was counted in: milliseconds as measured, or the hundredths
// the game showed.
QString UnitText(const std::optional<double>& value, TimeUnit unit) {
    // Milliseconds keep one decimal, 312.44 reading "312.4 ms"; otherwise the value is in ticks
    // and TimeText rounds it to the nearest whole one.
    if (!value) {
        return QStringLiteral("none");
    }
    return unit == TimeUnit::Milliseconds ? QStringLiteral("%1 ms").arg(*value, 0, 'f', 1)
                                          : TimeText(*value);
}

QString AverageText(const std::optional<AverageFigure>& average, bool withDate) {
    if (!average) {
        return QStringLiteral("none");
    }
    // Tested before the ticks are read: a fouled average is shown as words, without a time or a
    // date.
    if (average->foul) {
        return QStringLiteral("foul (two fouls among them)");
    }
    QString text = TimeText(average->ticks);
    // The date is when the average was set, in the computer's local time zone. Refresh asks for it
    // with the best averages and leaves it out of the current ones.
    if (withDate) {
        text =
            QStringLiteral("%1 (%2)").arg(text, QDateTime::fromMSecsSinceEpoch(average->setUtcMs)
                                                    .toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    }
    return text;
}

// One input's or one part of the day's line.
QString GroupText(const SpreadFigures& group) {
    // Below the minimum the line gives the count alone, since a median of a handful of games would
    // say little.
    if (group.stops < kFewestInGroup) {
        return QStringLiteral("Timed games: %1, too few for a figure").arg(group.stops);
    }
    return QStringLiteral("%1 timed games, median %2, best %3")
        .arg(group.stops)
        .arg(UnitText(group.median, group.unit), UnitText(group.best, group.unit));
}

QString DefaultSavePath(QWidget* parent, const QString& suggested) {
    // Cancelling the dialog returns an empty path, which ExportCsv takes as the wish to stop.
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Export CSV"), suggested,
                                        QStringLiteral("CSV files (*.csv);;All files (*)"));
}

}  // namespace

// Builds every widget empty, then lets Refresh fill in the texts and FitToScreen measure the
// result; that order matters because the size hints depend on the texts. The store is held by
// reference and must outlive the dialog.
StatsWin::StatsWin(HistoryStore& store, QWidget* parent, Services services)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowCloseButtonHint),
      store_(store),
      services_(std::move(services)) {
    // A service the caller leaves empty gets its default here, so the methods below call them
    // without a test.
    if (!services_.chooseSavePath) {
        services_.chooseSavePath = DefaultSavePath;
    }
    if (!services_.now) {
        services_.now = [] { return QDateTime::currentDateTime(); };
    }
    setObjectName(QStringLiteral("StatsWin"));
    setWindowTitle(QStringLiteral("Statistics"));

    // The figures, charts and table scroll only where the screen is too small for them.
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("StatScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    // The body follows the size of the visible area and grows with the window; scroll bars appear
    // once the area falls below the body's minimum.
    scroll_->setWidgetResizable(true);
    // Tab moves between the table and the buttons, never onto the frame around them.
    scroll_->setFocusPolicy(Qt::NoFocus);
    auto* body = new QWidget(scroll_);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);

    auto* figures = new QGroupBox(QStringLiteral("Figures"), body);
    figures->setObjectName(QStringLiteral("StatFigures"));
    auto* grid = new QGridLayout(figures);
    grid->setHorizontalSpacing(12);
    // Wide enough for the longest value, so the window keeps its size as the figures change.
    const int valueWidth = fontMetrics().horizontalAdvance(QStringLiteral("000000 (100.0 %)"));
    // Makes a caption and its value and returns the value's label. Each logical column takes two
    // grid columns, so column 1 puts its caption in grid column 2 and its value in 3. The object
    // name is what the label can be found by, and the caption doubles as the accessible name.
    auto figure = [&](const char* name, const QString& caption, int row, int column) {
        auto* title = new QLabel(caption + QLatin1Char(':'), figures);
        auto* value = new QLabel(figures);
        value->setObjectName(QString::fromLatin1(name));
        value->setTextFormat(Qt::PlainText);
        value->setAccessibleName(caption);
        value->setMinimumWidth(valueWidth);
        title->setBuddy(value);
        grid->addWidget(title, row, column * 2);
        grid->addWidget(value, row, column * 2 + 1);
        return value;
    };
    played_ = figure("StatPlayed", QStringLiteral("Games played"), 0, 0);
    fouls_ = figure("StatFouls", QStringLiteral("Fouls"), 1, 0);
    lastFive_ = figure("StatLastFive", QStringLiteral("Average of the last 5"), 2, 0);
    today_ = figure("StatToday", QStringLiteral("Today's average"), 3, 0);
    best_ = figure("StatBest", QStringLiteral("Best"), 0, 1);
    mean_ = figure("StatMean", QStringLiteral("Mean"), 1, 1);
    median_ = figure("StatMedian", QStringLiteral("Median"), 2, 1);
    deviation_ = figure("StatDeviation", QStringLiteral("Standard deviation"), 3, 1);
    average5_ = figure("StatAverage5", QStringLiteral("Average of 5"), 4, 0);
    average12_ = figure("StatAverage12", QStringLiteral("Average of 12"), 5, 0);
    best5_ = figure("StatBest5", QStringLiteral("Best average of 5"), 4, 1);
    best12_ = figure("StatBest12", QStringLiteral("Best average of 12"), 5, 1);
    fast10_ = figure("StatFast10", QStringLiteral("9 in 10 games slower than"), 6, 0);
    slow10_ = figure("StatSlow10", QStringLiteral("9 in 10 games faster than"), 7, 0);
    slowest_ = figure("StatSlowest", QStringLiteral("Slowest 1 % on average"), 6, 1);
    const char* const inputNames[] = {"Mouse", "Space", "Enter"};
    const char* const partNames[] = {"Night (0-6 h)", "Morning (6-12 h)", "Afternoon (12-18 h)",
                                     "Evening (18-24 h)"};
    // Rows 0 to 7 are taken by the single figures. The inputs go on from row 8 on the left, and
    // the parts of the day from the same row on the right.
    int row = 8;
    for (int i = 0; i < kInputCount; ++i) {
        // The text behind qPrintable lives until the end of this statement, which is enough
        // because figure copies it into the object name. The name arrays need an entry for every
        // index up to their counts.
        inputs_.push_back(figure(qPrintable(QStringLiteral("StatInput%1").arg(i)),
                                 QString::fromLatin1(inputNames[i]), row++, 0));
    }
    row = 8;
    for (int i = 0; i < kDayPartCount; ++i) {
        parts_.push_back(figure(qPrintable(QStringLiteral("StatPart%1").arg(i)),
                                QString::fromLatin1(partNames[i]), row++, 1));
    }
    // The group lines are far longer than the width reserved for a value, so they wrap instead of
    // widening the window.
    for (QLabel* group : inputs_) {
        group->setWordWrap(true);
    }
    for (QLabel* group : parts_) {
        group->setWordWrap(true);
    }
    unit_ = new QLabel(figures);
    unit_->setObjectName(QStringLiteral("StatUnit"));
    unit_->setWordWrap(true);
    // Spans all four grid columns in row 12, just below the four parts of the day in rows 8 to 11.
    grid->addWidget(unit_, 12, 0, 1, 4);
    average5_->setToolTip(QStringLiteral(
        "Your last 5 games with the best and the worst left out, the rest averaged. A foul "
        "counts as the worst; two fouls make the average a foul."));
    // Every 5 in the text becomes 12, which works because the number of games is the only 5 in it;
    // another 5 added to the wording above would change too. The replacement is made on a copy, so
    // the first tooltip stays as it is.
    average12_->setToolTip(average5_->toolTip().replace(QStringLiteral("5"), QStringLiteral("12")));
    // Spare width goes to the two value columns, and the captions keep their own.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    // Two stacks decide what is seen. This one switches between the history and a note that fills
    // its place; charts_, inside the history page, switches between the charts and a note while
    // the table stays visible.
    content_ = new QStackedWidget(body);
    content_->setObjectName(QStringLiteral("StatContent"));
    auto* history = new QWidget(content_);
    auto* historyLayout = new QVBoxLayout(history);
    historyLayout->setContentsMargins(0, 0, 0, 0);
    charts_ = new QStackedWidget(history);
    auto* chartRow = new QWidget(charts_);
    auto* chartLayout = new QHBoxLayout(chartRow);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    histogram_ = new HistogramChart(chartRow);
    trend_ = new TrendChart(chartRow);
    chartLayout->addWidget(histogram_);
    chartLayout->addWidget(trend_);
    chartsNote_ = new QLabel(charts_);
    chartsNote_->setObjectName(QStringLiteral("StatChartsNote"));
    chartsNote_->setAlignment(Qt::AlignCenter);
    chartsNote_->setWordWrap(true);
    // Added first and so page 0, the index Refresh uses to bring the charts back.
    charts_->addWidget(chartRow);
    charts_->addWidget(chartsNote_);
    // Charts and table share the spare height three to two.
    historyLayout->addWidget(charts_, 3);

    // The model has no rows until Refresh calls Reload.
    games_ = new RecentGamesModel(store_, this);
    table_ = new QTableView(history);
    table_->setObjectName(QStringLiteral("StatTable"));
    table_->setAccessibleName(QStringLiteral("Recent games"));
    table_->setModel(games_);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Otherwise Tab would walk from cell to cell and not leave the table for the buttons.
    table_->setTabKeyNavigation(false);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    QHeaderView* header = table_->horizontalHeader();
    // The general mode comes first because it sets all columns, and would undo the exception for
    // Finished on the next line. Both need the model set already, as the header has no sections
    // without it. Finished then takes the width the other columns leave.
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(RecentGamesModel::Finished, QHeaderView::Stretch);
    header->setStretchLastSection(false);
    const int rowHeight = fontMetrics().height() + 6;
    table_->verticalHeader()->setDefaultSectionSize(rowHeight);
    // Header, the fewest rows and the frame at top and bottom: a header of 24, rows of 22 and a
    // frame of 1 give 24 + 66 + 2 = 92 pixels.
    table_->setMinimumHeight(header->sizeHint().height() + rowHeight * kFewestRows +
                             2 * table_->frameWidth());
    historyLayout->addWidget(table_, 2);

    note_ = new QLabel(content_);
    note_->setObjectName(QStringLiteral("StatNote"));
    note_->setAlignment(Qt::AlignCenter);
    note_->setWordWrap(true);
    note_->setTextFormat(Qt::PlainText);
    // The history page must be added first, since Refresh selects it as index 0.
    content_->addWidget(history);
    content_->addWidget(note_);
    bodyLayout->addWidget(figures);
    bodyLayout->addWidget(content_, 1);
    scroll_->setWidget(body);

    // Built in tab order, as the other dialogs are: the table, then the buttons.
    cmdExport_ = MakeCommandButton(this, "CmdExport", QStringLiteral("Export CSV..."), 0, 0,
                                   kButtonWidth, kButtonHeight);
    cmdClear_ = MakeCommandButton(this, "CmdClear", QStringLiteral("Clear History..."), 0, 0,
                                  kButtonWidth, kButtonHeight);
    cmdOK_ =
        MakeCommandButton(this, "CmdOK", QStringLiteral("O.K"), 0, 0, kButtonWidth, kButtonHeight);
    for (QPushButton* button : {cmdExport_, cmdClear_, cmdOK_}) {
        // Takes the larger of the nominal and the needed size in each direction, so a wide font
        // does not cut the caption: 97x25 against a hint of 110x23 gives 110x25. As a minimum it
        // also keeps the layout from squeezing the button.
        button->setMinimumSize(button->size().expandedTo(button->sizeHint()));
    }
    buttons_ = new QHBoxLayout;
    buttons_->addWidget(cmdExport_);
    buttons_->addWidget(cmdClear_);
    buttons_->addStretch(1);
    buttons_->addWidget(cmdOK_);
    setTabOrder(table_, cmdExport_);
    setTabOrder(cmdExport_, cmdClear_);
    setTabOrder(cmdClear_, cmdOK_);
    connect(cmdExport_, &QPushButton::clicked, this, &StatsWin::ExportCsv);
    connect(cmdClear_, &QPushButton::clicked, this, &StatsWin::ClearHistoryIfConfirmed);
    connect(cmdOK_, &QPushButton::clicked, this, &QDialog::accept);

    // Why games are not being recorded, when the history is read but not written.
    readOnly_ = new QLabel(this);
    readOnly_->setObjectName(QStringLiteral("StatReadOnly"));
    readOnly_->setWordWrap(true);
    readOnly_->setTextFormat(Qt::PlainText);
    // The reason is optional and is read only when there is one; without it the label stays hidden
    // and takes no room in the layout.
    if (store_.ReadOnly()) {
        readOnly_->setText(ReadOnlyNotice(*store_.ReadOnly()));
    }
    readOnly_->setVisible(store_.ReadOnly().has_value());

    auto* layout = new QVBoxLayout(this);
    // The scroll area gets all the spare height. The notice and the buttons lie outside it, so
    // they stay in view while the body scrolls.
    layout->addWidget(scroll_, 1);
    layout->addWidget(readOnly_);
    layout->addLayout(buttons_);

    Refresh();
    FitToScreen();
    // The table comes first in the tab order, so without this the focus would not start on the
    // closing button.
    cmdOK_->setFocus();
}

// Sets the minimum and the starting size from the body's hints, cut to what the screen offers. It
// needs the finished layout and the filled labels, which is why the constructor calls it after
// Refresh.
void StatsWin::FitToScreen() {
    const QWidget* mainWindow = parentWidget();
    // Without a parent the screen is looked up at the origin, and the frame below counts as
    // nothing.
    const QRect area =
        AvailableAreaAt(mainWindow != nullptr ? mainWindow->frameGeometry().center() : QPoint());
    // The window manager's frame is known only once the window is on the screen; the main
    // window's is the best estimate.
    const QSize frame = mainWindow != nullptr
                            ? mainWindow->frameGeometry().size() - mainWindow->geometry().size()
                            : QSize(0, 0);
    // The layout sizes cover the inside of the window, so the estimated frame comes off first: an
    // area of 1366x728 with a frame of 2x30 leaves 1364x698.
    const QSize room = area.size() - frame;
    const QMargins margins = layout()->contentsMargins();
    // What the window needs under the body: the gap and the row of buttons.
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
    // The lower bound is applied last and wins over the screen, so on a tiny screen the window may
    // exceed the room but still shows four lines of text and the whole row of buttons.
    setMinimumSize(around(body->minimumSizeHint()).boundedTo(room).expandedTo(smallest));
    // With room for 1364x698, a wish for 900x800 becomes 900x698. The minimum set just before is
    // the floor here too.
    resize(around(body->sizeHint()).boundedTo(room).expandedTo(minimumSize()));
}

StatsWin::~StatsWin() = default;

void StatsWin::ShowNote(const QString& text) {
    note_->setText(text);
    content_->setCurrentWidget(note_);
}

// Reads the store once and brings every part of the window up to date. The labels, buttons and
// table are handled before the early returns, so they are right in the failed and the empty case
// as well; what follows merely chooses the page and draws the charts.
void StatsWin::Refresh() {
    // Taken once, so the snapshot and the table's time zone belong to the same moment.
    const QDateTime now = services_.now();
    const Result<HistoryAggregates> snapshot = store_.Snapshot(now);
    // A failed read is computed as an empty history, which fills the labels with zeros and "none"
    // instead of leaving old figures standing.
    const HistoryFigures figures = ComputeFigures(snapshot ? *snapshot : HistoryAggregates{});

    played_->setText(QString::number(figures.games));
    // The share is a fraction, so 0.125 reads "12.5 %". Where there is none, the bare count is
    // shown.
    fouls_->setText(figures.foulShare ? QStringLiteral("%1 (%2 %)")
                                            .arg(figures.fouls)
                                            .arg(*figures.foulShare * 100.0, 0, 'f', 1)
                                      : QString::number(figures.fouls));
    // The best time is formatted from ticks whatever the unit, while the mean, median and
    // deviation follow figures.unit.
    best_->setText(figures.best ? QString::fromStdString(FormatTime(*figures.best))
                                : QStringLiteral("none"));
    mean_->setText(UnitText(figures.mean, figures.unit));
    median_->setText(UnitText(figures.median, figures.unit));
    deviation_->setText(UnitText(figures.deviation, figures.unit));
    fast10_->setText(UnitText(figures.spread.p10, figures.unit));
    slow10_->setText(UnitText(figures.spread.p90, figures.unit));
    slowest_->setText(UnitText(figures.spread.slowest, figures.unit));
    average5_->setText(AverageText(figures.currentShort, false));
    average12_->setText(AverageText(figures.currentLong, false));
    best5_->setText(AverageText(figures.bestShort, true));
    best12_->setText(AverageText(figures.bestLong, true));
    // Labels and figures are paired by position, so the names in the constructor must keep the
    // order of the computed groups. The double bound guards against lists of different length.
    for (std::size_t i = 0; i < inputs_.size() && i < figures.inputs.size(); ++i) {
        inputs_[i]->setText(GroupText(figures.inputs[i]));
    }
    for (std::size_t i = 0; i < parts_.size() && i < figures.parts.size(); ++i) {
        parts_[i]->setText(GroupText(figures.parts[i]));
    }
    unit_->setText(
        figures.unit == TimeUnit::Milliseconds
            ? QStringLiteral("Times in milliseconds, as measured from the green light to your "
                             "press. The averages of 5 and 12 are in hundredths, as the game "
                             "shows them.")
            : QStringLiteral("Times in hundredths of a second, as the game showed them: "
                             "games from before Zaprion kept milliseconds have no finer time."));
    lastFive_->setText(FigureText(figures.recentAverage));
    today_->setText(FigureText(figures.todayAverage));
    // Named by its caption, a figure's value is what a screen reader reads after the name.
    std::vector<QLabel*> values{played_,    fouls_,    best_,   mean_,     median_,
                                deviation_, lastFive_, today_,  average5_, average12_,
                                best5_,     best12_,   fast10_, slow10_,   slowest_};
    values.insert(values.end(), inputs_.begin(), inputs_.end());
    values.insert(values.end(), parts_.begin(), parts_.end());
    // Runs after all the texts are set, since it copies them; a figure changed later would be read
    // out with its old value.
    for (QLabel* value : values) {
        value->setAccessibleDescription(value->text());
    }

    const bool any = snapshot && figures.games > 0;
    cmdExport_->setEnabled(any);
    // Clearing needs a store that can be written, whereas exporting only reads it.
    cmdClear_->setEnabled(any && !store_.ReadOnly());
    games_->Reload(now.timeZone());
    // Tested ahead of the empty case, because a failed read also leaves no games and would
    // otherwise be announced as "No games yet".
    if (!snapshot) {
        ShowNote(QStringLiteral("The game history could not be read from\n%1\n\n%2")
                     .arg(QDir::toNativeSeparators(store_.Path()),
                          HistoryFailureText(snapshot.Error())));
        return;
    }
    if (!any) {
        ShowNote(QStringLiteral("No games yet.\nThe games you play will be counted here."));
        return;
    }
    content_->setCurrentIndex(0);
    // With nothing but fouls there is no time to plot, but the table still lists the games.
    if (figures.stops == 0) {
        chartsNote_->setText(QStringLiteral("No stopped times yet: every game so far was a foul."));
        charts_->setCurrentWidget(chartsNote_);
        return;
    }
    // Undoes the switch to the note that an earlier call may have made.
    charts_->setCurrentIndex(0);

    histogram_->Show(HistogramOf(snapshot->stopTimes));
    trend_->Show(snapshot->lastStops);
}

// Asks for the path first, so cancelling costs no read of the history. Success is silent; a
// failure to read and a failure to write each have their own message.
void StatsWin::ExportCsv() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString suggested = QDir(folder).filePath(
        QStringLiteral("zaprion-history-%1.csv")
            .arg(services_.now().date().toString(QStringLiteral("yyyy-MM-dd"))));
    const QString path = services_.chooseSavePath(this, suggested);
    if (path.isEmpty()) {
        return;
    }
    // Read from the store and not from the table's model, which holds just the pages scrolled to
    // so far.
    const auto games = store_.AllGames();
    if (!games) {
        ShowMessage(this, QStringLiteral("The game history could not be read:\n%1")
                              .arg(HistoryFailureText(games.Error())));
        return;
    }
    const Result<void> exported = ExportGamesCsv(path, *games);
    if (!exported) {
        ShowMessage(this,
                    QStringLiteral("The history could not be exported to\n%1\n\nReason: %2")
                        .arg(QDir::toNativeSeparators(path), HistoryFailureText(exported.Error())));
    }
}

void StatsWin::ClearHistoryIfConfirmed() {
    // The count is the text last shown under "Games played", so the question agrees with what the
    // player sees in the window.
    QMessageBox ask(QMessageBox::Question, QString::fromLatin1(kProgramTitle),
                    QStringLiteral("Delete the history of all %1 games?\n\n"
                                   "The Hall of Fame stays as it is. This cannot be undone.")
                        .arg(played_->text()),
                    QMessageBox::Yes | QMessageBox::No, this);
    ask.setObjectName(QStringLiteral("ClearAsk"));
    // No is both the default and the escape button: a hasty Enter, Escape or closing the box
    // deletes nothing.
    ask.setDefaultButton(QMessageBox::No);
    ask.setEscapeButton(QMessageBox::No);
    if (ask.exec() != QMessageBox::Yes) {
        return;
    }
    // A failure is reported but does not return early, so the window is refreshed either way and
    // shows what the store holds now.
    if (const Result<void> cleared = store_.Clear(); !cleared) {
        ShowMessage(this, QStringLiteral("The game history could not be cleared:\n%1")
                              .arg(HistoryFailureText(cleared.Error())));
    }
    Refresh();
}
