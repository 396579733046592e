// SPDX-License-Identifier: MIT
#include "ui/ImageStore.h"

#include <QEvent>
#include <QIconEngine>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>
#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The drawing at exactly `pixels` device pixels, at a density of 1.
QPixmap Draw(QSvgRenderer& renderer, QSize pixels) {
    // A new QImage holds undefined pixels, and the drawing is blended over what is there, so the
    // image is cleared to transparent before the painter opens. The premultiplied format is the
    // one QPainter blends into fastest.
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is moved from below: a painter must
        // not outlive the picture it draws on.
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        // The renderer stretches the drawing to fill this rectangle, so keeping the proportions is
        // up to the caller.
        renderer.render(&painter, QRectF(QPointF(0, 0), pixels));
    }
    return QPixmap::fromImage(std::move(image));
}

class SvgIconEngine : public QIconEngine {
public:
    explicit SvgIconEngine(const QStringList& paths) {
        for (const QString& path : paths) {
            // Parsed once and kept, shared with the icon's copies: it is drawn from again at
            // every size and density asked for.
            auto renderer = std::make_shared<QSvgRenderer>(path);
            const QSize size = renderer->defaultSize();
            sources_.push_back({size, std::move(renderer)});
        }
        // Ascending width is what SourceFor relies on: its first match is then the narrowest
        // source that fits, and the last entry is the widest.
        std::sort(sources_.begin(), sources_.end(),
                  [](const Source& a, const Source& b) { return a.size.width() < b.size.width(); });
    }

    // The copy shares the parsed renderers through their shared pointers and starts with the
    // pictures already drawn.
    QIconEngine* clone() const override { return new SvgIconEngine(*this); }
    QString key() const override { return QStringLiteral("ZaprionSvg"); }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        // The answer may be smaller than the request in one direction. With square sources of 16
        // and 32, a request for 20x10 picks the 32 and gives 10x10.
        return SourceFor(size).size.scaled(size, Qt::KeepAspectRatio);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // `size` is in device pixels already.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode, QIcon::State, qreal scale) override {
        // The source is chosen by logical size, so density alone does not switch to another
        // drawing. With sources of 16 and 32, a request for 32x32 at scale 2 is 16x16 logically
        // and draws the 16 at 32 pixels; 48x48 at scale 2 is 24x24 and draws the 32 at 48 pixels.
        const Source& source = SourceFor(size / scale);
        // The source's own size at this density, as QIcon rounds it, unless asked for another.
        const QSize exact = source.size * scale;
        const QSize pixels = size == exact ? exact : source.size.scaled(size, Qt::KeepAspectRatio);
        // Width and height packed into one int, 32x32 becoming 3200032; two sizes cannot collide
        // while the height stays below 100000. The scale belongs to the key because the stored
        // pixmap carries it as its device pixel ratio.
        const auto key = std::make_pair(pixels.width() * 100000 + pixels.height(), scale);
        auto found = drawn_.find(key);
        if (found == drawn_.end()) {
            QPixmap drawn = Draw(*source.renderer, pixels);
            drawn.setDevicePixelRatio(scale);
            found = drawn_.emplace(key, drawn).first;
        }
        return found->second;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        // The rectangle is in logical units and scaledPixmap wants device pixels, hence the
        // multiplication. The result is placed at the top left, not centred: a square drawing in a
        // 40x20 rectangle covers its left 20x20.
        const qreal scale = painter->device()->devicePixelRatioF();
        const QPixmap drawn = scaledPixmap(rect.size() * scale, mode, state, scale);
        painter->drawPixmap(rect.topLeft(), drawn);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const Source& source : sources_) {
            sizes.append(source.size);
        }
        return sizes;
    }

private:
    struct Source {
        QSize size;
        std::shared_ptr<QSvgRenderer> renderer;
    };

    // Needs at least one source. A request larger than every source gets the last, widest one,
    // which is then scaled up.
    const Source& SourceFor(const QSize& size) const {
        for (const Source& source : sources_) {
            if (source.size.width() >= size.width() && source.size.height() >= size.height()) {
                return source;
            }
        }
        return sources_.back();
    }

    std::vector<Source> sources_;
    std::map<std::pair<int, qreal>, QPixmap> drawn_;
};

// Keeps an image label's picture at the density of the label's screen.
class PictureOnLabel : public QObject {
public:
    // The label is the parent, so this object dies with it and the reference cannot dangle.
    explicit PictureOnLabel(QLabel& label) : QObject(&label), label_(label) {
        label_.installEventFilter(this);
    }

    static PictureOnLabel& Of(QLabel& label) {
        // One helper per label: a second one would filter the same events and set its own picture
        // over the first. The class has no Q_OBJECT, so it is found by dynamic_cast.
        for (QObject* child : label.children()) {
            if (auto* shown = dynamic_cast<PictureOnLabel*>(child)) {
                return *shown;
            }
        }
        return *new PictureOnLabel(label);
    }

    void Show(const QIcon& picture, QSize size) {
        picture_ = picture;
        size_ = size;
        Draw();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ScreenChangeInternal) {
            Draw();
        }
        // The event is only observed; the label still handles it itself.
        return false;
    }

private:
    void Draw() { label_.setPixmap(picture_.pixmap(size_, label_.devicePixelRatioF())); }

    QLabel& label_;
    QIcon picture_;
    QSize size_;
};

}  // namespace

// Parses the file on each call and keeps nothing. The size is logical: 24x24 at a ratio of 1.5 is
// drawn at 36x36 pixels and still laid out as 24x24.
QPixmap RenderSvg(const QString& path, QSize size, qreal devicePixelRatio) {
    QSvgRenderer renderer(path);
    QPixmap pixmap = Draw(renderer, size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QIcon SvgIcon(const QStringList& paths) {
    // QIcon takes ownership of the engine.
    return QIcon(new SvgIconEngine(paths));
}

ImageStore::ImageStore() {
    for (int n = 1; n <= kCount; ++n) {
        pictures_[n - 1] = SvgIcon({QStringLiteral(":/art/pic%1.svg").arg(n)});
        sizes_[n - 1] = pictures_[n - 1].availableSizes().value(0);
    }
}

// The pixmaps are thrown away here, but the icon's engine keeps each drawing, so a later request
// at the same size and density finds it ready.
void ImageStore::DrawAhead(qreal devicePixelRatio) const {
    for (int n = 1; n <= kCount; ++n) {
        (void)Pixmap(static_cast<Picture>(n), devicePixelRatio);
    }
}

const QIcon& ImageStore::Icon(Picture picture) const {
    // Numbers start at 1 and the array at 0. A number out of range, 0 included, makes at() throw
    // instead of reading outside the array.
    return pictures_.at(static_cast<int>(picture) - 1);
}

QSize ImageStore::Size(Picture picture) const {
    return sizes_.at(static_cast<int>(picture) - 1);
}

QPixmap ImageStore::Pixmap(Picture picture, qreal devicePixelRatio) const {
    return Icon(picture).pixmap(Size(picture), devicePixelRatio);
}

QIcon BubbleIcon(const char* name) {
    QStringList paths;
    for (int size : {16, 32}) {
        paths << QStringLiteral(":/art/%1-%2.svg").arg(QLatin1String(name)).arg(size);
    }
    return SvgIcon(paths);
}

void ShowPicture(QLabel& label, const QIcon& picture, QSize size) {
    PictureOnLabel::Of(label).Show(picture, size);
}
