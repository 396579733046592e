// SPDX-License-Identifier: MIT
#include "ui/statistics/WeeksChart.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>

WeeksChart::WeeksChart(QWidget* parent)
    : StatsChart(parent, "StatWeeks",
                 QCoreApplication::translate("WeeksChart", "Median time of each day")) {}

void WeeksChart::Show(const std::vector<DayMedian>& days) {
    const int n = static_cast<int>(days.size());
    // Days of one year need no year; across years the full date says which.
    const bool oneYear = days.front().day.year() == days.back().day.year();
    // The program's language is the default locale; English has it as the C locale's.
    const QLocale locale;
    //: A day on the weeks chart within one year, as QDate formats it: "5 Mar".
    const QString dayFormat = QCoreApplication::translate("WeeksChart", "d MMM");
    auto dayText = [&](QDate day) {
        return locale.toString(day, oneYear ? dayFormat : QStringLiteral("yyyy-MM-dd"));
    };

    Picture picture;
    //: The title of the chart of each day's median time over the weeks.
    picture.title = QCoreApplication::translate("WeeksChart", "Over the weeks");
    //: The axis of days on the weeks chart.
    picture.xTitle = QCoreApplication::translate("WeeksChart", "Day");
    picture.legend = true;
    //: The legend's name for the marks on days a new best time was set.
    picture.marksName = QCoreApplication::translate("WeeksChart", "New best");
    //: The legend's name for the line of each day's median time.
    Line medians{
        QCoreApplication::translate("WeeksChart", "Median of the day"), kBarColour, 1.5, {}, true};
    std::vector<Ticks> rounded;
    QStringList bests;
    for (int i = 0; i < n; ++i) {
        const DayMedian& day = days[i];
        medians.points.emplace_back(i, day.median);
        rounded.push_back(static_cast<Ticks>(day.median));
        picture.xTicks.push_back({static_cast<double>(i), dayText(day.day)});
        if (day.newBest) {
            picture.marks.emplace_back(i, day.median);
            bests << picture.xTicks.back().text;
        }
    }
    picture.lines.push_back(std::move(medians));
    picture.xLow = -0.5;
    picture.xHigh = n - 0.5;
    const auto [fastest, slowest] = std::minmax_element(
        days.begin(), days.end(),
        [](const DayMedian& a, const DayMedian& b) { return a.median < b.median; });
    // As on the trend, one odd day does not flatten the others.
    const Ticks fence = UpperFence(rounded).value_or(kMaxTicks);
    TimeAxis(picture, fastest->median, std::min<double>(slowest->median, fence + 1));
    const auto above =
        static_cast<int>(std::count_if(days.begin(), days.end(), [&](const DayMedian& day) {
            return day.median > picture.yHigh;
        }));
    if (above > 0) {
        const QString slow = TimeText(picture.yHigh);
        //: A note under the chart's title; %1 is a time m:ss.hh, the top of the time axis.
        picture.note = above == 1
                           ? QCoreApplication::translate(
                                 "WeeksChart", "1 day slower than %1 is drawn at the top edge")
                                 .arg(slow)
                           : QCoreApplication::translate(
                                 "WeeksChart", "%n days slower than %1 are drawn at the top edge",
                                 nullptr, above)
                                 .arg(slow);
    }

    //: What a screen reader says of the weeks chart. %1, %2, %4, %6 are days; %3, %5, %7 times.
    QString description =
        QCoreApplication::translate("WeeksChart",
                                    "The median time of each of the %n days with stops, %1 to %2: "
                                    "fastest %3 on %4, slowest %5 on %6, %7 on the last day",
                                    nullptr, n)
            .arg(dayText(days.front().day), dayText(days.back().day), TimeText(fastest->median),
                 dayText(fastest->day), TimeText(slowest->median), dayText(slowest->day),
                 TimeText(days.back().median));
    description = bests.size() == 1
                      //: Goes on the screen reader's description (%1); %2 is a day.
                      ? QCoreApplication::translate("WeeksChart", "%1; a new best was set on %2")
                            .arg(description, bests.front())
                      //: Goes on the screen reader's description (%1); %2 lists days.
                      : QCoreApplication::translate("WeeksChart", "%1; new bests were set on %2")
                            .arg(description, bests.join(QStringLiteral(", ")));
    if (!picture.note.isEmpty()) {
        //: A chart's description for screen readers, then the note under its title.
        description =
            QCoreApplication::translate("StatsChart", "%1; %2").arg(description, picture.note);
    }
    //: The end of a chart's description for screen readers.
    const QString said = QCoreApplication::translate("StatsChart", "%1.").arg(description);
    Draw(std::move(picture), said);
}
