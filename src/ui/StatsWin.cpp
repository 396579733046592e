// SPDX-License-Identifier: MIT
#include "ui/StatsWin.h"

#include <QAbstractTableModel>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTableView>
#include <QTimeZone>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

#include "core/history/HistoryCsv.h"
#include "ui/CommandButtons.h"
#include "ui/HistoryWording.h"
#include "ui/Toolkit.h"

namespace {

// Rows fetched at a time as the table scrolls.
constexpr int kPageSize = 100;
constexpr QSize kChartSize(370, 260);
// The width of a command button in the other dialogs, in twips.
constexpr int kButtonWidth = 1455;
constexpr int kButtonHeight = 375;

QString TimeText(double ticks) {
    return QString::fromStdString(FormatTime(static_cast<Ticks>(std::lround(ticks))));
}

// An axis may run past the longest time a game can have; its labels keep the same form.
QString AxisTime(int ticks) {
    if (ticks <= kMaxTicks) {
        return QString::fromStdString(FormatTime(static_cast<Ticks>(ticks)));
    }
    return QStringLiteral("%1:%2.%3")
        .arg(ticks / 6000)
        .arg(ticks / 100 % 60, 2, 10, QLatin1Char('0'))
        .arg(ticks % 100, 2, 10, QLatin1Char('0'));
}

QString TimeText(const std::optional<double>& ticks) {
    return ticks ? TimeText(*ticks) : QStringLiteral("none");
}

QString InputText(PressInput input) {
    switch (input) {
        case PressInput::Mouse:
            return QStringLiteral("Mouse");
        case PressInput::Space:
            return QStringLiteral("Space");
        case PressInput::Enter:
            return QStringLiteral("Enter");
    }
    return {};
}

QString DefaultSavePath(QWidget* parent, const QString& suggested) {
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Export CSV"), suggested,
                                        QStringLiteral("CSV files (*.csv);;All files (*)"));
}

QChartView* MakeChartView(QWidget* parent, const char* name, const QString& accessibleName) {
    auto* chart = new QChart;
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(4, 4, 4, 4));
    auto* view = new QChartView(chart, parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setAccessibleName(accessibleName);
    view->setRenderHint(QPainter::Antialiasing);
    view->setFixedSize(kChartSize);
    return view;
}

// Clears the chart, keeping its fonts the dialog's.
QChart* FreshChart(QChartView& view, const QString& title) {
    QChart* chart = view.chart();
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    QFont titleFont = view.font();
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    chart->setTitle(title);
    chart->legend()->setFont(view.font());
    return chart;
}

void StyleAxis(QAbstractAxis& axis, const QFont& font, const QString& title) {
    axis.setLabelsFont(font);
    axis.setTitleFont(font);
    axis.setTitleText(title);
}

// Bars labelled with the time each starts at; the overflow bar's label ends in "+".
void DrawHistogram(QChartView& view, const Histogram& histogram) {
    const QFont font = view.font();
    const HistogramBins& bins = histogram.bins;
    QChart* chart = FreshChart(view, QStringLiteral("Stopped times"));
    chart->legend()->hide();
    auto* bars = new QBarSet(QStringLiteral("Stops"));
    QStringList labels;
    qint64 tallest = 0;
    for (std::size_t i = 0; i < histogram.counts.size(); ++i) {
        *bars << static_cast<qreal>(histogram.counts[i]);
        tallest = std::max(tallest, histogram.counts[i]);
        const int from = bins.first + static_cast<int>(i) * bins.width;
        const QString edge = AxisTime(from);
        labels << (static_cast<int>(i) == bins.count ? QStringLiteral("%1+").arg(edge) : edge);
    }
    auto* series = new QBarSeries;
    series->setBarWidth(0.9);
    series->append(bars);
    chart->addSeries(series);
    auto* across = new QBarCategoryAxis;
    across->append(labels);
    StyleAxis(*across, font, QStringLiteral("Time"));
    // Upright, every label fits whole; side by side only a few do.
    across->setLabelsAngle(labels.size() > 4 ? -90 : 0);
    chart->addAxis(across, Qt::AlignBottom);
    series->attachAxis(across);
    auto* counts = new QValueAxis;
    counts->setRange(0, static_cast<qreal>(std::max<qint64>(tallest, 1)));
    counts->setTickType(QValueAxis::TicksDynamic);
    counts->setTickAnchor(0);
    counts->setTickInterval(RoundStep(static_cast<double>(tallest) / 4));
    counts->setLabelFormat(QStringLiteral("%d"));
    StyleAxis(*counts, font, QStringLiteral("Stops"));
    chart->addAxis(counts, Qt::AlignLeft);
    series->attachAxis(counts);
    const QString lastEdge = AxisTime(bins.first + bins.count * bins.width);
    QString description =
        QStringLiteral("%1 bars from %2, each %3 wide")
            .arg(bins.count)
            .arg(QString::fromStdString(FormatTime(bins.first)),
                 QString::fromStdString(FormatTime(static_cast<Ticks>(bins.width))));
    if (bins.overflow) {
        description += QStringLiteral(", and one for %1 and slower").arg(lastEdge);
    }
    view.setAccessibleDescription(description + QLatin1Char('.'));
}

