// SPDX-License-Identifier: MIT
#include "ui/shell/Controls.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <cmath>

#include "ui/shell/TextFitting.h"

namespace {

// Qt lets only a default or auto-default button take Enter, and an auto-default button
// becomes the dialog's default as soon as the dialog is shown; so Enter is handled here.
class EnterClicks : public QObject {
public:
    explicit EnterClicks(QPushButton& button) : QObject(&button), button_(button) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &button_ && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
            if (enter && modifiers == Qt::NoModifier) {
                if (!key->isAutoRepeat()) {
                    button_.click();
                }
                return true;
            }
        }
        return false;
    }

private:
    QPushButton& button_;
};

// A picture on a button, drawn at its own pixel size on whole device pixels. The style would
// stretch it into a rectangle of whole logical pixels, which at a fractional scale is not its
// size in device pixels, and the picture would come out blurred.
class CrispPicture : public QObject {
public:
    explicit CrispPicture(QPushButton& button) : QObject(&button), button_(button) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &button_ || event->type() != QEvent::Paint || button_.icon().isNull()) {
            return false;
        }
        QStylePainter painter(&button_);
        QStyleOptionButton option;
        option.initFrom(&button_);
        option.features = button_.isFlat() ? QStyleOptionButton::Flat : QStyleOptionButton::None;
        if (button_.isDown() || button_.isChecked()) {
            option.state |= QStyle::State_Sunken;
        } else if (!button_.isFlat()) {
            option.state |= QStyle::State_Raised;
        }
        if (button_.isChecked()) {
            option.state |= QStyle::State_On;
        }
        option.text = button_.text();
        painter.drawControl(QStyle::CE_PushButton, option);

        const qreal ratio = painter.device()->devicePixelRatioF();
        const QPixmap picture = button_.icon().pixmap(
            button_.iconSize(), ratio, button_.isEnabled() ? QIcon::Normal : QIcon::Disabled);
        const QRectF contents =
            button_.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button_);
        QPointF at = contents.center() - QPointF(picture.width(), picture.height()) / ratio / 2;
        if (option.state & QStyle::State_Sunken) {
            at += QPointF(
                button_.style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, &button_),
                button_.style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, &button_));
        }
        const QTransform toDevice = painter.deviceTransform();
        const QPointF device = toDevice.map(at);
        at = toDevice.inverted().map(QPointF(std::round(device.x()), std::round(device.y())));
        painter.drawPixmap(at, picture);
        return true;
    }

private:
    QPushButton& button_;
};

}  // namespace

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, int left, int top,
                  int width, int height) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    PlaceTwips(*label, left, top, width, height);
    return label;
}

QPushButton* MakeCommandButton(QWidget* parent, const QString& name, const QString& caption,
                               int left, int top, int width, int height) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    PlaceTwips(*button, left, top, width, height);
    button->setAutoDefault(false);
    button->setDefault(false);
    button->installEventFilter(new EnterClicks(*button));
    button->installEventFilter(new CrispPicture(*button));
    FitFont(*button, {caption});
    return button;
}
