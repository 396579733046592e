// SPDX-License-Identifier: MIT
#include "ui/SpokenRow.h"

#include <QAccessibleWidget>
#include <QString>
#include <QWidget>

#include "ui/Twips.h"

namespace {

// Without Q_OBJECT the meta-object still calls this class QWidget, so the factory below recognises
// it by dynamic_cast and ignores the class name.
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
    // Null means not ours, and Qt then asks its other factories.
    return row != nullptr ? new SpokenRowAccessible(row) : nullptr;
}

}  // namespace

QWidget* MakeSpokenRow(QWidget* parent, int left, int top, int width, int height) {
    // A static initialiser runs once, so the factory is registered with the first row and not
    // again for later ones.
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
    const int lastTwo = number % 100;
    const int last = number % 10;
    const char* suffix = "th";
    // 11, 12 and 13 take "th" whatever their last digit, also within larger numbers: 112 has 12 as
    // its last two digits and reads 112th, while 22 reads 22nd.
    if (lastTwo < 11 || lastTwo > 13) {
        suffix = last == 1 ? "st" : last == 2 ? "nd" : last == 3 ? "rd" : "th";
    }
    return QString::number(number) + QLatin1String(suffix);
}
