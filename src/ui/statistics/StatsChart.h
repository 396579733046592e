// SPDX-License-Identifier: MIT
// What the Statistics window's charts share: a chart of stopped times in the dialog's font,
// drawn with QPainter afresh each time, that grows and shrinks with the window. Its subclasses
// say what to draw; this draws it: the title, the axes with their labels, bars or lines, the
// legend. Tab reaches it, and a screen reader reads its name and its description in words.
#pragma once

#include <QColor>
#include <QPointF>
#include <QWidget>

#include <vector>

// A time in ticks, rounded to the hundredth, as the time text reads it.
QString TimeText(double ticks);

// Which of `count` evenly spaced labels, `spacing` pixels apart and at most `widest` wide, are
// drawn so that each keeps `gap` pixels from the next: every one where they fit, else every
// second, third..., counted back from the last so that the last is always drawn. In order.
std::vector<int> ThinnedLabels(int count, double spacing, int widest, int gap);

class StatsChart : public QWidget {
    Q_OBJECT

public:
    StatsChart(QWidget* parent, const char* name, const QString& accessibleName);

    // The size the chart asks for; it shrinks down to its minimum where the screen is small.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    struct Tick {
        double at = 0;
        QString text;
    };
    struct Line {
        QString name;
        QColor colour;
        double width = 1.5;
        std::vector<QPointF> points;
        // Each point drawn as a dot too.
        bool dots = false;
    };
    // What to draw, in the chart's own units: x from `xLow` to `xHigh`, y from `yLow` to `yHigh`.
    // A point above `yHigh` is drawn on the top edge, with a notch pointing up.
    struct Picture {
        QString title;
        // A line under the title, for what the reader must know to read the chart right.
        QString note;
        QString xTitle;
        QString yTitle;
        double xLow = 0;
        double xHigh = 1;
        double yLow = 0;
        double yHigh = 1;
        // The labels along the bottom, thinned where they would overlap.
        std::vector<Tick> xTicks;
        // The labels up the side, each with a grid line.
        std::vector<Tick> yTicks;
        // Bar i stands over x = i, from yLow up; the last is set apart when `lastBarApart`.
        std::vector<double> bars;
        bool lastBarApart = false;
        std::vector<Line> lines;
        // Points marked with a diamond, named in the legend as `marksName`.
        std::vector<QPointF> marks;
        QString marksName;
        bool legend = false;
    };

    const Picture& Drawn() const { return picture_; }
    // The labels along the bottom that the last painting drew.
    QStringList DrawnXLabels() const;

    static const QColor kBarColour;
    static const QColor kAverageColour;
    static const QColor kMarkColour;

protected:
    // Times up the side, labelled m:ss.hh at round steps, from at or below `low` to at or above
    // `high`.
    static void TimeAxis(Picture& picture, double low, double high);
    // Draws `picture` from now on; `description` is what a screen reader says the chart shows.
    void Draw(Picture picture, const QString& description);

    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    Picture picture_;
};
