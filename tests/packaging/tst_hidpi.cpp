// At a scale factor of 2 the pictures must come from their twice-size renderings, never from
// the 1x ones blown up. Runs with QT_SCALE_FACTOR=2.
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "GameFakes.h"
#include "ui/ImageStore.h"
#include "ui/ZaprWin.h"

namespace {

QImage Twin(int n) {
    return QImage(QStringLiteral(":/art/pic%1@2x.png").arg(n))
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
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
    void initTestCase() { QCOMPARE(qApp->devicePixelRatio(), 2.0); }

    void picturesUseTheirTwins_data() {
        QTest::addColumn<int>("n");
        QTest::newRow("1 target") << 1;
        QTest::newRow("2 Start New Game") << 2;
        QTest::newRow("3 Foul!! Game Over") << 3;
        QTest::newRow("4 Get Ready") << 4;
        QTest::newRow("5 red light") << 5;
        QTest::newRow("6 green light") << 6;
    }
    void picturesUseTheirTwins() {
        QFETCH(int, n);
        ImageStore store;
        const QImage twin = Twin(n);
        QCOMPARE(twin.size(), store.Size(n) * 2);
        const QPixmap pixmap = store.Pixmap(n, 2.0);
        QCOMPARE(pixmap.devicePixelRatio(), 2.0);
        QCOMPARE(Plain(pixmap.toImage()), twin);
        QCOMPARE(Plain(store.Picture(n).pixmap(store.Size(n), 2.0).toImage()), twin);
    }

    void windowShowsTheTwins() {
        BestTimesTable table;
        MemoryTimesFile file(table);
        FakeRandom random;
        ZaprWin win(table, file, random);
        win.show();
        QVERIFY(QTest::qWaitForWindowExposed(&win));

        auto* light = win.findChild<QLabel*>(QStringLiteral("ZaprLight"));
        QCOMPARE(Plain(light->pixmap().toImage()), Twin(PicLightRed));

        // The target's face, as painted, holds the twin pixel for pixel.
        auto* hit = win.findChild<QPushButton*>(QStringLiteral("HitBtn"));
        const QImage shown = Plain(hit->grab().toImage());
        QCOMPARE(shown.devicePixelRatio(), 2.0);
        const QImage twin = Twin(PicStart);
        const QRect middle = Middle(twin.size());
        const QImage face = twin.copy(middle);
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
        QVERIFY2(found, "the target's face is not the twice-size picture");
    }
};

QTEST_MAIN(TestHiDpi)
#include "tst_hidpi.moc"
