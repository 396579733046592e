// SPDX-License-Identifier: MIT
#include "ui/main/PresentedFrames.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

#include <variant>

#include "platform/MonotonicClock.h"

#ifdef Q_OS_LINUX
#include <QtGui/qguiapplication_platform.h>
// Qt 6.4 has no public way to the Wayland connection and a window's surface (that comes with
// 6.5): only the platform plugin's native interface, a private header. X11 needs none of it.
#include <qpa/qplatformnativeinterface.h>

#include "platform/wayland/WaylandFrames.h"
#include "platform/x11/X11Frames.h"
#endif

namespace {

// An X window id fits in 32 bits, so narrowing winId() loses nothing; the surface half of the
// handle stays null. winId() would create a native window that does not exist yet, which
// WatchNextUpdate rules out by checking handle() first.
platform::NativeWindow WindowId(QWindow* window) {
    return {nullptr, static_cast<std::uint32_t>(window->winId())};
}

#ifdef Q_OS_LINUX
// The reverse of WindowId: the surface is set and the id is 0. The native interface is not tested
// for null here because the constructor installs this function only after getting a display from
// that same interface.
platform::NativeWindow WaylandSurface(QWindow* window) {
    return {static_cast<wl_surface*>(
                QGuiApplication::platformNativeInterface()->nativeResourceForWindow(
                    QByteArrayLiteral("surface"), window)),
            0};
}
#endif

}  // namespace

// Where no branch reaches Start, source_ stays null, and the other methods then do nothing or
// return an empty answer.
PresentedFrames::PresentedFrames() {
#ifdef Q_OS_LINUX
    const QString platform = QGuiApplication::platformName();
    // A prefix match, since Qt's Wayland plugins also go by longer names such as "wayland-egl".
    if (platform.startsWith(QLatin1String("wayland"))) {
        QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
        auto* display = native == nullptr
                            ? nullptr
                            : static_cast<wl_display*>(native->nativeResourceForIntegration(
                                  QByteArrayLiteral("wl_display")));
        if (display != nullptr) {
            auto wayland = std::make_unique<platform::WaylandFrames>(display);
            if (wayland->OffersPresentation()) {
                Start(std::move(wayland), WaylandSurface);
            }
        }
    } else if (platform == QLatin1String("xcb")) {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (x11 != nullptr) {
            if (std::unique_ptr<platform::X11Frames> frames =
                    platform::X11Frames::Open(x11->connection())) {
                // This is the name Qt gives XCB events when it passes them to native filters;
                // nativeEventFilter compares against it.
                Start(std::move(frames), WindowId, QByteArrayLiteral("xcb_generic_event_t"));
            }
        }
    }
#endif
}

PresentedFrames::PresentedFrames(std::unique_ptr<platform::PresentedFramesSource> source) {
    Start(std::move(source), WindowId);
}

PresentedFrames::~PresentedFrames() {
    Forget();
}

// The source is stored before the filter is installed, so the first event filtered already finds
// it. A non-empty eventType needs the application object to exist.
void PresentedFrames::Start(std::unique_ptr<platform::PresentedFramesSource> source,
                            HandleOf handleOf, const QByteArray& eventType) {
    source_ = std::move(source);
    handleOf_ = handleOf;
    eventType_ = eventType;
    if (!eventType_.isEmpty()) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
}

void PresentedFrames::WatchNextUpdate(QWindow* window, const QRect& area) {
    if (source_ == nullptr || window == nullptr || window->handle() == nullptr) {
        return;
    }
    // Qt's logical pixels become device pixels, with corner and size rounded separately: at scale
    // 1.5, x 11 becomes 16.5 and then 17, and width 101 becomes 151.5 and then 152.
    const qreal scale = window->devicePixelRatio();
    const QRect pixels((QPointF(area.topLeft()) * scale).toPoint(),
                       (QSizeF(area.size()) * scale).toSize());
    source_->WatchNextUpdate(handleOf_(window),
                             {pixels.x(), pixels.y(), pixels.width(), pixels.height()});
}

void PresentedFrames::Forget() {
    if (source_ != nullptr) {
        source_->Forget();
    }
}

std::optional<ScreenReport> PresentedFrames::Report() {
    if (source_ == nullptr) {
        return std::nullopt;
    }
    const std::optional<platform::FrameOnScreen> shown = source_->FirstOnScreen();
    if (!shown) {
        return std::nullopt;
    }
    if (const auto* presented = std::get_if<platform::PresentedAt>(&*shown)) {
        return ScreenReport{presented->ns, OnsetSource::Presented};
    }
    // The stamp of the drawing is believed as an input event's stamp would be.
    const PressMoment drawn =
        MomentOfPress(std::get<platform::DrawnAt>(*shown).ms, platform::MonotonicNanoseconds());
    // A stamp that MomentOfPress does not accept gives no report, which the caller cannot tell
    // from a frame not yet on screen.
    if (drawn.timing == PressTiming::EventStamp) {
        return ScreenReport{drawn.ns, OnsetSource::Drawn};
    }
    return std::nullopt;
}

std::optional<std::int64_t> PresentedFrames::InputNs(std::uint32_t eventMs) {
    if (source_ == nullptr) {
        return std::nullopt;
    }
    constexpr std::int64_t kNsPerMs = 1'000'000;
    // The event's stamp stays in milliseconds, while the age limit is passed in nanoseconds.
    return source_->InputNs(eventMs, kMaxStampAgeMs * kNsPerMs);
}

bool PresentedFrames::nativeEventFilter(const QByteArray& eventType, void* message,
                                        qintptr* /*result*/) {
    // The type is compared before the message is handed over, so the source gets only events of
    // the kind it asked for. Returning true keeps the event from Qt, so TakeEvent's result decides
    // whether Qt still handles it.
    return source_ != nullptr && eventType == eventType_ && source_->TakeEvent(message);
}
