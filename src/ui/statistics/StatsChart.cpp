// SPDX-License-Identifier: MIT
#include "ui/statistics/StatsChart.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <algorithm>
#include <cmath>

#include "core/besttimes/BestTimesTable.h"
#include "core/history/HistoryStats.h"

// Lays out and paints a chart from a Picture whose coordinates are in the chart's own units. A
// subclass fills the Picture, using TimeAxis for an axis of times, and hands it to Draw, which
// stores it, keeps both ranges above zero and asks for a repaint. paintEvent then has Lay work out
// the rectangles and the labels that fit, and paints through Layout's X and Y. No layout is kept:
// DrawnXLabels runs Lay again, so it matches the painting as long as picture, size and font are
// unchanged.
const QColor StatsChart::kBarColour(0x20, 0x9F, 0xDF);
const QColor StatsChart::kAverageColour(0xC0, 0x30, 0x20);
const QColor StatsChart::kMarkColour(0xE0, 0x90, 0x00);

namespace {

// In lines of the dialog's font: room for the title, the axes' labels and titles, the legend
// and a plot that still shows its shape.
constexpr QSize kPreferredLines(24, 18);
constexpr QSize kMinimumLines(13, 14);

// Both sides are counted in line heights, the width too, so the proportions hold at any font size:
// 24 by 18 lines of 16 pixels is 384 by 288 pixels.
QSize InLines(QSize lines, const QFontMetrics& metrics) {
    return QSize(lines.width() * metrics.height(), lines.height() * metrics.height());
}

// A screen reader presents the chart as a chart, not as an anonymous pane.
QAccessibleInterface* ChartAccessible(const QString& key, QObject* object) {
    // Qt offers a factory the object's own class name and then those of its base classes, so a
    // subclass is caught once the name reaches StatsChart. The widget test must come before the
    // static_cast.
    if (key == QLatin1String("StatsChart") && object != nullptr && object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Chart);
    }
    // Null leaves the object to Qt's other factories and its defaults.
    return nullptr;
}

// Where each part of the chart goes at one size of the widget.
struct Layout {
    // The title, note, axis title and legend rectangles stay null when the picture lacks that
    // part; paintEvent makes the same tests as Lay before it uses them.
    QRect title;
    QRect note;
    QRectF plot;
    QRect xTitle;
    QRect yTitle;
    QRect legend;
    // Indexes into Picture::xTicks, ascending.
    std::vector<int> xLabels;
    int tickLength = 0;
    int gap = 0;

    // Divides by the width of the range, so it needs xHigh above xLow, which Draw ensures. Values
    // outside the range land outside the plot.
    double X(const StatsChart::Picture& p, double x) const {
        return plot.left() + (x - p.xLow) / (p.xHigh - p.xLow) * plot.width();
    }
    // Turned over, because pixels count downwards: with the plot's bottom at 300, a height of 200
    // and a range of 0 to 100, y = 25 lands at 300 - 50 = 250.
    double Y(const StatsChart::Picture& p, double y) const {
        return plot.bottom() - (y - p.yLow) / (p.yHigh - p.yLow) * plot.height();
    }
};

// Takes a copy, so the caller's font stays as it is. Lay measures the title with it and paintEvent
// draws with it; the two must agree.
QFont Bold(QFont font) {
    font.setBold(true);
    return font;
}

