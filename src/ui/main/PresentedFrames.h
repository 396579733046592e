// SPDX-License-Identifier: MIT
// The window system's own word on when a frame of a window reached the screen and when an
// input event was made. On Wayland: the compositor's presented moment and fine input stamps,
// where it offers them. On X11 with no compositing manager: the moment the X server drew the
// frame, from a DAMAGE notification on the window. Elsewhere it has nothing to say, and the
// window keeps to the flush and the arrival.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QRect>
#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <optional>

#include "core/game/Reaction.h"
#include "platform/PresentedFramesSource.h"

class QWindow;

class PresentedFrames : public QAbstractNativeEventFilter {
public:
    // Asks the window system the program runs on, where it can tell.
    PresentedFrames();
    // Asks the given source, which knows windows by their ids.
    explicit PresentedFrames(std::unique_ptr<platform::PresentedFramesSource> source);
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
    using HandleOf = platform::NativeWindow (*)(QWindow*);
    void Start(std::unique_ptr<platform::PresentedFramesSource> source, HandleOf handleOf,
               const QByteArray& eventType = {});

    std::unique_ptr<platform::PresentedFramesSource> source_;
    // How the source knows a window.
    HandleOf handleOf_ = nullptr;
    // The toolkit's name for the events the source listens to; empty when it reads its own.
    QByteArray eventType_;
};
