// SPDX-License-Identifier: MIT
#include "ui/StatsChart.h"

#include <QAbstractAxis>
#include <QChart>
#include <QGraphicsLayout>

#include <cmath>

#include "core/besttimes/BestTimesTable.h"

namespace {

// In lines of the dialog's font: room for the title, the axes' labels and titles, the legend
// and a plot that still shows its shape; any smaller, the charts elide their labels.
constexpr QSize kPreferredLines(28, 20);
constexpr QSize kMinimumLines(17, 15);

QSize InLines(QSize lines, const QFontMetrics& metrics) {
    return QSize(lines.width() * metrics.height(), lines.height() * metrics.height());
}

}  // namespace

QString TimeText(double ticks) {
    return QString::fromStdString(FormatTime(static_cast<int>(std::lround(ticks))));
}

StatsChart::StatsChart(QWidget* parent, const char* name, const QString& accessibleName)
    : QChartView(new QChart, parent) {
    chart()->setBackgroundRoundness(0);
    chart()->setMargins(QMargins(4, 4, 4, 4));
    // The plot, not an empty border, gets what room there is.
    chart()->layout()->setContentsMargins(0, 0, 0, 0);
    setFrameShape(QFrame::NoFrame);
    setObjectName(QString::fromLatin1(name));
    setAccessibleName(accessibleName);
    setRenderHint(QPainter::Antialiasing);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(InLines(kMinimumLines, fontMetrics()));
}

QSize StatsChart::sizeHint() const {
    return InLines(kPreferredLines, fontMetrics());
}

QChart* StatsChart::Fresh(const QString& title) {
    QChart* fresh = chart();
    fresh->removeAllSeries();
    for (QAbstractAxis* axis : fresh->axes()) {
        fresh->removeAxis(axis);
        delete axis;
    }
    QFont titleFont = font();
    titleFont.setBold(true);
    fresh->setTitleFont(titleFont);
    fresh->setTitle(title);
    fresh->legend()->setFont(font());
    return fresh;
}

void StatsChart::StyleAxis(QAbstractAxis& axis, const QString& title) const {
    axis.setLabelsFont(font());
    axis.setTitleFont(font());
    axis.setTitleText(title);
}
