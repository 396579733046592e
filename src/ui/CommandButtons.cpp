#include "ui/CommandButtons.h"

#include <QKeyEvent>
#include <QPushButton>

#include "ui/Toolkit.h"
#include "ui/Twips.h"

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

}  // namespace

QPushButton* MakeCommandButton(QWidget* parent, const char* name, const QString& caption, int left,
                               int top, int width, int height) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    PlaceTwips(*button, left, top, width, height);
    button->setAutoDefault(false);
    button->setDefault(false);
    button->installEventFilter(new EnterClicks(*button));
    FitFont(*button, {caption});
    return button;
}
