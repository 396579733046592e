// Drives the modal dialogs that a call opens, one step for each dialog in turn, each run once
// its dialog is visible and active (only then does it have the keyboard focus). Register
// the steps before the call; a dialog still open after its step is dismissed, and one
// with no step left is dismissed and counted, so a failing test never hangs in exec().
#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>

class ModalScript : public QObject {
public:
    using Step = std::function<void(QDialog&)>;

    explicit ModalScript(std::initializer_list<Step> steps) : steps_(steps) {
        connect(&poll_, &QTimer::timeout, this, &ModalScript::Poll);
        poll_.start(10);
    }

    int handled = 0;
    int unexpected = 0;

private:
    void Poll() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible() || dialog == last_) {
            return;
        }
        last_ = dialog;
        if (steps_.empty()) {
            ++unexpected;
        } else {
            const Step step = std::move(steps_.front());
            steps_.pop_front();
            dialog->activateWindow();
            if (!QTest::qWaitForWindowActive(dialog)) {
                qWarning("the dialog did not become active");
            }
            if (last_.isNull()) {
                return;
            }
            step(*dialog);
            ++handled;
        }
        if (!last_.isNull() && last_->isVisible()) {
            last_->done(QDialog::Rejected);
        }
    }

    std::deque<Step> steps_;
    QTimer poll_;
    QPointer<QDialog> last_;
};
