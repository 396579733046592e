// Interacting with a dialog that runs in its own exec() loop.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>

// Runs `interact` on the next modal dialog once it is visible and active (only then does it
// have the keyboard focus), then closes the dialog if it is
// still open, so a failing test can never hang in exec(). Call it before opening the dialog.
inline void OnNextModal(std::function<void(QDialog&)> interact) {
    QPointer<QWidget> before = QApplication::activeModalWidget();
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, before, interact] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == before || !modal->isVisible()) {
            return;
        }
        poll->stop();
        poll->deleteLater();
        QPointer<QDialog> dialog = qobject_cast<QDialog*>(modal);
        if (dialog == nullptr) {
            return;
        }
        dialog->activateWindow();
        if (!QTest::qWaitForWindowActive(dialog)) {
            qWarning("the dialog did not become active");
        }
        interact(*dialog);
        if (dialog != nullptr && dialog->isVisible()) {
            dialog->reject();
        }
    });
    poll->start();
}