// The latest stops, oldest first, with their moving average.
void DrawTrend(QChartView& view, const std::vector<Ticks>& stops) {
    const QFont font = view.font();
    const int n = static_cast<int>(stops.size());
    QChart* chart = FreshChart(view, QStringLiteral("Last %1 stops").arg(n));
    chart->legend()->setAlignment(Qt::AlignBottom);
    auto* times = new QLineSeries;
    times->setName(QStringLiteral("Time"));
    auto* average = new QLineSeries;
    average->setName(QStringLiteral("Average of %1").arg(kMovingAverageWindow));
    const auto averages = MovingAverage(stops, kMovingAverageWindow);
    double low = stops.front();
    double high = stops.front();
    for (int i = 0; i < n; ++i) {
        times->append(i + 1, stops[i]);
        low = std::min<double>(low, stops[i]);
        high = std::max<double>(high, stops[i]);
        if (averages[i]) {
            average->append(i + 1, *averages[i]);
        }
    }
    chart->addSeries(times);
    chart->addSeries(average);
    QPen averagePen(QColor(0xC0, 0x30, 0x20));
    averagePen.setWidth(2);
    average->setPen(averagePen);
    auto* order = new QValueAxis;
    order->setRange(1, std::max(n, 2));
    order->setTickType(QValueAxis::TicksDynamic);
    order->setTickAnchor(0);
    order->setTickInterval(RoundStep(n / 5.0));
    order->setLabelFormat(QStringLiteral("%d"));
    StyleAxis(*order, font, QStringLiteral("Stop"));
    chart->addAxis(order, Qt::AlignBottom);
    // Times labelled m:ss.hh at round steps, which a value axis cannot print.
    const int step = RoundStep((high - low) / 4);
    const int bottom = static_cast<int>(std::floor(low / step)) * step;
    int top = static_cast<int>(std::ceil(high / step)) * step;
    if (top == bottom) {
        top += step;
    }
    auto* timeAxis = new QCategoryAxis;
    timeAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    timeAxis->setStartValue(bottom);
    for (int value = bottom; value <= top; value += step) {
        timeAxis->append(AxisTime(value), value);
    }
    timeAxis->setRange(bottom, top);
    StyleAxis(*timeAxis, font, QString());
    chart->addAxis(timeAxis, Qt::AlignLeft);
    for (QLineSeries* line : {times, average}) {
        line->attachAxis(order);
        line->attachAxis(timeAxis);
    }
    QString trend = QStringLiteral("The last %1 stops, oldest first, from %2 to %3")
                        .arg(n)
                        .arg(QString::fromStdString(FormatTime(static_cast<Ticks>(low))),
                             QString::fromStdString(FormatTime(static_cast<Ticks>(high))));
    if (averages.back()) {
        trend += QStringLiteral("; the average of the last %1 is %2")
                     .arg(kMovingAverageWindow)
                     .arg(TimeText(*averages.back()));
    }
    view.setAccessibleDescription(trend + QLatin1Char('.'));
}

}  // namespace

// The latest games, newest first, fetched a page at a time as the table scrolls.
class RecentGamesModel : public QAbstractTableModel {
public:
    enum Column { Finished, Outcome, Time, Input, Timing, Place, ColumnCount };

    RecentGamesModel(HistoryStore& store, QObject* parent)
        : QAbstractTableModel(parent), store_(store) {}

