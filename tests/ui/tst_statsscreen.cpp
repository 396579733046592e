// SPDX-License-Identifier: MIT
// The Statistics window opened from the main window on a small screen (1280 x 800 when the
// platform has no screen of its own, else the server's), at the scale ctest gives: whole inside
// the available area with every button on it and unshrunk, centred over the main window where
// that fits, and with the charts shown.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include "ScreenTexts.h"
// After the widgets it drives.
#include "ModalScript.h"
#include "WindowRig.h"
#include "ui/shell/AppSetup.h"
#include "ui/shell/WindowPlacement.h"

namespace {

// A fortnight of evenings: stops from 0.18 s to 0.60 s and every seventh game a foul.
std::vector<GameRecord> SomeGames() {
    std::vector<GameRecord> games;
    const qint64 start =
        QDateTime(QDate(2024, 6, 1), QTime(18, 0), QTimeZone::utc()).toMSecsSinceEpoch();
    for (int k = 0; k < 60; ++k) {
        const qint64 finished = start + k * 6LL * 3600 * 1000;
        const auto input = static_cast<PressInput>(k % 3);
        games.push_back(k % 7 == 6 ? GameRecord::Foul(input, PressTiming::EventStamp, finished)
                                   : GameRecord::Stop(static_cast<Ticks>(18 + (k * 37) % 43), input,
                                                      PressTiming::EventStamp, 0, finished));
    }
    return games;
}

}  // namespace

class TestStatsScreen : public QObject, WindowRig {
    Q_OBJECT

private slots:
    void opensWholeOnTheScreen() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        {
            HistoryStore seed(folder.path());
            QVERIFY(seed.Append(SomeGames()));
        }
        HistoryRecorder history(folder.path(), {});
        OpenWindow(nullptr, &history);

        QRect area;
        QRect frame;
        QPoint centred;
        QStringList outside;
        QStringList shrunk;
        bool chartsShown = false;
        TextTrouble trouble;
        ModalScript script{[&](QDialog& dialog) {
            QCOMPARE(dialog.objectName(), QStringLiteral("StatsWin"));
            // The window opens at once; its figures come from the recorder's thread.
            QTRY_VERIFY(!FindChild<QLabel>(dialog, QStringLiteral("StatPlayed"))->text().isEmpty());
            area = dialog.screen()->availableGeometry();
            // Under a window manager the frame, and the final place, come a moment later.
            auto settled = [&] {
                frame = dialog.frameGeometry();
                centred = CentredPosition(win->frameGeometry(), frame.size());
                return area.contains(frame) &&
                       (frame.topLeft() == centred || !area.contains(QRect(centred, frame.size())));
            };
            QTRY_VERIFY(settled());
            for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
                const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
                if (!button->isVisible() || !area.contains(onScreen)) {
                    outside << button->text();
                }
                if (button->width() < button->sizeHint().width() ||
                    button->height() < button->sizeHint().height()) {
                    shrunk << button->text();
                }
            }
            chartsShown = FindChild<QWidget>(dialog, QStringLiteral("StatHistogram"))->isVisible();
            trouble = CheckShownTexts(dialog);
        }};
        win->ShowStatistics();
        QCOMPARE(script.handled, 1);
        QVERIFY2(area.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                                                      .arg(frame.x())
                                                      .arg(frame.y())
                                                      .arg(frame.width())
                                                      .arg(frame.height())
                                                      .arg(area.width())
                                                      .arg(area.height())));
        // Centred over the main window wherever the centred place lies on the screen.
        if (area.contains(QRect(centred, frame.size()))) {
            QCOMPARE(frame.topLeft(), centred);
        }
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QStringLiteral(", "))));
        QVERIFY2(shrunk.isEmpty(), qPrintable(shrunk.join(QStringLiteral(", "))));
        QVERIFY(chartsShown);
        QVERIFY2(trouble.unmarked.isEmpty(), qPrintable(trouble.unmarked.join(u'|')));
        QVERIFY2(trouble.cut.isEmpty(), qPrintable(trouble.cut.join(u'|')));
        QVERIFY2(trouble.overlaps.isEmpty(), qPrintable(trouble.overlaps.join(u'|')));
        CloseWindow();
    }
};

int main(int argc, char* argv[]) {
    // The offscreen platform's screen is square; it is given the size of a small laptop's.
    QTemporaryDir config;
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen") && config.isValid()) {
        const QString path = config.filePath(QStringLiteral("screen.json"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1280,
                            "height": 800, "logicalDpi": 96, "dpr": 1}]})") < 0) {
            return 1;
        }
        file.close();
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + path).toLocal8Bit());
    }
    QApplication app(argc, argv);
    // The program's own font, which the layout is measured in.
    SetUpApplication();
    if (!InstallTestLanguage()) {
        return 1;
    }
    TestStatsScreen test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_statsscreen.moc"
