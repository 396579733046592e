// SPDX-License-Identifier: MIT
// What the Statistics window's charts share: a chart of stopped times in the dialog's font,
// drawn afresh each time, that grows and shrinks with the window.
#pragma once

#include <QChartView>

class QAbstractAxis;

// A time in ticks, rounded to the hundredth, as the time text reads it.
QString TimeText(double ticks);

class StatsChart : public QChartView {
public:
    StatsChart(QWidget* parent, const char* name, const QString& accessibleName);

    // The size the chart asks for; it shrinks down to its minimum where the screen is small.
    QSize sizeHint() const override;

protected:
    // The chart emptied of its series and axes, with a fresh title.
    QChart* Fresh(const QString& title);
    void StyleAxis(QAbstractAxis& axis, const QString& title) const;
};
