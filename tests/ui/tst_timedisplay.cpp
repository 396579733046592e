// SPDX-License-Identifier: MIT
// The display whose frame is drawn once and copied looks, pixel for pixel, as the same display
// drawn by its style every time, whatever has changed since the frame was first drawn.
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "ui/main/TimeDisplay.h"

namespace {

enum class Change { None, Text, Focus, Disabled, Palette, Size, Position };

}  // namespace

Q_DECLARE_METATYPE(Change)

class TestTimeDisplay : public QObject {
    Q_OBJECT

    // What the window shows where the display is, background and all.
    static QImage Shown(QWidget& window, const QLineEdit& display) {
        return window.grab(display.geometry())
            .toImage()
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }

    static void Make(Change change, QLineEdit& display) {
        switch (change) {
            case Change::None:
                break;
            case Change::Text:
                display.setText(QStringLiteral("5:27.67"));
                break;
            case Change::Focus:
                display.setFocus();
                break;
            case Change::Disabled:
                display.setEnabled(false);
                break;
            case Change::Palette: {
                QPalette palette = display.palette();
                palette.setColor(QPalette::Base, QColor(255, 255, 160));
                palette.setColor(QPalette::Window, QColor(40, 90, 160));
                display.setPalette(palette);
                break;
            }
            case Change::Size:
                display.resize(display.width() + 31, display.height() + 17);
                break;
            case Change::Position:
                display.move(display.x() + 7, display.y() + 3);
                break;
        }
    }

private slots:
    void drawsAsItsStyleDoes_data() {
        QTest::addColumn<Change>("change");
        QTest::newRow("first drawing") << Change::None;
        QTest::newRow("the count moved on: the frame is copied") << Change::Text;
        QTest::newRow("the display took the keyboard focus") << Change::Focus;
        QTest::newRow("the display was disabled") << Change::Disabled;
        QTest::newRow("other colours") << Change::Palette;
        QTest::newRow("a larger display") << Change::Size;
        QTest::newRow("the display moved within the window") << Change::Position;
    }
    void drawsAsItsStyleDoes() {
        QFETCH(Change, change);
        // One window, so both are drawn over the same background; the display with its frame
        // drawn once, and its twin drawn by the style every time.
        QWidget window;
        window.resize(480, 200);
        QLineEdit once(QStringLiteral("!! Zaprion !!"), &window);
        QLineEdit twin(once.text(), &window);
        for (QLineEdit* display : {&once, &twin}) {
            QFont font = display->font();
            font.setPointSize(24);
            display->setFont(font);
            display->setAlignment(Qt::AlignCenter);
        }
        once.setGeometry(12, 9, 185, 49);
        twin.setGeometry(250, 9, 185, 49);
        // Neither display has the focus until a row gives it.
        QWidget elsewhere(&window);
        elsewhere.setFocusPolicy(Qt::StrongFocus);
        elsewhere.setGeometry(0, 150, 10, 10);
        elsewhere.setFocus();
        DrawFrameOnce(once);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
        const QImage first = Shown(window, once);
        QCOMPARE(first, Shown(window, twin));

        // The focus belongs to one display at a time: each is shown with it in turn.
        Make(change, twin);
        const QImage expected = Shown(window, twin);
        Make(change, once);
        QCOMPARE(Shown(window, once), expected);
        // A look it had before is drawn as before.
        if (change == Change::Focus) {
            twin.setFocus();
            QCOMPARE(Shown(window, once), first);
        }
    }
};

QTEST_MAIN(TestTimeDisplay)
#include "tst_timedisplay.moc"
