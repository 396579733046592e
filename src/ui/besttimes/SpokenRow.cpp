// SPDX-License-Identifier: MIT
#include "ui/besttimes/SpokenRow.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QString>
#include <QWidget>

#include "ui/shell/Controls.h"

namespace {

class SpokenRow : public QWidget {
public:
    using QWidget::QWidget;
};

// The row is text with no parts: its labels never reach the screen reader one by one.
class SpokenRowAccessible : public QAccessibleWidget {
public:
    explicit SpokenRowAccessible(QWidget* row) : QAccessibleWidget(row, QAccessible::StaticText) {}
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
};

QAccessibleInterface* SpokenRowFactory(const QString& /*className*/, QObject* object) {
    auto* row = dynamic_cast<SpokenRow*>(object);
    return row != nullptr ? new SpokenRowAccessible(row) : nullptr;
}

}  // namespace

QWidget* MakeSpokenRow(QWidget* parent, int left, int top, int width, int height) {
    static const bool installed = [] {
        QAccessible::installFactory(SpokenRowFactory);
        return true;
    }();
    (void)installed;
    auto* row = new SpokenRow(parent);
    PlaceTwips(*row, left, top, width, height);
    return row;
}

QString OrdinalText(int number) {
    // One text for each English ending, and one of its own for 1, which French words apart.
    const int lastTwo = number % 100;
    const int last = number % 10;
    const bool teen = lastTwo >= 11 && lastTwo <= 13;
    // A place in the Hall of Fame, as a screen reader reads it before the name and the time.
    static const char* const kOrdinals[][2] = {
        QT_TRANSLATE_NOOP3("SpokenRow", "%1st", "ordinal: 1"),
        QT_TRANSLATE_NOOP3("SpokenRow", "%1st", "ordinal: 21, 31, 41 ..."),
        QT_TRANSLATE_NOOP3("SpokenRow", "%1nd", "ordinal: 2, 22, 32 ..."),
        QT_TRANSLATE_NOOP3("SpokenRow", "%1rd", "ordinal: 3, 23, 33 ..."),
        QT_TRANSLATE_NOOP3("SpokenRow", "%1th", "ordinal: any other number"),
    };
    int kind = 4;
    if (number == 1) {
        kind = 0;
    } else if (!teen && last >= 1 && last <= 3) {
        kind = last;
    }
    return QCoreApplication::translate("SpokenRow", kOrdinals[kind][0], kOrdinals[kind][1])
        .arg(number);
}
