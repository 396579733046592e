// SPDX-License-Identifier: MIT
#include "ui/shell/QuitOnSignals.h"

#include <QApplication>
#include <QDialog>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>

#ifndef Q_OS_WIN
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>

#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
// Which of them this program handles: not those it was started with ignored.
bool gHandled[std::size(kSignals)] = {};

// The handler only writes one byte; everything else happens in the event loop.
int gSignalPipe[2] = {-1, -1};

void OnSignal(int signal) {
    const int saved = errno;
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = write(gSignalPipe[1], &byte, 1);
    errno = saved;
}

}  // namespace
#endif

QuitOnSignals::QuitOnSignals(QObject* parent) : QObject(parent) {
    // Logging out asks the program to save its work: the windows close as on a signal.
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager&) { CloseEverything(); });
#ifndef Q_OS_WIN
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, gSignalPipe) != 0) {
        qWarning("no polite end on signals: %s", strerror(errno));
        return;
    }
    notifier_ = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &QuitOnSignals::SignalArrived);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        struct sigaction previous {};
        sigaction(kSignals[i], nullptr, &previous);
        // Ignored at start, a signal stays ignored, as Unix programs keep it: SIGHUP under
        // nohup, SIGINT for a background job.
        gHandled[i] = previous.sa_handler != SIG_IGN;
        if (gHandled[i]) {
            sigaction(kSignals[i], &action, nullptr);
        }
    }
#endif
}

QuitOnSignals::~QuitOnSignals() {
#ifndef Q_OS_WIN
    if (notifier_ == nullptr) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        if (gHandled[i]) {
            sigaction(kSignals[i], &action, nullptr);
        }
    }
    close(gSignalPipe[0]);
    close(gSignalPipe[1]);
    gSignalPipe[0] = gSignalPipe[1] = -1;
#endif
}

void QuitOnSignals::SignalArrived() {
#ifndef Q_OS_WIN
    char bytes[16];
    while (read(gSignalPipe[0], bytes, sizeof bytes) > 0) {
    }
#endif
    CloseEverything();
}

void QuitOnSignals::CloseEverything() {
    if (closing_) {
        return;
    }
    closing_ = true;
    qApp->installEventFilter(this);
    CloseStep();
}

bool QuitOnSignals::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget != nullptr && widget->isWindow()) {
            QTimer::singleShot(0, this, &QuitOnSignals::CloseStep);
        }
    }
    return false;
}

void QuitOnSignals::CloseStep() {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        // Returning from the dialog's own event loop lets its opener go on, and the opener may
        // open the next dialog (the Hall of Fame after the name entry): look again later.
        if (!modal->close()) {
            if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                dialog->done(QDialog::Rejected);
            }
        }
        QTimer::singleShot(0, this, &QuitOnSignals::CloseStep);
        return;
    }
    QApplication::closeAllWindows();
}
