// SPDX-License-Identifier: MIT
// Artwork from its renders at one and two times its size, for builds without Qt SVG: the
// render nearest above the density asked for, scaled smoothly where the density lies between.
#include "ui/main/ImageStore.h"

#include <QImage>
#include <QString>

namespace {

QString RenderPath(const QString& name, bool doubled) {
    return QStringLiteral(":/art/%1%2.png").arg(name, doubled ? QStringLiteral("@2x") : QString());
}

}  // namespace

QImage ArtImage(const QString& name, QSize pixels) {
    QImage render(RenderPath(name, false));
    if (pixels.width() > render.width() || pixels.height() > render.height()) {
        render = QImage(RenderPath(name, true));
    }
    if (render.size() != pixels) {
        render = render.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // The doubled render reads as of density 2, which a painter on it would scale by again.
    QImage image = render.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1.0);
    return image;
}

QIcon ArtIcon(const QStringList& names) {
    // The first size added is the picture's own: callers read it from availableSizes().
    QIcon icon;
    for (const QString& name : names) {
        icon.addFile(RenderPath(name, false));
    }
    for (const QString& name : names) {
        icon.addFile(RenderPath(name, true));
    }
    return icon;
}

QIcon AppIcon() {
    QIcon icon;
    for (int size : {16, 32}) {
        icon.addFile(QStringLiteral(":/art/zaprion-%1.png").arg(size));
    }
    for (int size : {48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/art/hicolor/%1x%1/zaprion.png").arg(size));
    }
    return icon;
}
