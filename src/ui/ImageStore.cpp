#include "ui/ImageStore.h"

#include <QImageReader>
#include <QString>

ImageStore::ImageStore() {
    for (int n = 1; n <= kCount; ++n) {
        const QString path = QStringLiteral(":/art/pic%1.png").arg(n);
        pictures_[n - 1] = QIcon(path);
        sizes_[n - 1] = QImageReader(path).size();
    }
}

const QIcon& ImageStore::Picture(int n) const {
    return pictures_.at(n - 1);
}

QSize ImageStore::Size(int n) const {
    return sizes_.at(n - 1);
}

QPixmap ImageStore::Pixmap(int n, qreal devicePixelRatio) const {
    return Picture(n).pixmap(Size(n), devicePixelRatio);
}

QIcon BubbleIcon(const char* name) {
    QIcon icon;
    for (int size : {16, 32}) {
        icon.addFile(QStringLiteral(":/art/%1-%2.png").arg(QLatin1String(name)).arg(size));
    }
    return icon;
}
