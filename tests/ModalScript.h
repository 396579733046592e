// SPDX-License-Identifier: MIT
// Drives the modal dialogs that a call opens. Register it before the call.
//
// With a list of steps: one step for each dialog in turn, each run once its dialog is visible
// and active (only then does it have the keyboard focus); a dialog still open after its step
// is dismissed, and one with no step left is dismissed and counted, so a failing test never
// hangs in exec().
//
// With Every(answer): the same answer for every dialog that opens while the script lives. The
// answer may close its dialog later, from a fresh event (needed when closing opens another
// dialog inside it); one still open half a second after its answer is dismissed and counted.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>

class ModalScript : public QObject {
public:
    using Step = std::function<void(QDialog&)>;

    explicit ModalScript(std::initializer_list<Step> steps) : steps_(steps) { Start(); }

    static std::unique_ptr<ModalScript> Every(Step answer) {
        auto script = std::unique_ptr<ModalScript>(new ModalScript({}));
        script->every_ = std::move(answer);
        return script;
    }

    int handled = 0;
    int unexpected = 0;

private:
    static constexpr int kAnswerGraceMs = 500;

    void Start() {
        connect(&poll_, &QTimer::timeout, this, &ModalScript::Poll);
        poll_.start(10);
    }

    void Poll() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible()) {
            return;
        }
        if (dialog == last_) {
            if (every_ && answered_.hasExpired(kAnswerGraceMs)) {
                ++unexpected;
                dialog->done(QDialog::Rejected);
            }
            return;
        }
        last_ = dialog;
        if (every_) {
            dialog->activateWindow();
            (void)QTest::qWaitForWindowActive(dialog);
            answered_.start();
            every_(*dialog);
            ++handled;
            return;
        }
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
    Step every_;
    QElapsedTimer answered_;
    QTimer poll_;
    QPointer<QDialog> last_;
};

// A step that presses one button of a message box.
inline ModalScript::Step Press(QMessageBox::StandardButton which) {
    return [which](QDialog& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        QVERIFY2(box != nullptr && box->button(which) != nullptr, qPrintable(dialog.objectName()));
        box->button(which)->click();
    };
}
