// SPDX-License-Identifier: MIT
#include "ui/statistics/FigureWording.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>

#include "core/besttimes/BestTimesTable.h"
#include "ui/statistics/StatsChart.h"

// Translated in the window's context, "StatsWin", where the translations have these texts.
namespace {

// A figure that needs more games than there are reads "none".
QString NoneText() {
    //: A figure that needs more games than there are, e.g. "Median: none".
    return QCoreApplication::translate("StatsWin", "none");
}

QString FigureText(const std::optional<double>& ticks) {
    return ticks ? TimeText(*ticks) : NoneText();
}

// A time figure in the unit it was counted in: milliseconds as measured, or the hundredths
// the game showed.
QString UnitText(const std::optional<double>& value, TimeUnit unit) {
    if (!value) {
        return NoneText();
    }
    if (unit == TimeUnit::Hundredths) {
        return TimeText(*value);
    }
    //: A time in milliseconds, e.g. "254.3 ms".
    return QCoreApplication::translate("StatsWin", "%1 ms").arg(QLocale().toString(*value, 'f', 1));
}

QString AverageText(const std::optional<AverageFigure>& average, bool withDate) {
    if (!average) {
        return NoneText();
    }
    if (average->foul) {
        //: An average of 5 or 12 games that holds two fouls or more counts as a foul.
        return QCoreApplication::translate("StatsWin", "foul (two fouls among them)");
    }
    if (!withDate) {
        return TimeText(average->ticks);
    }
    //: A best average and when it was set, e.g. "0:00.24 (12/03/2026 21:14)".
    return QCoreApplication::translate("StatsWin", "%1 (%2)")
        .arg(TimeText(average->ticks),
             QLocale().toString(QDateTime::fromMSecsSinceEpoch(average->setUtcMs),
                                QLocale::ShortFormat));
}

QString TooFewText() {
    //: In place of a median when one input or part of the day has too few timed games.
    return QCoreApplication::translate("StatsWin", "too few");
}

QString FoulsText(qint64 fouls, const std::optional<double>& share) {
    const QLocale locale;
    if (!share) {
        return locale.toString(fouls);
    }
    //: The number of fouls and their share of all games in per cent, e.g. "3 (12.5 %)".
    return QCoreApplication::translate("StatsWin", "%1 (%2 %)")
        .arg(locale.toString(fouls), locale.toString(*share * 100.0, 'f', 1));
}

QString UnitNote(TimeUnit unit) {
    if (unit == TimeUnit::Milliseconds) {
        return QCoreApplication::translate(
            "StatsWin",
            "Times in milliseconds, measured from the green light to your "
            "press. Averages of 5 and 12 in hundredths, as the game shows "
            "them.");
    }
    return QCoreApplication::translate(
        "StatsWin",
        "Times in hundredths of a second, as the game showed them: "
        "games played before Zaprion kept milliseconds have no finer "
        "time.");
}

}  // namespace

FigureTexts WordFigures(const HistoryFigures& figures) {
    const QLocale locale;
    FigureTexts texts;
    texts.played = locale.toString(figures.games);
    texts.fouls = FoulsText(figures.fouls, figures.foulShare);
    texts.best = figures.best ? QString::fromStdString(FormatTime(*figures.best)) : NoneText();
    texts.mean = UnitText(figures.mean, figures.unit);
    texts.median = UnitText(figures.median, figures.unit);
    texts.deviation = UnitText(figures.deviation, figures.unit);
    texts.lastFive = FigureText(figures.recentAverage);
    texts.today = FigureText(figures.todayAverage);
    texts.average5 = AverageText(figures.currentShort, false);
    texts.average12 = AverageText(figures.currentLong, false);
    texts.best5 = AverageText(figures.bestShort, true);
    texts.best12 = AverageText(figures.bestLong, true);
    texts.fast10 = UnitText(figures.spread.p10, figures.unit);
    texts.slow10 = UnitText(figures.spread.p90, figures.unit);
    texts.slowest = UnitText(figures.spread.slowest, figures.unit);
    std::vector<SpreadFigures> groups = figures.inputs;
    groups.insert(groups.end(), figures.parts.begin(), figures.parts.end());
    for (const SpreadFigures& group : groups) {
        const bool tooFew = group.stops < kFewestInGroup;
        texts.groups.push_back({locale.toString(group.stops),
                                tooFew ? TooFewText() : UnitText(group.median, group.unit),
                                tooFew ? QString() : UnitText(group.best, group.unit)});
    }
    if (figures.stops > 0) {
        texts.unit = UnitNote(figures.unit);
    }
    return texts;
}

QStringList LongestFigureTexts() {
    // A foul share, a best average with when it was set, and a foul.
    const AverageFigure bestSample{
        false, 5999, QDateTime(QDate(2026, 12, 30), QTime(23, 59)).toMSecsSinceEpoch()};
    return {FoulsText(100000, 1.0), AverageText(bestSample, true),
            AverageText(AverageFigure{true, 0, 0}, false)};
}

QStringList LongestGroupTexts() {
    return {UnitText(8888.8, TimeUnit::Milliseconds), TimeText(5999), TooFewText(),
            QLocale().toString(100000)};
}
