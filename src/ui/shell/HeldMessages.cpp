// SPDX-License-Identifier: MIT
#include "ui/shell/HeldMessages.h"

#include "ui/main/ZaprWin.h"
#include "ui/shell/Messages.h"

void HeldMessages::SetWindow(ZaprWin* window) {
    window_ = window;
    connect(window, &ZaprWin::Idle, this, &HeldMessages::ShowWaiting);
}

void HeldMessages::Tell(const QString& message) {
    if (stopped_ || message.isEmpty()) {
        return;
    }
    waiting_.push_back(message);
    ShowWaiting();
}

bool HeldMessages::Held() const {
    return window_ != nullptr && window_->GameUnderWay();
}

void HeldMessages::ShowWaiting() {
    // One box at a time: the one open shows the next when it closes. While it is open no game
    // can start, since the box is modal.
    if (showing_) {
        return;
    }
    showing_ = true;
    while (!waiting_.empty() && !stopped_ && !Held()) {
        const QString message = waiting_.front();
        waiting_.pop_front();
        ShowMessage(window_, message);
    }
    showing_ = false;
}
