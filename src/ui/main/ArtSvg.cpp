// SPDX-License-Identifier: MIT
// Artwork drawn from its SVG sources, at exactly the size and density asked for.
#include "ui/main/ImageStore.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>
#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "ui/main/DrawnIconEngine.h"

namespace {

QString SourcePath(const QString& name) {
    return QStringLiteral(":/art/%1.svg").arg(name);
}

// The drawing at exactly `pixels` device pixels, at a density of 1.
QImage DrawImage(QSvgRenderer& renderer, QSize pixels) {
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    renderer.render(&painter, QRectF(QPointF(0, 0), pixels));
    painter.end();
    return image;
}

QPixmap Draw(QSvgRenderer& renderer, QSize pixels) {
    return QPixmap::fromImage(DrawImage(renderer, pixels));
}

class SvgIconEngine : public DrawnIconEngine {
public:
    // A scalable icon tells no sizes of its own, so that each size is asked for (the desktop
    // offers a window icon at several); its source is read only when it is first drawn.
    explicit SvgIconEngine(QStringList paths, bool scalable = false)
        : paths_(std::move(paths)), scalable_(scalable) {}

    QIconEngine* clone() const override { return new SvgIconEngine(*this); }
    QString key() const override { return QStringLiteral("ZaprionSvg"); }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        return SourceFor(size).size.scaled(size, Qt::KeepAspectRatio);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode, QIcon::State, qreal scale) override {
        const Source& source = SourceFor(size / scale);
        // The source's own size at this density, as QIcon rounds it, unless asked for another.
        const QSize exact = source.size * scale;
        const QSize pixels = size == exact ? exact : source.size.scaled(size, Qt::KeepAspectRatio);
        const auto key = std::make_pair(pixels.width() * 100000 + pixels.height(), scale);
        auto found = drawn_.find(key);
        if (found == drawn_.end()) {
            QPixmap drawn = Draw(*source.renderer, pixels);
            drawn.setDevicePixelRatio(scale);
            found = drawn_.emplace(key, drawn).first;
        }
        return found->second;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        if (!scalable_) {
            for (const Source& source : Sources()) {
                sizes.append(source.size);
            }
        }
        return sizes;
    }

private:
    struct Source {
        QSize size;
        std::shared_ptr<QSvgRenderer> renderer;
    };

    const std::vector<Source>& Sources() {
        if (sources_.empty()) {
            for (const QString& path : paths_) {
                // Parsed once and kept: it is drawn from again at every size and density
                // asked for.
                auto renderer = std::make_shared<QSvgRenderer>(path);
                const QSize size = renderer->defaultSize();
                sources_.push_back({size, std::move(renderer)});
            }
            std::sort(sources_.begin(), sources_.end(), [](const Source& a, const Source& b) {
                return a.size.width() < b.size.width();
            });
        }
        return sources_;
    }

    const Source& SourceFor(const QSize& size) {
        const std::vector<Source>& sources = Sources();
        for (const Source& source : sources) {
            if (source.size.width() >= size.width() && source.size.height() >= size.height()) {
                return source;
            }
        }
        return sources.back();
    }

    QStringList paths_;
    bool scalable_;
    std::vector<Source> sources_;
    std::map<std::pair<int, qreal>, QPixmap> drawn_;
};

}  // namespace

QImage ArtImage(const QString& name, QSize pixels) {
    // A renderer of its own: one shared with an icon would be drawn from on two threads.
    QSvgRenderer renderer(SourcePath(name));
    return DrawImage(renderer, pixels);
}

QIcon ArtIcon(const QStringList& names) {
    QStringList paths;
    for (const QString& name : names) {
        paths << SourcePath(name);
    }
    return QIcon(new SvgIconEngine(paths));
}

QIcon AppIcon() {
    // Ours rather than Qt's SVG icon plugin, which would be loaded for it at start-up.
    return QIcon(new SvgIconEngine({SourcePath(QStringLiteral("zaprion"))}, true));
}
