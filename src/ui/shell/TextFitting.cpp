// SPDX-License-Identifier: MIT
#include "ui/shell/TextFitting.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

namespace {

// FittedFont stops at these floors. A point size may land exactly on 6, and a pixel size may come
// down to 8; a font that starts at or below its floor is left as it is.
constexpr qreal kSmallestPointSize = 6;
constexpr int kSmallestPixelSize = 8;
// QLineEdit keeps this many pixels between its frame and its text on either side.
constexpr int kLineEditMargin = 2;

// Measures on `device`, so its resolution counts. With TextShowMnemonic the "&" before a shortcut
// letter takes no width. An empty list fits, which leaves the font unchanged.
bool Fits(const QFont& font, const QStringList& texts, int room, QPaintDevice* device) {
    const QFontMetrics metrics(font, device);
    for (const QString& text : texts) {
        if (metrics.size(Qt::TextSingleLine | Qt::TextShowMnemonic, text).width() > room) {
            return false;
        }
    }
    return true;
}

// Wider by `missing` pixels: to the right first, then to the left, never over a sibling beside
// it nor past the parent's edges.
void Widen(QWidget& control, int missing, int width) {
    constexpr int kGap = 4;
    // With `place` spanning 100 to 199, 30 pixels missing and a neighbour starting at 216, the
    // right edge stops at 212 and gains 13; the left edge then takes the other 17 and goes to 83,
    // if nothing there is in the way.
    const QRect place = control.geometry();
    int leftmost = kGap;
    int rightmost = width - kGap - 1;
    for (QWidget* sibling :
         control.parentWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QRect other = sibling->geometry();
        // Only siblings that share a pixel row with the control limit it. isHidden() is false for
        // children of a parent not shown yet, so neighbours count even before the window opens. A
        // sibling that already overlaps the control sideways sets no limit.
        if (sibling == &control || sibling->isHidden() || other.top() > place.bottom() ||
            other.bottom() < place.top()) {
            continue;
        }
        if (other.left() > place.right()) {
            rightmost = std::min(rightmost, other.left() - kGap);
        } else if (other.right() < place.left()) {
            leftmost = std::max(leftmost, other.right() + kGap);
        }
    }
    // The outer max and min keep the control from shrinking: where a neighbour is already nearer
    // than the gap, that edge stays put.
    const int right = std::max(place.right(), std::min(rightmost, place.right() + missing));
    const int left = std::min(
        place.left(), std::max(leftmost, place.left() - (missing - (right - place.right()))));
    control.setGeometry(QRect(QPoint(left, place.top()), QPoint(right, place.bottom())));
}

}  // namespace

int TextRoom(const QWidget& control) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(&control)) {
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.rect = edit->rect();
        // A line edit without a frame must report no line width, or the style would take a frame
        // off its room.
        option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(
                                                  QStyle::PM_DefaultFrameWidth, &option, edit)
                                            : 0;
        const QRect contents = edit->style()
                                   ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                                   .marginsRemoved(edit->textMargins());
        return contents.width() - 2 * kLineEditMargin;
    }
    if (const auto* button = qobject_cast<const QPushButton*>(&control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.rect = button->rect();
        option.text = button->text();
        const QRect contents =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        // A pixel either side, so that no letter touches the bevel.
        return contents.width() - 2;
    }
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        // A label's margin lies inside its contents rectangle on both sides, and one more pixel is
        // spared at each end: 100 pixels with a margin of 3 leave 92.
        return label->contentsRect().width() - 2 * std::max(label->margin(), 0) - 2;
    }
    return control.contentsRect().width();
}

QFont FittedFont(QFont font, const QStringList& texts, int room, QPaintDevice* device) {
    // pointSizeF() is -1 for a font sized in pixels, so this picks the unit to step in.
    const bool inPoints = font.pointSizeF() > 0;
    while (!Fits(font, texts, room, device)) {
        // The next size is tested, not the present one: 9.25 points ends at 6.25, since 5.75 would
        // be under the floor. The result can still be too wide, so a caller that must show the
        // whole text has to measure again.
        if (inPoints && font.pointSizeF() - 0.5 >= kSmallestPointSize) {
            font.setPointSizeF(font.pointSizeF() - 0.5);
        } else if (!inPoints && font.pixelSize() > kSmallestPixelSize) {
            font.setPixelSize(font.pixelSize() - 1);
        } else {
            break;
        }
    }
    return font;
}

void FitFont(QWidget& control, const QStringList& texts) {
    // Starts from the font the control has now, so a repeated call can shrink the text further but
    // never enlarge it again.
    const QFont fitted = FittedFont(control.font(), texts, TextRoom(control), &control);
    if (fitted != control.font()) {
        control.setFont(fitted);
    }
}

// Controls are handled in child order, and Widen reads the current geometry, so one widened
// earlier takes the shared free room first.
void FitCaptionsInRoom(QWidget& parent, int width) {
    for (QWidget* control : parent.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        QString caption;
        if (const auto* label = qobject_cast<const QLabel*>(control)) {
            // Labels here are one line high, wrapping or not.
            if (label->pixmap().isNull()) {
                caption = label->text();
            }
        } else if (const auto* button = qobject_cast<const QPushButton*>(control)) {
            caption = button->text();
        }
        if (caption.isEmpty()) {
            continue;
        }
        FitFont(*control, {caption});
        // Measured again with the font FitFont left, as only a caption too wide at the smallest
        // size may change the layout.
        const int missing =
            QFontMetrics(control->font(), control).size(Qt::TextShowMnemonic, caption).width() -
            TextRoom(*control);
        if (missing > 0) {
            Widen(*control, missing, width);
        }
    }
}
