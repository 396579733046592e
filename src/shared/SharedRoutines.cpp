#include "shared/SharedRoutines.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include "platform/Platform.h"

std::string ReverseText(const std::string& text) {
    return std::string(text.rbegin(), text.rend());
}

bool FileExists(const std::string& path) {
    return platform::FindOrdinaryFile(path);
}

void PauseToken::Interrupt() {
    interrupted_ = true;
    if (loop_ != nullptr) {
        loop_->quit();
    }
}

bool Pause(double seconds, PauseToken& token) {
    token.interrupted_ = false;
    if (!(seconds > 0)) {
        return true;
    }
    const QDeadlineTimer deadline(static_cast<qint64>(seconds * 1000.0), Qt::PreciseTimer);
    QEventLoop loop;
    QTimer wake;
    wake.setTimerType(Qt::PreciseTimer);
    wake.setSingleShot(true);
    QObject::connect(&wake, &QTimer::timeout, &loop, &QEventLoop::quit);
    token.loop_ = &loop;
    // A nested loop (a dialog opened meanwhile) can delay the quit; re-check the deadline.
    while (!token.interrupted_ && !deadline.hasExpired()) {
        wake.start(static_cast<int>(deadline.remainingTime()));
        loop.exec();
    }
    token.loop_ = nullptr;
    return !token.interrupted_;
}

void OpenDocument(const std::string& document) {
    platform::ShellOpen(document);
}