    // Starts again from the newest game; times shown in `zone`.
    void Reload(const QTimeZone& zone) {
        beginResetModel();
        zone_ = zone;
        games_.clear();
        more_ = store_.IsOpen();
        endResetModel();
        if (canFetchMore({})) {
            fetchMore({});
        }
    }

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(games_.size());
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : ColumnCount;
    }

    bool canFetchMore(const QModelIndex& parent) const override {
        return !parent.isValid() && more_;
    }

    void fetchMore(const QModelIndex& parent) override {
        if (parent.isValid() || !more_) {
            return;
        }
        std::optional<GamesCursor> after;
        if (!games_.empty()) {
            after = GamesCursor{games_.back().game.finishedUtcMs, games_.back().id};
        }
        const auto page = store_.RecentGames(kPageSize, after);
        if (!page || page->empty()) {
            more_ = false;
            return;
        }
        more_ = static_cast<int>(page->size()) == kPageSize;
        const int first = static_cast<int>(games_.size());
        beginInsertRows({}, first, first + static_cast<int>(page->size()) - 1);
        games_.insert(games_.end(), page->begin(), page->end());
        endInsertRows();
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= static_cast<int>(games_.size())) {
            return {};
        }
        const GameRecord& game = games_[index.row()].game;
        if (role == Qt::TextAlignmentRole) {
            const bool number = index.column() == Time || index.column() == Place;
            return QVariant::fromValue((number ? Qt::AlignRight : Qt::AlignLeft) |
                                       Qt::AlignVCenter);
        }
        if (role != Qt::DisplayRole) {
            return {};
        }
        switch (index.column()) {
            case Finished:
                return QDateTime::fromMSecsSinceEpoch(game.finishedUtcMs, zone_)
                    .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
            case Outcome:
                return game.outcome == GameOutcome::Stop ? QStringLiteral("Stop")
                                                         : QStringLiteral("Foul");
            case Time:
                return game.ticks ? QString::fromStdString(FormatTime(*game.ticks)) : QString();
            case Input:
                return InputText(game.input);
            case Timing:
                return game.timing == PressTiming::EventStamp ? QStringLiteral("Event stamp")
                                                              : QStringLiteral("Arrival");
            case Place:
                return game.place > 0 ? QString::number(game.place) : QString();
        }
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
            return QAbstractTableModel::headerData(section, orientation, role);
        }
        static const char* const kTitles[ColumnCount] = {"Finished", "Outcome", "Time",
                                                         "Input",    "Timing",  "Place"};
        return section >= 0 && section < ColumnCount ? QString::fromLatin1(kTitles[section])
                                                     : QVariant();
    }

private:
    HistoryStore& store_;
    QTimeZone zone_;
    std::vector<StoredGame> games_;
    bool more_ = false;
};

StatsWin::StatsWin(HistoryStore& store, QWidget* parent, Services services)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      store_(store),
      services_(std::move(services)) {
    if (!services_.chooseSavePath) {
        services_.chooseSavePath = DefaultSavePath;
    }
    if (!services_.now) {
        services_.now = [] { return QDateTime::currentDateTime(); };
    }
    setObjectName(QStringLiteral("StatsWin"));
    setWindowTitle(QStringLiteral("Statistics"));

    auto* figures = new QGroupBox(QStringLiteral("Figures"), this);
    figures->setObjectName(QStringLiteral("StatFigures"));
    auto* grid = new QGridLayout(figures);
    grid->setHorizontalSpacing(12);
    // Wide enough for the longest value, so the window keeps its size as the figures change.
    const int valueWidth = fontMetrics().horizontalAdvance(QStringLiteral("000000 (100.0 %)"));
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
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    content_ = new QStackedWidget(this);
    content_->setObjectName(QStringLiteral("StatContent"));
    auto* history = new QWidget(content_);
    auto* historyLayout = new QVBoxLayout(history);
    historyLayout->setContentsMargins(0, 0, 0, 0);
    charts_ = new QStackedWidget(history);
    auto* chartRow = new QWidget(charts_);
    auto* chartLayout = new QHBoxLayout(chartRow);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    histogram_ =
        MakeChartView(chartRow, "StatHistogram", QStringLiteral("Histogram of stopped times"));
    trend_ = MakeChartView(chartRow, "StatTrend", QStringLiteral("Trend of the latest stops"));
    chartLayout->addWidget(histogram_);
    chartLayout->addWidget(trend_);
    chartsNote_ = new QLabel(charts_);
    chartsNote_->setObjectName(QStringLiteral("StatChartsNote"));
    chartsNote_->setAlignment(Qt::AlignCenter);
    chartsNote_->setWordWrap(true);
    charts_->addWidget(chartRow);
    charts_->addWidget(chartsNote_);
    historyLayout->addWidget(charts_);

    games_ = new RecentGamesModel(store_, this);
    table_ = new QTableView(history);
    table_->setObjectName(QStringLiteral("StatTable"));
    table_->setAccessibleName(QStringLiteral("Recent games"));
    table_->setModel(games_);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setTabKeyNavigation(false);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    table_->setFixedHeight((fontMetrics().height() + 6) * 9);
    historyLayout->addWidget(table_);

    note_ = new QLabel(content_);
    note_->setObjectName(QStringLiteral("StatNote"));
    note_->setAlignment(Qt::AlignCenter);
    note_->setWordWrap(true);
    note_->setTextFormat(Qt::PlainText);
    content_->addWidget(history);
    content_->addWidget(note_);

    // Built in tab order, as the other dialogs are: the table, then the buttons.
    cmdExport_ = MakeCommandButton(this, "CmdExport", QStringLiteral("Export CSV..."), 0, 0,
                                   kButtonWidth, kButtonHeight);
    cmdClear_ = MakeCommandButton(this, "CmdClear", QStringLiteral("Clear History..."), 0, 0,
                                  kButtonWidth, kButtonHeight);
    cmdOK_ =
        MakeCommandButton(this, "CmdOK", QStringLiteral("O.K"), 0, 0, kButtonWidth, kButtonHeight);
    for (QPushButton* button : {cmdExport_, cmdClear_, cmdOK_}) {
        button->setMinimumSize(button->size().expandedTo(button->sizeHint()));
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdExport_);
    buttons->addWidget(cmdClear_);
    buttons->addStretch(1);
    buttons->addWidget(cmdOK_);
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
    if (store_.ReadOnly()) {
        readOnly_->setText(ReadOnlyNotice(*store_.ReadOnly()));
    }
    readOnly_->setVisible(store_.ReadOnly().has_value());

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(figures);
    layout->addWidget(content_);
    layout->addWidget(readOnly_);
    layout->addLayout(buttons);

    Refresh();
    // Fixed at the size the contents ask for with this font; every state fits in it.
    setFixedSize(sizeHint());
    cmdOK_->setFocus();
}

