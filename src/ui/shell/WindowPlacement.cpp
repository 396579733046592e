// SPDX-License-Identifier: MIT
#include "ui/shell/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Puts the frame's top-left at `frameTopLeft`. Some platforms (offscreen) place the client
// area where the frame was asked for; one correcting step puts that right.
void MoveFrameTo(QWidget& window, const QPoint& frameTopLeft) {
    window.move(frameTopLeft);
    const QPoint missed = frameTopLeft - window.frameGeometry().topLeft();
    if (!missed.isNull()) {
        window.move(frameTopLeft + missed);
    }
}

QRect FrameRect(const QWidget& window, const QPoint& clientTopLeft) {
    const QRect client = window.geometry();
    const QRect frame = window.frameGeometry();
    return QRect(clientTopLeft + (frame.topLeft() - client.topLeft()), frame.size());
}

// Places a top-level window again while it comes onto the screen, until it is first active,
// as the window manager's frame becomes known; and for a dialog that cannot be moved, puts it
// back after every later move the player or the window manager makes.
class Placement : public QObject {
public:
    explicit Placement(QWidget& window) : QObject(&window), window_(window) {
        window_.installEventFilter(this);
    }

    static Placement& Of(QWidget& window) {
        for (QObject* child : window.children()) {
            if (auto* placement = dynamic_cast<Placement*>(child)) {
                return *placement;
            }
        }
        return *new Placement(window);
    }

    void Centre(const QWidget& mainWindow) {
        mainWindow_ = &mainWindow;
        client_.reset();
    }
    void Design(const QRect& client) {
        client_ = client;
        mainWindow_ = nullptr;
    }
    void Pin() { pinned_ = true; }

    // Where the frame's top-left belongs, given the frame as it is now.
    QPoint Wanted() const {
        const QSize outer = window_.frameGeometry().size();
        QRect wanted;
        if (mainWindow_ != nullptr) {
            wanted = QRect(CentredPosition(mainWindow_->frameGeometry(), outer), outer);
        } else if (client_) {
            wanted = FrameRect(window_, client_->topLeft());
        } else {
            wanted = QRect(window_.frameGeometry().topLeft(), outer);
        }
        return KeptInside(wanted, AvailableAreaAt(wanted.center()));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_) {
            switch (event->type()) {
                case QEvent::Show:
                    if (mainWindow_ == nullptr && !client_) {
                        client_ = window_.geometry();
                    }
                    if (stage_ == Stage::Unshown) {
                        stage_ = Stage::Arriving;
                    }
                    if (exposure_ == Exposure::Unwatched && window_.windowHandle() != nullptr) {
                        window_.windowHandle()->installEventFilter(this);
                        exposure_ = Exposure::Watched;
                    }
                    break;
                case QEvent::WindowActivate:
                    // By now the window manager has framed the window.
                    if (stage_ != Stage::Settled) {
                        stage_ = Stage::Settled;
                        Settle();
                    }
                    break;
                case QEvent::Move:
                case QEvent::Resize:
                    if (stage_ == Stage::Unshown || moving_) {
                        break;
                    }
                    // The move back sends a move event of its own.
                    moving_ = true;
                    if (stage_ == Stage::Arriving) {
                        Settle();
                    } else if (pinned_) {
                        Restore();
                    }
                    moving_ = false;
                    break;
                default:
                    break;
            }
        } else if (event->type() == QEvent::Expose && exposure_ == Exposure::Watched &&
                   static_cast<QWindow*>(watched)->isExposed()) {
            exposure_ = Exposure::Seen;
            // Not in the middle of the window's first paint.
            QMetaObject::invokeMethod(this, &Placement::Settle, Qt::QueuedConnection);
        }
        return false;
    }

