// SPDX-License-Identifier: MIT
#include "ui/main/ImageStore.h"

#include <QEvent>
#include <QIconEngine>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "ui/main/TargetLettering.h"

namespace {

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
        return false;
    }

private:
    void Draw() { label_.setPixmap(picture_.pixmap(size_, label_.devicePixelRatioF())); }

    QLabel& label_;
    QIcon picture_;
    QSize size_;
};

}  // namespace

ImageStore::ImageStore() {
    const QIcon target = ArtIcon({QStringLiteral("pic1")});
    for (int n = 1; n <= kCount; ++n) {
        const auto picture = static_cast<Picture>(n);
        switch (picture) {
            case Picture::Start:
            case Picture::Foul:
            case Picture::Ready:
                pictures_[n - 1] = LetteredIcon(target, TargetLettering(picture));
                break;
            default:
                pictures_[n - 1] = ArtIcon({QStringLiteral("pic%1").arg(n)});
        }
        sizes_[n - 1] = pictures_[n - 1].availableSizes().value(0);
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
