// SPDX-License-Identifier: MIT
#include "platform/x11/X11Frames.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace platform {

namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

// Both non-empty and overlapping.
bool Intersect(const PixelArea& a, const PixelArea& b) {
    return a.width > 0 && a.height > 0 && b.width > 0 && b.height > 0 && a.x < b.x + b.width &&
           b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// A compositing manager draws the window again at its own repaint, later: the server's drawing
// into the window is then not the frame on the screen. Every screen is asked, since the
// window may be on any of them; one that cannot be asked counts as composited.
bool Composited(xcb_connection_t* connection) {
    const int screens = xcb_setup_roots_length(xcb_get_setup(connection));
    std::vector<xcb_intern_atom_cookie_t> selections;
    for (int screen = 0; screen < screens; ++screen) {
        const std::string name = "_NET_WM_CM_S" + std::to_string(screen);
        selections.push_back(
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str()));
    }
    bool composited = false;
    std::vector<xcb_get_selection_owner_cookie_t> owners;
    for (const xcb_intern_atom_cookie_t cookie : selections) {
        const ReplyPtr<xcb_intern_atom_reply_t> atom(
            xcb_intern_atom_reply(connection, cookie, nullptr));
        if (atom == nullptr) {
            composited = true;
        } else {
            owners.push_back(xcb_get_selection_owner(connection, atom->atom));
        }
    }
    for (const xcb_get_selection_owner_cookie_t cookie : owners) {
        const ReplyPtr<xcb_get_selection_owner_reply_t> owner(
            xcb_get_selection_owner_reply(connection, cookie, nullptr));
        composited = composited || owner == nullptr || owner->owner != XCB_NONE;
    }
    return composited;
}

}  // namespace

// An event carries the low 16 bits of the sequence number.
DamageWatch::DamageWatch(std::uint32_t damage, unsigned int createdSequence, const PixelArea& area)
    : damage_(damage), createdSequence_(static_cast<std::uint16_t>(createdSequence)), area_(area) {}

bool DamageWatch::Take(std::uint32_t damage, std::uint16_t sequence, const PixelArea& drawn,
                       std::uint32_t stampMs) {
    if (damage_ == 0 || damage != damage_) {
        return false;
    }
    // Creating the damage object reports the whole window at once: nothing was drawn then.
    if (sequence == createdSequence_) {
        return true;
    }
    if (!drawnMs_ && Intersect(drawn, area_)) {
        drawnMs_ = stampMs;
    }
    return true;
}

std::unique_ptr<X11Frames> X11Frames::Open(xcb_connection_t* connection) {
    if (connection == nullptr) {
        return nullptr;
    }
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (damage == nullptr || damage->present == 0) {
        return nullptr;
    }
    // The server takes no other DAMAGE request before the client has named its version.
    const ReplyPtr<xcb_damage_query_version_reply_t> version(xcb_damage_query_version_reply(
        connection, xcb_damage_query_version(connection, 1, 1), nullptr));
    if (version == nullptr || Composited(connection)) {
        return nullptr;
    }
    return std::unique_ptr<X11Frames>(new X11Frames(connection, damage->first_event));
}

X11Frames::X11Frames(xcb_connection_t* connection, std::uint8_t damageEvent)
    : connection_(connection), damageEvent_(damageEvent) {}

X11Frames::~X11Frames() {
    Forget();
}

void X11Frames::WatchNextUpdate(const NativeWindow& window, const PixelArea& area) {
    if (watch_.Watching()) {
        return;
    }
    // Every drawing into the window from now on is reported with the server's stamp.
    const std::uint32_t damage = xcb_generate_id(connection_);
    const unsigned int created = xcb_damage_create(connection_, damage, xcb_drawable_t{window.id},
                                                   XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES)
                                     .sequence;
    watch_ = DamageWatch(damage, created, area);
}

void X11Frames::Forget() {
    if (watch_.Watching()) {
        xcb_damage_destroy(connection_, watch_.Damage());
        xcb_flush(connection_);
    }
    watch_ = DamageWatch();
}

std::optional<FrameOnScreen> X11Frames::FirstOnScreen() {
    if (const std::optional<std::uint32_t> drawn = watch_.DrawnMs()) {
        return DrawnAt{*drawn};
    }
    return std::nullopt;
}

std::optional<std::int64_t> X11Frames::InputNs(std::uint32_t /*eventMs*/,
                                               std::int64_t /*maxAgeNs*/) {
    return std::nullopt;
}

bool X11Frames::TakeEvent(const void* event) {
    const auto* generic = static_cast<const xcb_generic_event_t*>(event);
    if ((generic->response_type & 0x7f) != damageEvent_ + XCB_DAMAGE_NOTIFY) {
        return false;
    }
    const auto* notify = static_cast<const xcb_damage_notify_event_t*>(event);
    return watch_.Take(
        notify->damage, notify->sequence,
        PixelArea{notify->area.x, notify->area.y, notify->area.width, notify->area.height},
        notify->timestamp);
}

}  // namespace platform
