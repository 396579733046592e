#include <QTest>

#include "ui/Toolkit.h"
#include "ui/Twips.h"

class TestToolkit : public QObject {
    Q_OBJECT

private slots:
    void twipsToPixels_data() {
        QTest::addColumn<int>("twips");
        QTest::addColumn<int>("pixels");
        QTest::newRow("one pixel") << 15 << 1;
        QTest::newRow("client width") << 4935 << 329;
        QTest::newRow("rounds to nearest") << 22 << 1;
        QTest::newRow("half rounds up") << 23 << 2;
    }
    void twipsToPixels() {
        QFETCH(int, twips);
        QFETCH(int, pixels);
        QCOMPARE(Px(twips), pixels);
    }

    void centring_data() {
        QTest::addColumn<QRect>("main");
        QTest::addColumn<QSize>("dialog");
        QTest::addColumn<QPoint>("topLeft");
        QTest::newRow("smaller dialog")
            << QRect(360, 280, 331, 280) << QSize(313, 160) << QPoint(369, 340);
        QTest::newRow("odd difference keeps the fraction")
            << QRect(0, 0, 101, 101) << QSize(50, 50) << QPoint(26, 26);
        QTest::newRow("dialog larger than the window, off the screen")
            << QRect(-50, -20, 100, 40) << QSize(300, 200) << QPoint(-150, -100);
    }
    void centring() {
        QFETCH(QRect, main);
        QFETCH(QSize, dialog);
        QFETCH(QPoint, topLeft);
        QCOMPARE(CentredPosition(main, dialog), topLeft);
    }
};

QTEST_MAIN(TestToolkit)
#include "tst_toolkit.moc"
