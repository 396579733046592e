// SPDX-License-Identifier: MIT
// The window system's own word on when a frame of a window reached the screen and when an
// input event was made. On Wayland: the compositor's presented moment and fine input stamps,
// where it offers them. On X11 with no compositing manager: the moment the X server drew the
// frame, from a DAMAGE notification on the window. Elsewhere it has nothing to say, and the
// window keeps to the flush and the arrival.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QRect>
#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <optional>

#include "core/game/Reaction.h"

class QWindow;
namespace platform {
class WaylandFrames;
}

class PresentedFrames : public QAbstractNativeEventFilter {
public:
    PresentedFrames();
    ~PresentedFrames() override;
    PresentedFrames(const PresentedFrames&) = delete;
    PresentedFrames& operator=(const PresentedFrames&) = delete;

    // Before an update that may carry a frame to be timed, which shows it in `area` (the
    // window's own pixels): the fate of that update is asked for.
    void WatchNextUpdate(QWindow* window, const QRect& area);
    // What was asked so far no longer counts.
    void Forget();
    // When the first watched frame reached the screen, on the monotonic clock, once known.
    std::optional<ScreenReport> Report();
    // The moment of the input event the toolkit stamped eventMs, on the monotonic clock, from
    // the compositor's fine stamp while frames are watched.
    std::optional<std::int64_t> InputNs(std::uint32_t eventMs);

protected:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
#ifdef Q_OS_LINUX
    void StartX11();
    std::unique_ptr<platform::WaylandFrames> wayland_;
    // X11: Qt's own connection, the DAMAGE extension's first event code, the damage object
    // on the window while a frame is awaited, and the server's stamp of the first drawing
    // that touched the area.
    struct xcb_connection_t* x11_ = nullptr;
    std::uint8_t damageEvent_ = 0;
    std::uint32_t damage_ = 0;
    unsigned int damageCreated_ = 0;  // the request's sequence number
    QRect damageArea_;
    std::optional<std::uint32_t> drawnMs_;
#endif
};
