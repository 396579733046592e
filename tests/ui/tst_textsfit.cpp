// SPDX-License-Identifier: MIT
// Every fixed text of every window, measured in its control's own font, fits the room its
// control has, whatever font the desktop gives; and no control is smaller than it must be.
// The words drawn on the target fit their room on it, as laid out and as drawn.
#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

#include "GameFakes.h"
#include "ScreenTexts.h"
#include "core/game/GameRules.h"
#include "ui/besttimes/HiEntry.h"
#include "ui/besttimes/HiTable.h"
#include "ui/help/HowTo.h"
#include "ui/help/ZaprAboutW.h"
#include "ui/main/ImageStore.h"
#include "ui/main/TargetLettering.h"
#include "ui/main/TimeDisplay.h"
#include "ui/main/ZaprWin.h"
#include "ui/shell/AppSetup.h"

namespace {

struct Control {
    QWidget* widget;
    QStringList texts;
};

// The room as the style draws each kind of control: inside its frame and text margins.
int Room(const QWidget& widget) {
    QStyle* style = widget.style();
    if (const auto* edit = qobject_cast<const QLineEdit*>(&widget)) {
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.lineWidth = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
        return style->subElementRect(QStyle::SE_LineEditContents, &option, edit).width() - 4;
    }
    if (const auto* button = qobject_cast<const QPushButton*>(&widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        return style->subElementRect(QStyle::SE_PushButtonContents, &option, button).width() - 2;
    }
    return widget.contentsRect().width() - 2;
}

int Width(const QFont& font, const QWidget& widget, const QString& text) {
    return QFontMetrics(font, &widget)
        .size(Qt::TextSingleLine | Qt::TextShowMnemonic, text)
        .width();
}

QImage Drawn(const ImageStore& store, Picture picture, qreal scale) {
    return store.Pixmap(picture, scale).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Where `worded` differs from `plain`, in the picture's own pixels.
QRectF Changed(const QImage& worded, const QImage& plain, QSize own) {
    QRect changed;
    for (int y = 0; y < worded.height(); ++y) {
        for (int x = 0; x < worded.width(); ++x) {
            if (worded.pixel(x, y) != plain.pixel(x, y)) {
                changed |= QRect(x, y, 1, 1);
            }
        }
    }
    const qreal scale = qreal(worded.width()) / own.width();
    return QRectF(changed.topLeft().toPointF() / scale, changed.size().toSizeF() / scale);
}

QString Text(const QRectF& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString Times(int ticks) {
    return QString::fromStdString(FormatTime(static_cast<Ticks>(ticks)));
}

}  // namespace

class TestTextsFit : public QObject {
    Q_OBJECT

    QFont desktopFont;

private slots:
    void initTestCase() {
        QVERIFY2(InstallTestLanguage(), qPrintable(TestLanguage()));
        desktopFont = QApplication::font();
    }
    void cleanup() { QApplication::setFont(desktopFont); }

    void everyFixedTextFitsItsControl_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<qreal>("points");
        QTest::newRow("the desktop's own font") << QString() << 0.0;
        QTest::newRow("the program's set-up (Liberation Sans where installed)")
            << QStringLiteral("setup") << 0.0;
        QTest::newRow("DejaVu Sans 8 pt, where Liberation Sans is missing")
            << QStringLiteral("DejaVu Sans") << 8.0;
        QTest::newRow("a large desktop font, DejaVu Sans 11 pt")
            << QStringLiteral("DejaVu Sans") << 11.0;
        QTest::newRow("Liberation Sans 8 pt") << QString::fromLatin1(kPreferredFamily) << 8.0;
    }
    void everyFixedTextFitsItsControl() {
        QFETCH(QString, family);
        QFETCH(qreal, points);
        if (family == "setup") {
            SetUpApplication();
        } else if (!family.isEmpty()) {
            if (!QFontDatabase::hasFamily(family)) {
                QSKIP("font not installed");
            }
            QFont font(family);
            font.setPointSizeF(points);
            QApplication::setFont(font);
        }

        BestTimesTable table;
        MemoryTimesFile file(table);
        FakeRandom random;
        ZaprWin win(file, random);
        HowTo howTo;
        ZaprAboutW about([] {}, [](const std::string&) { return true; });
        // The longest place sentence: tenth.
        table.times.fill(0);
        table.times[kPlaces] = 100;
        HiEntry entry(file, 99);
        HiTable hallOfFame(file);

        auto button = [](QWidget& window, const char* name) {
            auto* b = window.findChild<QPushButton*>(QString::fromLatin1(name));
            return Control{b, {b->text()}};
        };
        auto label = [](QWidget& window, const char* name, QStringList texts = {}) {
            auto* l = window.findChild<QLabel*>(QString::fromLatin1(name));
            return Control{l, texts.isEmpty() ? QStringList{l->text()} : texts};
        };

        auto* display = win.findChild<QLineEdit*>(QStringLiteral("TimerDisp"));
        QStringList displayTexts{DisplayText(kIdleText), DisplayText(kFoulText),
                                 DisplayText(kWellDoneText)};
        // Every time the display can count to, measured in its font: only the widest matters.
        QString widest;
        for (int t = 0; t <= kMaxTicks; ++t) {
            if (widest.isEmpty() || Width(display->font(), *display, Times(t)) >
                                        Width(display->font(), *display, widest)) {
                widest = Times(t);
            }
        }
        QCOMPARE(Width(display->font(), *display, WidestTime(display->fontMetrics())),
                 Width(display->font(), *display, widest));
        displayTexts << widest;

        const std::vector<Control> controls{
            {display, displayTexts},      button(win, "ZaprAbout"),
            button(win, "OpenHowTo"),     button(win, "ExitBtn"),
            button(howTo, "ExitBtn"),     button(about, "cmdSysInfo"),
            button(about, "Close_About"), label(about, "SiteLink"),
            label(about, "ZaprTitle"),    label(about, "ZaprBuild"),
            label(about, "ZaprKSW"),      button(entry, "CloseButton"),
            label(entry, "PlaceText"),    button(hallOfFame, "CmdReset"),
            button(hallOfFame, "CmdOK"),
        };
        for (const Control& control : controls) {
            const QString name = control.widget->objectName();
            const QFont own = control.widget->font();
            const int room = Room(*control.widget);
            int widestWidth = 0;
            for (const QString& text : control.texts) {
                const int width = Width(own, *control.widget, text);
                widestWidth = std::max(widestWidth, width);
                QVERIFY2(width <= room,
                         qPrintable(QStringLiteral("%1: \"%2\" is %3 px in %4 %5 pt, "
                                                   "its room %6 px")
                                        .arg(name, text)
                                        .arg(width)
                                        .arg(own.family())
                                        .arg(own.pointSizeF())
                                        .arg(room)));
            }
            // Made smaller than its window's font only as far as needed.
            const qreal given =
                control.widget == display ? 24.0 : control.widget->window()->font().pointSizeF();
            if (own.pointSizeF() < given) {
                QFont larger = own;
                larger.setPointSizeF(own.pointSizeF() + 0.5);
                bool fitsLarger = true;
                for (const QString& text : control.texts) {
                    fitsLarger = fitsLarger && Width(larger, *control.widget, text) <= room;
                }
                QVERIFY2(!fitsLarger,
                         qPrintable(name + QStringLiteral(" was made smaller than needed")));
            }
            qInfo("%s: %s %.1f pt, widest %d of %d px", qPrintable(name), qPrintable(own.family()),
                  own.pointSizeF(), widestWidth, room);
        }
    }

    // The words the target shows are the translation's, whole in their room on it; drawn at
    // one and two times the size and at the screen's, they fall where they were laid out.
    void targetWordsFitTheirRoom_data() {
        QTest::addColumn<Picture>("picture");
        QTest::addColumn<qreal>("scale");
        const std::pair<const char*, Picture> pictures[] = {{"Start New Game", Picture::Start},
                                                            {"Foul!! Game Over", Picture::Foul},
                                                            {"Get Ready", Picture::Ready}};
        for (const auto& [name, picture] : pictures) {
            QList<qreal> scales{1.0, 2.0};
            if (!scales.contains(qApp->devicePixelRatio())) {
                scales << qApp->devicePixelRatio();
            }
            for (const qreal scale : scales) {
                QTest::addRow("%s at %g", name, scale) << picture << scale;
            }
        }
    }
    void targetWordsFitTheirRoom() {
        QFETCH(Picture, picture);
        QFETCH(qreal, scale);
        const TargetLettering lettering(picture);
        if (Pseudo()) {
            QVERIFY2(screen_texts::Marked(lettering.Text()), qPrintable(lettering.Text()));
        }
        const QRectF laidOut = lettering.Bounds();
        // Laid out to the edge of the room where the words need all of it: rounding aside.
        const qreal rounding = 1e-6;
        QVERIFY2(TargetLettering::Room()
                     .adjusted(-rounding, -rounding, rounding, rounding)
                     .contains(laidOut),
                 qPrintable(Text(laidOut) + QStringLiteral(" outside ") +
                            Text(TargetLettering::Room())));

        const ImageStore store(scale);
        const QRectF drawn = Changed(Drawn(store, picture, scale),
                                     Drawn(store, Picture::Target, scale), store.Size(picture));
        // Edge pixels the ink only touches count whole: a pixel's leeway.
        const auto near = [](const QRectF& a, const QRectF& b) {
            return a.adjusted(-1, -1, 1, 1).contains(b);
        };
        QVERIFY2(
            near(laidOut, drawn) && near(drawn, laidOut),
            qPrintable(QStringLiteral("drawn %1, laid out %2").arg(Text(drawn), Text(laidOut))));
        qInfo("\"%s\": letters %.0f %% of the English size, ink %s",
              qPrintable(QString(lettering.Text()).replace(u'\n', u'|')), 100 * lettering.Shrink(),
              qPrintable(Text(laidOut)));
    }
};

QTEST_MAIN(TestTextsFit)
#include "tst_textsfit.moc"