// Stacks title and note down from the top, legend and x title up from the bottom, and gives the
// plot what is left. The order of the steps matters, as each moves `top`, `left` or `bottom` for
// the next.
Layout Lay(const StatsChart::Picture& p, QSize size, const QFont& font) {
    const QFontMetrics metrics(font);
    const QFontMetrics boldMetrics(Bold(font));
    const int line = metrics.height();
    Layout l;
    l.gap = std::max(2, line / 3);
    l.tickLength = std::max(2, line / 4);
    const int inner = std::max(1, size.width() - 2 * l.gap);
    int top = l.gap;
    if (!p.title.isEmpty()) {
        l.title = QRect(l.gap, top, inner, boldMetrics.height());
        // QRect::bottom() is the last row inside, hence the 1: a title at 5 that is 16 high ends
        // at row 20, and the next part starts at 21.
        top = l.title.bottom() + 1;
    }
    if (!p.note.isEmpty()) {
        // Measures the note wrapped to the inner width, so a narrower chart gives it more lines
        // and the plot fewer pixels.
        const QRect needed = metrics.boundingRect(QRect(0, 0, inner, 10 * line),
                                                  Qt::TextWordWrap | Qt::AlignHCenter, p.note);
        l.note = QRect(l.gap, top, inner, needed.height());
        top = l.note.bottom() + 1;
    }
    // Room for the top label's upper half.
    top += line / 2 + l.gap / 2;

    int widestY = 0;
    for (const StatsChart::Tick& tick : p.yTicks) {
        widestY = std::max(widestY, metrics.horizontalAdvance(tick.text));
    }
    int widestX = 0;
    for (const StatsChart::Tick& tick : p.xTicks) {
        widestX = std::max(widestX, metrics.horizontalAdvance(tick.text));
    }
    // From the left edge: the turned title, the widest label, then the tick. With a 16 pixel line
    // the gap is 5 and the tick 4, so labels 40 wide put the plot at 5 + 18 + 40 + 4 + 2 = 69.
    int left = l.gap;
    if (!p.yTitle.isEmpty()) {
        left += line + l.gap / 2;
    }
    left += widestY + l.tickLength + l.gap / 2;
    // The last label along the bottom is centred at most on the right edge: never cut in half.
    const int right = l.gap + widestX / 2;
    int bottom = size.height() - l.gap;
    if (p.legend) {
        l.legend = QRect(l.gap, bottom - line, inner, line);
        bottom = l.legend.top() - l.gap / 2;
    }
    if (!p.xTitle.isEmpty()) {
        l.xTitle = QRect(l.gap, bottom - line, inner, line);
        bottom = l.xTitle.top();
    }
    bottom -= line + l.tickLength + l.gap / 3;
    // At least one pixel each way, so a widget too small for its labels still gets a plot with a
    // positive size.
    l.plot = QRectF(left, top, std::max(1, size.width() - right - left), std::max(1, bottom - top));
    if (!p.yTitle.isEmpty()) {
        l.yTitle = QRect(l.gap, top, line, std::max(1, bottom - top));
    }

    // Must follow the setting of l.plot, which X reads. The distance between the first two ticks
    // stands for all of them, so the ticks are taken to be evenly spaced; a lone tick has the
    // whole width.
    const auto count = static_cast<int>(p.xTicks.size());
    const double spacing =
        count > 1 ? std::abs(l.X(p, p.xTicks[1].at) - l.X(p, p.xTicks[0].at)) : l.plot.width();
    l.xLabels = ThinnedLabels(count, spacing, widestX, metrics.horizontalAdvance(QLatin1Char('0')));
    return l;
}

// A diamond around `centre`.
QPolygonF Diamond(QPointF centre, double radius) {
    return QPolygonF({centre + QPointF(0, -radius), centre + QPointF(radius, 0),
                      centre + QPointF(0, radius), centre + QPointF(-radius, 0)});
}

}  // namespace

// Rounds to the nearest whole tick, halves away from zero, before the text is made.
QString TimeText(double ticks) {
    return QString::fromStdString(FormatTime(static_cast<int>(std::lround(ticks))));
}

// Works with the widest label for all of them, so the choice does not depend on which texts are
// kept. A count of zero or less gives an empty list.
std::vector<int> ThinnedLabels(int count, double spacing, int widest, int gap) {
    std::vector<int> shown;
    if (count <= 0) {
        return shown;
    }
    // A stride of `count` leaves just the last label, which is also the answer when there is no
    // spacing to divide by.
    int stride = count;
    if (spacing > 0) {
        // Ten labels 20 pixels apart, 35 wide with a gap of 8, need 43 / 20 = 2.15, so a stride of
        // 3: 9, 6, 3, 0. The 1e-9 keeps a quotient that is whole but for rounding error from going
        // up to the next stride.
        stride = std::clamp(static_cast<int>(std::ceil((widest + gap) / spacing - 1e-9)), 1, count);
    }
    for (int i = count - 1; i >= 0; i -= stride) {
        shown.push_back(i);
    }
    std::reverse(shown.begin(), shown.end());
    return shown;
}

