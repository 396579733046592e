// SPDX-License-Identifier: MIT
#include "ui/PresentedFrames.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

#include "platform/MonotonicClock.h"

#ifdef Q_OS_LINUX
#include <qpa/qplatformnativeinterface.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <string>

#include "platform/wayland/WaylandFrames.h"
#endif

// Picks at most one source of frame times. On any early way out both wayland_ and x11_ stay null,
// and the other methods then do nothing or return no value.
PresentedFrames::PresentedFrames() {
#ifdef Q_OS_LINUX
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    if (native == nullptr) {
        return;
    }
    // Qt 6.4 has no public way to the Wayland connection: its plugin's native interface.
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QLatin1String("wayland"))) {
        if (auto* display = static_cast<wl_display*>(
                native->nativeResourceForIntegration(QByteArrayLiteral("wl_display")))) {
            wayland_ = std::make_unique<platform::WaylandFrames>(display);
            // Without presentation feedback the whole object is dropped, so InputNs gives no fine
            // stamps either.
            if (!wayland_->OffersPresentation()) {
                wayland_.reset();
            }
        }
    } else if (platform == QLatin1String("xcb")) {
        StartX11();
    }
#endif
}

PresentedFrames::~PresentedFrames() {
    Forget();
}

#ifdef Q_OS_LINUX
void PresentedFrames::StartX11() {
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    auto* connection = static_cast<xcb_connection_t*>(
        native->nativeResourceForIntegration(QByteArrayLiteral("connection")));
    if (connection == nullptr) {
        return;
    }
    // This reply belongs to xcb's own cache and must not be freed, unlike the replies fetched
    // below.
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (damage == nullptr || damage->present == 0) {
        return;
    }
    // A DAMAGE client has to announce its version before it makes other requests of the extension;
    // the numbers in the answer are not needed.
    xcb_damage_query_version_reply_t* version = xcb_damage_query_version_reply(
        connection, xcb_damage_query_version(connection, 1, 1), nullptr);
    if (version == nullptr) {
        return;
    }
    std::free(version);
    // A compositing manager draws the window again at its own repaint, later: the server's
    // drawing into the window is then not the frame on the screen.
    const auto screen =
        reinterpret_cast<std::intptr_t>(native->nativeResourceForIntegration("x11screen"));
    // By convention a compositing manager owns a selection named after its screen, _NET_WM_CM_S0
    // for screen 0.
    const std::string selection = "_NET_WM_CM_S" + std::to_string(screen);
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(selection.size()),
                        selection.c_str()),
        nullptr);
    if (atom == nullptr) {
        return;
    }
    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
    std::free(atom);
    // A failed query counts as composited, so in doubt no drawing time is reported.
    const bool composited = owner == nullptr || owner->owner != XCB_NONE;
    std::free(owner);
    if (composited) {
        return;
    }
    // Set last, after all checks: a non-null x11_ means that DAMAGE is usable and the screen is
    // not composited.
    x11_ = connection;
    damageEvent_ = damage->first_event;
    QCoreApplication::instance()->installNativeEventFilter(this);
}
#endif

void PresentedFrames::WatchNextUpdate([[maybe_unused]] QWindow* window,
                                      [[maybe_unused]] const QRect& area) {
#ifdef Q_OS_LINUX
    // Without a platform window there is no surface or native window to watch yet.
    if (window == nullptr || window->handle() == nullptr) {
        return;
    }
    if (wayland_ != nullptr) {
        wayland_->WatchNextCommit(static_cast<wl_surface*>(
            QGuiApplication::platformNativeInterface()->nativeResourceForWindow(
                QByteArrayLiteral("surface"), window)));
    } else if (x11_ != nullptr && damage_ == 0) {
        // Every drawing into the window from now on is reported with the server's stamp.
        damage_ = xcb_generate_id(x11_);
        // The sequence number is kept so that nativeEventFilter can tell the report caused by the
        // creation itself from real drawing. Events carry just its low 16 bits, so request 70000
        // comes back as 4464.
        damageCreated_ =
            xcb_damage_create(x11_, damage_, static_cast<xcb_drawable_t>(window->winId()),
                              XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES)
                .sequence;
        // The area comes in logical pixels and DAMAGE reports device pixels: at a scale of 1.5, a
        // 100x50 area at (10, 20) becomes 150x75 at (15, 30).
        const qreal scale = window->devicePixelRatio();
        damageArea_ = QRect((QPointF(area.topLeft()) * scale).toPoint(),
                            (QSizeF(area.size()) * scale).toSize());
        drawnMs_.reset();
    }
#endif
}

