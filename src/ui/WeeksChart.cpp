// SPDX-License-Identifier: MIT
#include "ui/WeeksChart.h"

#include <QLocale>

#include <algorithm>

// Draws the medians as one line, marks the days of a new best, and hands the picture to Draw with
// a sentence that says the same in words. One pass over the days fills points, labels and marks;
// the time axis follows, and only then can the days above its top be counted. Days must not be
// empty and must run oldest first, as the first and last stand for the whole span.
WeeksChart::WeeksChart(QWidget* parent)
    : StatsChart(parent, "StatWeeks", QStringLiteral("Median time of each day")) {}

void WeeksChart::Show(const std::vector<DayMedian>& days) {
    const int n = static_cast<int>(days.size());
    // Days of one year need no year; across years the full date says which.
    const bool oneYear = days.front().day.year() == days.back().day.year();
    const QLocale english = QLocale::c();
    auto dayText = [&](QDate day) {
        return english.toString(day,
                                oneYear ? QStringLiteral("d MMM") : QStringLiteral("yyyy-MM-dd"));
    };

    Picture picture;
    picture.title = QStringLiteral("Over the weeks");
    picture.xTitle = QStringLiteral("Day");
    picture.legend = true;
    picture.marksName = QStringLiteral("New best");
    Line medians{QStringLiteral("Median of the day"), kBarColour, 1.5, {}, true};
    std::vector<Ticks> rounded;
    QStringList bests;
    for (int i = 0; i < n; ++i) {
        const DayMedian& day = days[i];
        // The index is the x value, so days lie evenly spaced even where the calendar has gaps
        // between them.
        medians.points.emplace_back(i, day.median);
        rounded.push_back(static_cast<Ticks>(day.median));
        picture.xTicks.push_back({static_cast<double>(i), dayText(day.day)});
        if (day.newBest) {
            picture.marks.emplace_back(i, day.median);
            bests << picture.xTicks.back().text;
        }
    }
    picture.lines.push_back(std::move(medians));
    // Half a place of room at either end: three days at 0, 1 and 2 get an axis from -0.5 to 2.5,
    // and a single day still gets a width of 1.
    picture.xLow = -0.5;
    picture.xHigh = n - 0.5;
    const auto [fastest, slowest] = std::minmax_element(
        days.begin(), days.end(),
        [](const DayMedian& a, const DayMedian& b) { return a.median < b.median; });
    // As on the trend, one odd day does not flatten the others.
    const Ticks fence = UpperFence(rounded).value_or(kMaxTicks);
    // The cast above drops fractions, so a median of 250.5 counts as 250 towards the fence; the
    // extra tick keeps such a day within a fence of 250.
    TimeAxis(picture, fastest->median, std::min<double>(slowest->median, fence + 1));
    const auto above = std::count_if(
        days.begin(), days.end(), [&](const DayMedian& day) { return day.median > picture.yHigh; });
    if (above > 0) {
        const QString slow = TimeText(picture.yHigh);
        picture.note =
            above == 1 ? QStringLiteral("1 day slower than %1 is drawn at the top edge").arg(slow)
                       : QStringLiteral("%1 days slower than %2 are drawn at the top edge")
                             .arg(above)
                             .arg(slow);
    }

    QString description =
        QStringLiteral(
            "The median time of each of the %1 days with stops, %2 to %3: "
            "fastest %4 on %5, slowest %6 on %7, %8 on the last day")
            .arg(n)
            .arg(dayText(days.front().day), dayText(days.back().day), TimeText(fastest->median),
                 dayText(fastest->day), TimeText(slowest->median), dayText(slowest->day),
                 TimeText(days.back().median));
    description +=
        bests.size() == 1
            ? QStringLiteral("; a new best was set on %1").arg(bests.front())
            : QStringLiteral("; new bests were set on %1").arg(bests.join(QStringLiteral(", ")));
    if (above > 0) {
        description += QStringLiteral("; ") + picture.note;
    }
    Draw(std::move(picture), description + QLatin1Char('.'));
}