StatsChart::StatsChart(QWidget* parent, const char* name, const QString& accessibleName)
    : QWidget(parent) {
    // A function's static is initialised once, so the factory is installed with the first chart
    // and not again for later ones.
    static const bool installed = [] {
        QAccessible::installFactory(ChartAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    setObjectName(QString::fromLatin1(name));
    setAccessibleName(accessibleName);
    // Tab stops here so that a screen reader reads the chart's description.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Qt then no longer clears the background, so paintEvent has to fill the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize StatsChart::sizeHint() const {
    return InLines(kPreferredLines, fontMetrics());
}

QSize StatsChart::minimumSizeHint() const {
    return InLines(kMinimumLines, fontMetrics());
}

// Lays the chart out afresh at the present size and font instead of remembering what was painted.
QStringList StatsChart::DrawnXLabels() const {
    QStringList labels;
    for (const int i : Lay(picture_, size(), font()).xLabels) {
        labels << picture_.xTicks[i].text;
    }
    return labels;
}

void StatsChart::TimeAxis(Picture& picture, double low, double high) {
    // At least a tenth of a second high, so that one day or a few equal stops sit in the
    // middle rather than on an axis of hundredths.
    const int step = RoundStep(std::max(high - low, 8.0) / 4);
    // Rounds outwards to whole steps: with a step of 10, low 43 and high 78 give 40 and 80, and
    // ticks at 40, 50, 60, 70 and 80.
    int bottom = static_cast<int>(std::floor(low / step)) * step;
    int top = static_cast<int>(std::ceil(high / step)) * step;
    // Fewer than two steps are widened by one on either side: low and high both 50 with a step of
    // 10 become 40 to 60. The bottom stops at zero, as a time is not negative.
    if (top - bottom < 2 * step) {
        bottom = std::max(0, bottom - step);
        top += step;
    }
    picture.yLow = bottom;
    picture.yHigh = top;
    picture.yTicks.clear();
    // Top and bottom are whole multiples of the step, so the last tick falls exactly on the top
    // edge. The step must be above zero for the loop to end.
    for (int value = bottom; value <= top; value += step) {
        picture.yTicks.push_back({static_cast<double>(value), TimeText(value)});
    }
}

void StatsChart::Draw(Picture picture, const QString& description) {
    picture_ = std::move(picture);
    // An empty or reversed range becomes one unit wide, since Layout's X and Y divide by it.
    if (picture_.xHigh <= picture_.xLow) {
        picture_.xHigh = picture_.xLow + 1;
    }
    if (picture_.yHigh <= picture_.yLow) {
        picture_.yHigh = picture_.yLow + 1;
    }
    setAccessibleDescription(description);
    update();
}

void StatsChart::changeEvent(QEvent* event) {
    // Both size hints are counted in lines of the font, so the surrounding layout must ask for
    // them again.
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

void StatsChart::paintEvent(QPaintEvent* /*event*/) {
    const Picture& p = picture_;
    const Layout l = Lay(p, size(), font());
    const QFontMetrics metrics = fontMetrics();
    const int line = metrics.height();
    const QColor ink = palette().color(QPalette::Text);
    QColor faint = ink;
    faint.setAlpha(40);

    QStylePainter painter(this);
    // Covers every pixel, as WA_OpaquePaintEvent demands; without it old drawing would show
    // through.
    painter.fillRect(rect(), palette().color(QPalette::Base));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(ink);
    if (!p.title.isEmpty()) {
        painter.setFont(Bold(font()));
        painter.drawText(l.title, Qt::AlignCenter, p.title);
        // Back to the plain font, with which Lay measured the remaining text.
        painter.setFont(font());
    }
    if (!p.note.isEmpty()) {
        painter.drawText(l.note, Qt::TextWordWrap | Qt::AlignHCenter | Qt::AlignTop, p.note);
    }

    // The grid and the labels up the side.
    for (const Tick& tick : p.yTicks) {
        const double y = l.Y(p, tick.at);
        painter.setPen(QPen(faint, 1));
        painter.drawLine(QPointF(l.plot.left(), y), QPointF(l.plot.right(), y));
        painter.setPen(ink);
        painter.drawLine(QPointF(l.plot.left() - l.tickLength, y), QPointF(l.plot.left(), y));
        // Runs from the widget's edge to just short of the tick, one line high and centred on the
        // grid line, so labels of different lengths end at the same x.
        const QRectF label(0, y - line / 2.0, l.plot.left() - l.tickLength - l.gap / 2.0, line);
        painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter, tick.text);
    }
    if (!p.yTitle.isEmpty()) {
        painter.save();
        // With the origin at the title's centre and the axes turned, the text reads upwards. The
        // rectangle has its sides swapped: a title area 16 wide and 200 high becomes 200 by 16
        // around the origin.
        painter.translate(l.yTitle.center());
        painter.rotate(-90);
        const QRect turned(-l.yTitle.height() / 2, -l.yTitle.width() / 2, l.yTitle.height(),
                           l.yTitle.width());
        painter.drawText(turned, Qt::AlignCenter, p.yTitle);
        painter.restore();
    }

    // The labels along the bottom, and the ticks of those drawn.
    const double labelTop = l.plot.bottom() + l.tickLength + l.gap / 3.0;
    for (const int i : l.xLabels) {
        const double x = l.X(p, p.xTicks[i].at);
        painter.drawLine(QPointF(x, l.plot.bottom()), QPointF(x, l.plot.bottom() + l.tickLength));
        // The label's own width centres it on its tick, with one pixel to spare on each side.
        const int width = metrics.horizontalAdvance(p.xTicks[i].text);
        painter.drawText(QRectF(x - width / 2.0 - 1, labelTop, width + 2, line), Qt::AlignCenter,
                         p.xTicks[i].text);
    }
    if (!p.xTitle.isEmpty()) {
        painter.drawText(l.xTitle, Qt::AlignCenter, p.xTitle);
    }

    painter.save();
    // Cuts lines that run above yHigh at the plot's edge; the extra pixel spares strokes lying on
    // the edge itself.
    painter.setClipRect(l.plot.adjusted(-1, -1, 1, 1));
    const auto count = static_cast<int>(p.bars.size());
    for (int i = 0; i < count; ++i) {
        // Nine tenths of a unit wide and centred on x = i, which leaves a tenth between
        // neighbours. A bar above yHigh ends at the top edge.
        const QRectF bar(QPointF(l.X(p, i - 0.45), l.Y(p, std::min(p.bars[i], p.yHigh))),
                         QPointF(l.X(p, i + 0.45), l.Y(p, p.yLow)));
        const bool apart = p.lastBarApart && i == count - 1;
        painter.fillRect(bar, apart ? kBarColour.lighter(150) : kBarColour);
        if (apart) {
            // Hatched: this bar gathers every slower time, not one bar's width of them.
            painter.fillRect(bar, QBrush(kBarColour.darker(130), Qt::BDiagPattern));
        }
    }
    for (const Line& drawn : p.lines) {
        QPainterPath path;
        // A line with a single point has nothing to join, so it shows only through its dot or
        // notch.
        for (std::size_t i = 0; i < drawn.points.size(); ++i) {
            const QPointF at(l.X(p, drawn.points[i].x()), l.Y(p, drawn.points[i].y()));
            if (i == 0) {
                path.moveTo(at);
            } else {
                path.lineTo(at);
            }
        }
        // The width is in sixteenths of a line height, so strokes grow with the font: 1.5 is 1.5
        // pixels at a 16 pixel line and 3 at 32.
        painter.setPen(QPen(drawn.colour, drawn.width * line / 16.0, Qt::SolidLine, Qt::RoundCap,
                            Qt::RoundJoin));
        // Without this a brush left from an earlier line's dots would fill the area under the
        // path.
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        if (drawn.dots) {
            painter.setBrush(drawn.colour);
            for (const QPointF& point : drawn.points) {
                // Points above the top are left to the notches below; the two tests are opposites,
                // so no point gets both.
                if (point.y() <= p.yHigh) {
                    painter.drawEllipse(QPointF(l.X(p, point.x()), l.Y(p, point.y())), line / 7.0,
                                        line / 7.0);
                }
            }
        }
    }
    // Ends the clipping before the notches and diamonds, which reach past the plot's edge and
    // would be cut.
    painter.restore();

    // A notch on the top edge for each point above it.
    painter.setPen(Qt::NoPen);
    for (const Line& drawn : p.lines) {
        painter.setBrush(drawn.colour);
        for (const QPointF& point : drawn.points) {
            if (point.y() > p.yHigh) {
                const double x = l.X(p, point.x());
                const double y = l.plot.top();
                // At a 16 pixel line r is 4: the tip stands 4 pixels above the edge and the base
                // lies 2.4 below it.
                const double r = line / 4.0;
                painter.drawPolygon(QPolygonF(
                    {QPointF(x, y - r), QPointF(x + r, y + r * 0.6), QPointF(x - r, y + r * 0.6)}));
            }
        }
    }
    painter.setPen(QPen(ink, 1));
    painter.setBrush(kMarkColour);
    for (const QPointF& mark : p.marks) {
        // Held at the top edge when above yHigh. Drawn after the notches, so a diamond covers the
        // notch of the same point.
        const QPointF at(l.X(p, mark.x()), l.Y(p, std::min(mark.y(), p.yHigh)));
        painter.drawPolygon(Diamond(at, line / 3.5));
    }

    // The axes come after bars and lines so that these do not paint over them.
    painter.setPen(QPen(ink, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(l.plot.bottomLeft(), l.plot.topLeft());
    painter.drawLine(l.plot.bottomLeft(), l.plot.bottomRight());

    if (p.legend) {
        // Each entry: a swatch a line long, then its name.
        struct Entry {
            QString name;
            QColor colour;
            bool diamond;
        };
        std::vector<Entry> entries;
        // Lines without a name get no entry, and neither do marks when there are none to explain.
        for (const Line& drawn : p.lines) {
            if (!drawn.name.isEmpty()) {
                entries.push_back({drawn.name, drawn.colour, false});
            }
        }
        if (!p.marks.empty() && !p.marksName.isEmpty()) {
            entries.push_back({p.marksName, kMarkColour, true});
        }
        const int swatch = line;
        int total = 0;
        for (const Entry& entry : entries) {
            total += swatch + l.gap / 2 + metrics.horizontalAdvance(entry.name) + line;
        }
        // The total counts a line's space after the last entry too, so it is added back before
        // halving. Entries of 74 and 94 in a width of 300 start at (300 - 168 + 16) / 2 = 74. When
        // they are too wide they start at the left.
        double x = l.legend.left() + std::max(0, (l.legend.width() - total + line) / 2);
        const double middle = l.legend.center().y() + 0.5;
        for (const Entry& entry : entries) {
            if (entry.diamond) {
                painter.setPen(QPen(ink, 1));
                painter.setBrush(entry.colour);
                painter.drawPolygon(Diamond(QPointF(x + swatch / 2.0, middle), line / 3.5));
            } else {
                painter.setPen(QPen(entry.colour, std::max(2.0, line / 8.0)));
                painter.drawLine(QPointF(x, middle), QPointF(x + swatch, middle));
            }
            x += swatch + l.gap / 2.0;
            painter.setPen(ink);
            const int width = metrics.horizontalAdvance(entry.name);
            painter.drawText(QRectF(x, l.legend.top(), width + 1, line),
                             Qt::AlignLeft | Qt::AlignVCenter, entry.name);
            x += width + line;
        }
    }

    // QWidget repaints on gaining and losing focus by default, so the frame comes and goes without
    // further code here.
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(1, 1, -1, -1);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}
