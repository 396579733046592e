// SPDX-License-Identifier: MIT
#include "ui/main/ImageStore.h"

#include <QEvent>
#include <QIconEngine>
#include <QImage>
#include <QLabel>
#include <QString>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <future>
#include <memory>
#include <utility>
#include <vector>

#include "ui/main/DrawnIconEngine.h"
#include "ui/main/TargetLettering.h"

namespace {

bool Lettered(Picture picture) {
    return picture == Picture::Start || picture == Picture::Foul || picture == Picture::Ready;
}

// The artwork a picture is drawn from: the lettered ones from the plain target.
QString ArtName(Picture picture) {
    return QStringLiteral("pic%1").arg(Lettered(picture) ? 1 : static_cast<int>(picture));
}

// One picture to be drawn on the other thread. If the window asks for it before that thread
// has begun it, the window draws it itself rather than wait behind the others.
struct AheadDrawing {
    AheadDrawing(Picture picture, QSize pixels) : picture(picture), pixels(pixels) {}

    const Picture picture;
    const QSize pixels;
    std::atomic<bool> begun{false};
    std::promise<QImage> promise;  // a null image when the window took it over
    const std::shared_future<QImage> done = promise.get_future().share();
};

// An icon whose drawing at one size and density was begun on another thread: taken from there
// when first asked for, waited for if under way, and kept. Every other drawing, and every
// other mode, comes from the icon it stands in for.
class AheadIconEngine : public DrawnIconEngine {
public:
    AheadIconEngine(QIcon icon, qreal scale, std::shared_ptr<AheadDrawing> ahead)
        : icon_(std::move(icon)), pixels_(ahead->pixels), scale_(scale), ahead_(std::move(ahead)) {}

    QIconEngine* clone() const override { return new AheadIconEngine(*this); }
    QString key() const override { return QStringLiteral("ZaprionAhead"); }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon_.actualSize(size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon_.availableSizes(mode, state);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        if (mode == QIcon::Normal && size == pixels_ && scale == scale_) {
            if (ahead_ && ahead_->begun.exchange(true)) {
                try {
                    const QImage& image = ahead_->done.get();
                    if (!image.isNull()) {
                        kept_ = QPixmap::fromImage(image);
                        kept_.setDevicePixelRatio(scale_);
                    }
                } catch (...) {
                    // Not drawn there (no memory): drawn here instead.
                }
            }
            ahead_.reset();
            if (!kept_.isNull()) {
                return kept_;
            }
        }
        return icon_.pixmap((QSizeF(size) / scale).toSize(), scale, mode, state);
    }

private:
    QIcon icon_;
    QSize pixels_;
    qreal scale_;
    std::shared_ptr<AheadDrawing> ahead_;  // until taken
    QPixmap kept_;
};

// Keeps an image label's picture at the density of the label's screen.
class PictureOnLabel : public QObject {
public:
    explicit PictureOnLabel(QLabel& label) : QObject(&label), label_(label) {
        label_.installEventFilter(this);
    }

    static PictureOnLabel& Of(QLabel& label) {
        for (QObject* child : label.children()) {
            if (auto* shown = dynamic_cast<PictureOnLabel*>(child)) {
                return *shown;
            }
        }
        return *new PictureOnLabel(label);
    }

    // On a label not yet shown, the picture is taken when it is: a picture still being drawn
    // ahead need not be waited for while the window is built.
    void Show(const QIcon& picture, QSize size) {
        picture_ = picture;
        size_ = size;
        if (label_.isVisible()) {
            Draw();
        }
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ScreenChangeInternal ||
            (event->type() == QEvent::Show && !picture_.isNull())) {
            Draw();
        }
        return false;
    }

private:
    void Draw() { label_.setPixmap(picture_.pixmap(size_, label_.devicePixelRatioF())); }

    QLabel& label_;
    QIcon picture_;
    QSize size_;
};

}  // namespace

QPixmap ArtPixmap(const QString& name, QSize size, qreal devicePixelRatio) {
    QPixmap pixmap = QPixmap::fromImage(ArtImage(name, size * devicePixelRatio));
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

ImageStore::ImageStore(qreal devicePixelRatio) {
    const QString face = ArtName(Picture::Target);
    const QIcon target = ArtIcon({face});
    const QSize own = target.availableSizes().value(0);
    for (int n = 1; n <= kCount; ++n) {
        const auto picture = static_cast<Picture>(n);
        pictures_[n - 1] = picture == Picture::Target ? target
                           : Lettered(picture)        ? LetteredIcon(face, own, picture)
                                                      : ArtIcon({ArtName(picture)});
        sizes_[n - 1] = pictures_[n - 1].availableSizes().value(0);
    }

    // Below a density of 1, QIcon draws at 1.
    const qreal scale = std::max(1.0, devicePixelRatio);
    auto drawings = std::make_shared<std::vector<std::shared_ptr<AheadDrawing>>>();
    // In the order the window shows them: it opens with the red light and "Start New Game".
    for (const Picture picture : {Picture::LightRed, Picture::Start, Picture::LightGreen,
                                  Picture::Ready, Picture::Foul, Picture::Target}) {
        auto drawing = std::make_shared<AheadDrawing>(picture, Size(picture) * scale);
        ahead_.push_back(drawing->done);
        QIcon& icon = pictures_.at(static_cast<int>(picture) - 1);
        icon = QIcon(new AheadIconEngine(icon, scale, drawing));
        drawings->push_back(std::move(drawing));
    }
    // A thread of Qt's own pool fills its gradients itself, rather than hand them round the
    // pool while the window is built.
    QThreadPool::globalInstance()->start([face, own, drawings] {
        for (const auto& drawing : *drawings) {
            if (drawing->begun.exchange(true)) {
                drawing->promise.set_value(QImage());
                continue;
            }
            try {
                const Picture picture = drawing->picture;
                drawing->promise.set_value(Lettered(picture)
                                               ? DrawLettered(face, own, picture, drawing->pixels)
                                               : ArtImage(ArtName(picture), drawing->pixels));
            } catch (...) {
                drawing->promise.set_exception(std::current_exception());
            }
        }
    });
}

ImageStore::~ImageStore() {
    for (const auto& drawing : ahead_) {
        drawing.wait();
    }
}

void ImageStore::DrawAhead(qreal devicePixelRatio) const {
    for (int n = 1; n <= kCount; ++n) {
        (void)Pixmap(static_cast<Picture>(n), devicePixelRatio);
    }
}

const QIcon& ImageStore::Icon(Picture picture) const {
    return pictures_.at(static_cast<int>(picture) - 1);
}

QSize ImageStore::Size(Picture picture) const {
    return sizes_.at(static_cast<int>(picture) - 1);
}

QPixmap ImageStore::Pixmap(Picture picture, qreal devicePixelRatio) const {
    return Icon(picture).pixmap(Size(picture), devicePixelRatio);
}

QIcon BubbleIcon(const char* name) {
    QStringList names;
    for (int size : {16, 32}) {
        names << QStringLiteral("%1-%2").arg(QLatin1String(name)).arg(size);
    }
    return ArtIcon(names);
}

void ShowPicture(QLabel& label, const QIcon& picture, QSize size) {
    PictureOnLabel::Of(label).Show(picture, size);
}