// Ends the watch. On X11 a zero damage_ is also what lets the next WatchNextUpdate create a new
// object; until then a repeated call keeps the running watch and its area.
void PresentedFrames::Forget() {
#ifdef Q_OS_LINUX
    if (wayland_ != nullptr) {
        wayland_->Forget();
    }
    if (x11_ != nullptr && damage_ != 0) {
        xcb_damage_destroy(x11_, damage_);
        // Sends the request now instead of leaving it in the connection's buffer until something
        // else is sent.
        xcb_flush(x11_);
        damage_ = 0;
    }
    drawnMs_.reset();
#endif
}

std::optional<ScreenReport> PresentedFrames::Report() {
#ifdef Q_OS_LINUX
    if (wayland_ != nullptr) {
        if (const std::optional<std::int64_t> presented =
                platform::FirstPresented(wayland_->Fates())) {
            return ScreenReport{*presented, OnsetSource::Presented};
        }
    }
    if (drawnMs_) {
        // The server stamps in milliseconds of the monotonic clock, as it stamps input.
        const PressMoment drawn = MomentOfPress(*drawnMs_, platform::MonotonicNanoseconds());
        // A server stamp that MomentOfPress does not accept as the event's time gives no report,
        // rather than a time of another meaning.
        if (drawn.timing == PressTiming::EventStamp) {
            return ScreenReport{drawn.ns, OnsetSource::Drawn};
        }
    }
#endif
    return std::nullopt;
}

std::optional<std::int64_t> PresentedFrames::InputNs([[maybe_unused]] std::uint32_t eventMs) {
#ifdef Q_OS_LINUX
    if (wayland_ != nullptr) {
        constexpr std::int64_t kNsPerMs = 1'000'000;
        return wayland_->InputNs(eventMs, kMaxStampAgeMs * kNsPerMs);
    }
#endif
    return std::nullopt;
}

bool PresentedFrames::nativeEventFilter([[maybe_unused]] const QByteArray& eventType,
                                        [[maybe_unused]] void* message,
                                        [[maybe_unused]] qintptr* result) {
#ifdef Q_OS_LINUX
    // With no watch running, late notifications of a destroyed damage object pass through here
    // untouched.
    if (damage_ == 0 || eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events sent by another client and is masked off before the type is
    // compared. Extension events are numbered from the first code the server assigned.
    if ((event->response_type & 0x7f) != damageEvent_ + XCB_DAMAGE_NOTIFY) {
        return false;
    }
    const auto* notify = static_cast<const xcb_damage_notify_event_t*>(message);
    if (notify->damage != damage_) {
        return false;
    }
    // Creating the damage object reports the whole window at once: nothing was drawn then.
    if (notify->sequence == static_cast<std::uint16_t>(damageCreated_)) {
        return true;
    }
    const QRect drawn(notify->area.x, notify->area.y, notify->area.width, notify->area.height);
    // The first drawing that touches the area sets the stamp; later ones leave it until Forget or
    // a new watch clears it.
    if (!drawnMs_ && drawn.intersects(damageArea_)) {
        drawnMs_ = notify->timestamp;
    }
    // The event belongs to this object's own damage id, so it goes no further into Qt.
    return true;
#else
    return false;
#endif
}
