// SPDX-License-Identifier: MIT
// At any scale factor, fractional ones included, the pictures must be drawn from their SVG
// sources at the screen's density, never scaled from another rendering; so must the words on
// the target. Runs with
// QT_SCALE_FACTOR set to 1.25, 1.5 and 2.
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSvgRenderer>
#include <QTest>

#include "GameFakes.h"
#include "ui/main/ImageStore.h"
#include "ui/main/TargetLettering.h"
#include "ui/main/ZaprWin.h"

namespace {

qreal Scale() {
    return qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
}

bool Lettered(Picture picture) {
    return picture == Picture::Start || picture == Picture::Foul || picture == Picture::Ready;
}

// The SVG source drawn straight at the scale's pixel size; the target's words over it, drawn
// at that size too.
QImage Twin(Picture picture) {
    const int source = Lettered(picture) ? 1 : static_cast<int>(picture);
    QSvgRenderer svg(QStringLiteral(":/art/pic%1.svg").arg(source));
    QImage image(svg.defaultSize() * Scale(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    svg.render(&painter, QRectF(QPointF(0, 0), image.size()));
    if (Lettered(picture)) {
        painter.scale(qreal(image.width()) / svg.defaultSize().width(),
                      qreal(image.height()) / svg.defaultSize().height());
        TargetLettering(picture).Paint(painter);
    }
    painter.end();
    image.setDevicePixelRatio(Scale());
    return image;
}

QImage Plain(const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The middle of a picture, which the widget paints with no background showing through.
QRect Middle(QSize size) {
    return QRect(size.width() / 4, size.height() / 4, size.width() / 2, size.height() / 2);
}

}  // namespace

class TestHiDpi : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(Scale() > 1);
        QCOMPARE(qApp->devicePixelRatio(), Scale());
    }

    // Drawn ahead for this density on the store's other thread, or, by a store that drew ahead
    // for another, when shown: the same pixels either way.
    void picturesUseTheirTwins_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<qreal>("aheadFor");
        const char* const names[] = {"target",    "Start New Game", "Foul!! Game Over",
                                     "Get Ready", "red light",      "green light"};
        for (int n = 1; n <= ImageStore::kCount; ++n) {
            QTest::addRow("%d %s, drawn ahead", n, names[n - 1]) << n << Scale();
            QTest::addRow("%d %s, drawn when shown", n, names[n - 1]) << n << 1.0;
        }
    }
    void picturesUseTheirTwins() {
        QFETCH(int, n);
        QFETCH(qreal, aheadFor);
        const auto picture = static_cast<Picture>(n);
        ImageStore store(aheadFor);
        const QImage twin = Twin(picture);
        QCOMPARE(twin.size(), store.Size(picture) * Scale());
        const QPixmap pixmap = store.Pixmap(picture, Scale());
        QCOMPARE(pixmap.devicePixelRatio(), Scale());
        QCOMPARE(Plain(pixmap.toImage()), twin);
        QCOMPARE(Plain(store.Icon(picture).pixmap(store.Size(picture), Scale()).toImage()), twin);
    }

    void windowShowsTheTwins() {
        BestTimesTable table;
        MemoryTimesFile file(table);
        FakeRandom random;
        ZaprWin win(file, random);
        win.show();
        QVERIFY(QTest::qWaitForWindowExposed(&win));

        auto* light = win.findChild<QLabel*>(QStringLiteral("ZaprLight"));
        QCOMPARE(Plain(light->pixmap().toImage()), Twin(Picture::LightRed));

        // The target's face, as painted, holds the twin pixel for pixel.
        auto* hit = win.findChild<QPushButton*>(QStringLiteral("HitBtn"));
        const QImage shown = Plain(hit->grab().toImage());
        QCOMPARE(shown.devicePixelRatio(), Scale());
        const QImage twin = Twin(Picture::Start);
        const QRect middle = Middle(twin.size());
        QImage face = twin.copy(middle);
        face.setDevicePixelRatio(1.0);
        bool found = false;
        // The icon sits centred on the button; allow for rounding of the centre.
        const QPoint centre((shown.width() - twin.width()) / 2,
                            (shown.height() - twin.height()) / 2);
        for (int dy = -2; dy <= 2 && !found; ++dy) {
            for (int dx = -2; dx <= 2 && !found; ++dx) {
                QImage part = shown.copy(middle.translated(centre + QPoint(dx, dy)));
                part.setDevicePixelRatio(1.0);
                found = part == face;
            }
        }
        // Scaled down from the window's own placement too: whole on the screen.
        QTRY_VERIFY(win.screen()->availableGeometry().contains(win.frameGeometry()));
        QVERIFY2(found, "the target's face is not the SVG drawn at this density");
    }
};

QTEST_MAIN(TestHiDpi)
#include "tst_hidpi.moc"
