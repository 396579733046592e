// SPDX-License-Identifier: MIT
#include <QTest>

#include "ui/shell/Controls.h"

// Checks that Px turns twips into whole pixels at 15 twips to the pixel.
class TestControls : public QObject {
    Q_OBJECT

private slots:
    void twipsToPixels_data() {
        QTest::addColumn<int>("twips");
        QTest::addColumn<int>("pixels");
        QTest::newRow("one pixel") << 15 << 1;
        QTest::newRow("client width") << 4935 << 329;
        // 22 / 15 is 1.47 and 23 / 15 is 1.53, so these two rows lie either side of the half.
        QTest::newRow("rounds to nearest") << 22 << 1;
        QTest::newRow("half rounds up") << 23 << 2;
    }
    void twipsToPixels() {
        QFETCH(int, twips);
        QFETCH(int, pixels);
        QCOMPARE(Px(twips), pixels);
    }
};

QTEST_APPLESS_MAIN(TestControls)
#include "tst_controls.moc"
