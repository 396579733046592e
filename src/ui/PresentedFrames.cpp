// SPDX-License-Identifier: MIT
#include "ui/PresentedFrames.h"

#include <QGuiApplication>
#include <QWindow>

#include "core/game/Reaction.h"

#ifdef Q_OS_LINUX
#include <qpa/qplatformnativeinterface.h>

#include "platform/wayland/WaylandFrames.h"
#endif

PresentedFrames::PresentedFrames() {
#ifdef Q_OS_LINUX
    // Qt 6.4 has no public way to the connection: its Wayland plugin's native interface.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        if (QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface()) {
            if (auto* display = static_cast<wl_display*>(
                    native->nativeResourceForIntegration(QByteArrayLiteral("wl_display")))) {
                wayland_ = std::make_unique<platform::WaylandFrames>(display);
                if (!wayland_->OffersPresentation()) {
                    wayland_.reset();
                }
            }
        }
    }
#endif
}

PresentedFrames::~PresentedFrames() = default;

void PresentedFrames::WatchNextUpdate([[maybe_unused]] QWindow* window) {
#ifdef Q_OS_LINUX
    if (wayland_ == nullptr || window == nullptr || window->handle() == nullptr) {
        return;
    }
    wayland_->WatchNextCommit(static_cast<wl_surface*>(
        QGuiApplication::platformNativeInterface()->nativeResourceForWindow(
            QByteArrayLiteral("surface"), window)));
#endif
}

void PresentedFrames::Forget() {
#ifdef Q_OS_LINUX
    if (wayland_ != nullptr) {
        wayland_->Forget();
    }
#endif
}

std::optional<std::int64_t> PresentedFrames::PresentedNs() {
#ifdef Q_OS_LINUX
    if (wayland_ != nullptr) {
        return platform::FirstPresented(wayland_->Fates());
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