private:
    // How far the window has come: shown, the frame may still change under it; first active,
    // it is framed and only a pinned window is put back.
    enum class Stage { Unshown, Arriving, Settled };
    // The native window's first exposure, watched for from the first show.
    enum class Exposure { Unwatched, Watched, Seen };

    void Settle() {
        // On X11 the frame is known only once the window manager has put it on; until then
        // the place given by the estimate stands.
        if (QGuiApplication::platformName() == QLatin1String("xcb") &&
            !window_.windowFlags().testFlag(Qt::FramelessWindowHint) &&
            window_.frameGeometry() == window_.geometry()) {
            return;
        }
        const QPoint wanted = Wanted();
        pinnedAt_ = wanted;
        if (window_.frameGeometry().topLeft() != wanted) {
            MoveFrameTo(window_, wanted);
        }
    }

    void Restore() {
        // A maximised or full-screen window lies where the window manager puts it, on the
        // screen; it comes back here when restored.
        if (window_.windowState() &
            (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) {
            return;
        }
        QPoint wanted = Wanted();
        if (pinnedAt_) {
            const QRect pinned(*pinnedAt_, window_.frameGeometry().size());
            wanted = KeptInside(pinned, AvailableAreaAt(pinned.center()));
        }
        if (window_.frameGeometry().topLeft() != wanted) {
            MoveFrameTo(window_, wanted);
        }
    }

    QWidget& window_;
    const QWidget* mainWindow_ = nullptr;
    std::optional<QRect> client_;
    std::optional<QPoint> pinnedAt_;
    bool pinned_ = false;
    Stage stage_ = Stage::Unshown;
    Exposure exposure_ = Exposure::Unwatched;
    // While this moves the window itself.
    bool moving_ = false;
};

class KeptOnScreen : public QObject {
public:
    explicit KeptOnScreen(QWidget& window) : QObject(&window), window_(window) {
        window_.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Resize && window_.isVisible()) {
            const QRect frame = window_.frameGeometry();
            const QPoint inside = KeptInside(frame, AvailableAreaAt(frame.center()));
            if (inside != frame.topLeft()) {
                MoveFrameTo(window_, inside);
            }
        }
        return false;
    }

private:
    QWidget& window_;
};

}  // namespace

QPoint KeptInside(const QRect& outer, const QRect& available) {
    int left = std::min(outer.left(), available.right() + 1 - outer.width());
    int top = std::min(outer.top(), available.bottom() + 1 - outer.height());
    left = std::max(left, available.left());
    top = std::max(top, available.top());
    return QPoint(left, top);
}

QRect AvailableAreaAt(const QPoint& point) {
    QScreen* screen = QGuiApplication::screenAt(point);
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    return screen ? screen->availableGeometry() : QRect();
}

QPoint CentredPosition(const QRect& main, const QSize& dialog) {
    const double top = (main.height() - dialog.height()) / 2.0 + main.top();
    const double left = (main.width() - dialog.width()) / 2.0 + main.left();
    return QPoint(static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)));
}

void CentreOver(QWidget& dialog, const QWidget& mainWindow) {
    const QRect outer = mainWindow.frameGeometry();
    // An unshown dialog has no frame yet; the main window's frame is the best estimate, and
    // the place is made exact when the dialog is on the screen.
    const QSize frame = outer.size() - mainWindow.geometry().size();
    const QSize dialogOuter = dialog.size() + frame;
    const QPoint centred = CentredPosition(outer, dialogOuter);
    const QRect wanted(centred, dialogOuter);
    dialog.move(KeptInside(wanted, AvailableAreaAt(wanted.center())));
    Placement::Of(dialog).Centre(mainWindow);
}

void PlaceOnScreen(QWidget& window, const QRect& client) {
    window.setGeometry(QRect(KeptInside(client, AvailableAreaAt(client.center())), client.size()));
    Placement::Of(window).Design(client);
}

void KeepInPlace(QWidget& window) {
    Placement::Of(window).Pin();
}

void KeepOnScreenAsItGrows(QWidget& window) {
    new KeptOnScreen(window);
}