StatsWin::~StatsWin() = default;

void StatsWin::ShowNote(const QString& text) {
    note_->setText(text);
    content_->setCurrentWidget(note_);
}

void StatsWin::Refresh() {
    const QDateTime now = services_.now();
    const Result<HistoryAggregates> snapshot = store_.Snapshot(now);
    const HistoryFigures figures = ComputeFigures(snapshot ? *snapshot : HistoryAggregates{});

    played_->setText(QString::number(figures.games));
    fouls_->setText(figures.foulShare ? QStringLiteral("%1 (%2 %)")
                                            .arg(figures.fouls)
                                            .arg(*figures.foulShare * 100.0, 0, 'f', 1)
                                      : QString::number(figures.fouls));
    best_->setText(figures.best ? QString::fromStdString(FormatTime(*figures.best))
                                : QStringLiteral("none"));
    mean_->setText(TimeText(figures.mean));
    median_->setText(TimeText(figures.median));
    deviation_->setText(TimeText(figures.deviation));
    lastFive_->setText(TimeText(figures.recentAverage));
    today_->setText(TimeText(figures.todayAverage));
    // Named by its caption, a figure's value is what a screen reader reads after the name.
    for (QLabel* value : {played_, fouls_, best_, mean_, median_, deviation_, lastFive_, today_}) {
        value->setAccessibleDescription(value->text());
    }

    const bool any = snapshot && figures.games > 0;
    cmdExport_->setEnabled(any);
    cmdClear_->setEnabled(any && !store_.ReadOnly());
    games_->Reload(now.timeZone());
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
    table_->resizeColumnsToContents();
    if (figures.stops == 0) {
        chartsNote_->setText(QStringLiteral("No stopped times yet: every game so far was a foul."));
        charts_->setCurrentWidget(chartsNote_);
        return;
    }
    charts_->setCurrentIndex(0);

    DrawHistogram(*histogram_, HistogramOf(snapshot->stopTimes));
    DrawTrend(*trend_, snapshot->lastStops);
}

void StatsWin::ExportCsv() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString suggested = QDir(folder).filePath(
        QStringLiteral("zaprion-history-%1.csv")
            .arg(services_.now().date().toString(QStringLiteral("yyyy-MM-dd"))));
    const QString path = services_.chooseSavePath(this, suggested);
    if (path.isEmpty()) {
        return;
    }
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
    QMessageBox ask(QMessageBox::Question, QString::fromLatin1(kProgramTitle),
                    QStringLiteral("Delete the history of all %1 games?\n\n"
                                   "The Hall of Fame stays as it is. This cannot be undone.")
                        .arg(played_->text()),
                    QMessageBox::Yes | QMessageBox::No, this);
    ask.setObjectName(QStringLiteral("ClearAsk"));
    ask.setDefaultButton(QMessageBox::No);
    ask.setEscapeButton(QMessageBox::No);
    if (ask.exec() != QMessageBox::Yes) {
        return;
    }
    if (const Result<void> cleared = store_.Clear(); !cleared) {
        ShowMessage(this, QStringLiteral("The game history could not be cleared:\n%1")
                              .arg(HistoryFailureText(cleared.Error())));
    }
    Refresh();
}
