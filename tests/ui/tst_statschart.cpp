// SPDX-License-Identifier: MIT
// The Statistics charts drawn with QPainter: which labels along the bottom are drawn, and
// charts that draw their bars, lines and labels at the sizes the window gives them.
#include <QImage>
#include <QTest>

#include "ui/statistics/HistogramChart.h"
#include "ui/statistics/TrendChart.h"
#include "ui/statistics/WeeksChart.h"

namespace {

// How many pixels of `image` are near `colour`.
int PixelsOf(const QImage& image, const QColor& colour) {
    int found = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // The three channel differences are added together before the comparison: a pixel 7
            // off in each channel sums to 21 and counts, one 8 off in each sums to 24 and does
            // not.
            if (std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
                    std::abs(pixel.blue() - colour.blue()) <
                24) {
                ++found;
            }
        }
    }
    return found;
}

// Draws the chart into an image without a window on the screen. The image has ratio times as many
// pixels each way, and its device pixel ratio is set before rendering so that the chart still
// paints in the units of `size`: 300 x 200 at ratio 2 gives 600 x 400 pixels.
QImage Rendered(QWidget& chart, QSize size, qreal ratio) {
    chart.resize(size);
    QImage image(size * ratio, QImage::Format_ARGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    chart.render(&image);
    return image;
}

// 13 bars of 0:00.05 from 0:00.10 and the overflow bar: what once left every label elided.
Histogram ThirteenBars() {
    Histogram histogram;
    // The first bar starts at 10 ticks and each is 5 wide, so the 13 bars end at 10 + 13 * 5 = 75,
    // where the overflow bar labelled 0:00.75+ begins.
    histogram.bins = {10, 5, 13, true};
    for (int i = 0; i < 14; ++i) {
        // One count more than there are bars, for the overflow bar. The counts run 1, 2, 3, 4 and
        // round again, so the last one, at i = 13, is 1 + 1 = 2.
        histogram.counts.push_back(1 + i % 4);
    }
    return histogram;
}

}  // namespace

class TestStatsChart : public QObject {
    Q_OBJECT

private slots:
    void thinnedLabels_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("spacing");
        QTest::addColumn<int>("widest");
        QTest::addColumn<int>("gap");
        QTest::addColumn<std::vector<int>>("shown");
        QTest::newRow("room for all") << 5 << 50.0 << 40 << 8 << std::vector<int>{0, 1, 2, 3, 4};
        // A label needs its width and the gap, 40 + 8 = 48, which is exactly the spacing here, so
        // none is dropped.
        QTest::newRow("just room for all") << 4 << 48.0 << 40 << 8 << std::vector<int>{0, 1, 2, 3};
        // 47 is less than 48 but two spacings make 94, so every second label fits. Counting back
        // from the last one, 5, gives 5, 3, 1 and drops label 0.
        QTest::newRow("a pixel short: every second, the last kept")
            << 6 << 47.0 << 40 << 8 << std::vector<int>{1, 3, 5};
        QTest::newRow("every third") << 14 << 22.0 << 56 << 8 << std::vector<int>{1, 4, 7, 10, 13};
        QTest::newRow("room for one only") << 5 << 2.0 << 40 << 8 << std::vector<int>{4};
        // A spacing of zero must still give an answer, which is the last label alone.
        QTest::newRow("no room at all") << 3 << 0.0 << 40 << 8 << std::vector<int>{2};
        QTest::newRow("a single label") << 1 << 10.0 << 100 << 8 << std::vector<int>{0};
        QTest::newRow("no labels") << 0 << 10.0 << 10 << 8 << std::vector<int>{};
    }
    void thinnedLabels() {
        QFETCH(int, count);
        QFETCH(double, spacing);
        QFETCH(int, widest);
        QFETCH(int, gap);
        QFETCH(std::vector<int>, shown);
        QCOMPARE(ThinnedLabels(count, spacing, widest, gap), shown);
    }

    // At the smallest size, the size it asks for and on a screen of twice the density, the
    // histogram draws its bars and enough labels to read it, the overflow bar's among them.
    void histogramReadsAtEverySize_data() {
        QTest::addColumn<bool>("smallest");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<int>("fewest");  // labels drawn
        QTest::newRow("smallest") << true << 1.0 << 2;
        QTest::newRow("as asked") << false << 1.0 << 4;
        QTest::newRow("smallest, twice the density") << true << 2.0 << 2;
    }
    void histogramReadsAtEverySize() {
        QFETCH(bool, smallest);
        QFETCH(qreal, ratio);
        QFETCH(int, fewest);
        HistogramChart chart(nullptr);
        chart.Show(ThirteenBars());
        const QSize size = smallest ? chart.minimumSizeHint() : chart.sizeHint();
        const QImage image = Rendered(chart, size, ratio);
        // The threshold is a twentieth of the area in widget units, while the pixels counted are
        // the image's own, so at ratio 2 the same bars have four times the pixels to pass it with.
        QVERIFY(PixelsOf(image, StatsChart::kBarColour) > size.width() * size.height() / 20);
        // Read after Rendered has resized the chart, as the labels that fit depend on its width.
        // The size check that follows also keeps last() from being called on an empty list.
        const QStringList labels = chart.DrawnXLabels();
        QVERIFY2(labels.size() >= fewest, qPrintable(labels.join(' ')));
        QCOMPARE(labels.last(), QStringLiteral("0:00.75+"));
        QVERIFY2(chart.accessibleDescription().contains(QStringLiteral("0:00.75+: 2")),
                 qPrintable(chart.accessibleDescription()));
    }

    void trendAndWeeksDrawTheirLines() {
        TrendChart trend(nullptr);
        // Seven times are enough for an average of five to have more than one point, so its line
        // can be found by its colour.
        trend.Show({30, 32, 28, 35, 31, 29, 33});
        const QImage lines = Rendered(trend, trend.minimumSizeHint(), 1);
        QVERIFY(PixelsOf(lines, StatsChart::kBarColour) > 20);
        QVERIFY(PixelsOf(lines, StatsChart::kAverageColour) > 20);

        WeeksChart weeks(nullptr);
        // The flag marks a day with a new best. The day in between has none, so the description
        // must name the first and last days and leave out 1 Jun.
        weeks.Show({{QDate(2024, 5, 30), 40, true},
                    {QDate(2024, 6, 1), 35.5, false},
                    {QDate(2024, 6, 2), 33, true}});
        const QImage days = Rendered(weeks, weeks.sizeHint(), 1);
        QVERIFY(PixelsOf(days, StatsChart::kBarColour) > 20);
        QVERIFY(PixelsOf(days, StatsChart::kMarkColour) > 20);
        QCOMPARE(weeks.DrawnXLabels(), (QStringList{"30 May", "1 Jun", "2 Jun"}));
        QVERIFY2(weeks.accessibleDescription().contains(
                     QStringLiteral("new bests were set on 30 May, 2 Jun")),
                 qPrintable(weeks.accessibleDescription()));
        // Medians of different years carry their years.
        weeks.Show({{QDate(2024, 12, 31), 40, true}, {QDate(2025, 1, 1), 35, true}});
        // Nothing is rendered again before this: Show alone has to renew what Drawn returns.
        QCOMPARE(weeks.Drawn().xTicks.back().text, QStringLiteral("2025-01-01"));
    }
};

QTEST_MAIN(TestStatsChart)
#include "tst_statschart.moc"
