// SPDX-License-Identifier: MIT
// Which of the X server's damage reports tell that the watched frame was drawn, and when. The
// real server is asked by tests/ui/tst_presentation under tools/test-openbox.sh.
#include <QTest>

#include "platform/x11/X11Frames.h"

using platform::DamageWatch;
using platform::PixelArea;

namespace {

constexpr std::uint32_t kDamage = 0x0040'0007;
constexpr std::uint32_t kOtherDamage = 0x0040'0009;
// A request sequence number past 2^16: its reports carry only the low 16 bits.
constexpr unsigned int kCreated = 0x1'2345;
constexpr std::uint16_t kCreatedInEvent = 0x2345;
constexpr std::uint16_t kLater = 0x2346;
// The target, below the menu bar.
constexpr PixelArea kTarget{10, 30, 200, 120};
constexpr qint64 kNone = -1;

struct Report {
    std::uint32_t damage;
    std::uint16_t sequence;
    PixelArea drawn;
    std::uint32_t stampMs;
};

}  // namespace

Q_DECLARE_METATYPE(Report)
Q_DECLARE_METATYPE(QList<Report>)

class TestX11Frames : public QObject {
    Q_OBJECT

private slots:
    void firstDrawingOverTheArea_data() {
        QTest::addColumn<QList<Report>>("reports");
        QTest::addColumn<QList<bool>>("ours");  // each report taken as the watch's own
        QTest::addColumn<qint64>("drawnMs");    // kNone: not drawn yet

        const PixelArea whole{0, 0, 300, 200};
        QTest::newRow(
            "the creation's report of the whole window (request past 2^16): nothing drawn")
            << QList<Report>{{kDamage, kCreatedInEvent, whole, 5000}} << QList<bool>{true} << kNone;
        QTest::newRow("a drawing over the area: its stamp")
            << QList<Report>{{kDamage, kCreatedInEvent, whole, 5000},
                             {kDamage, kLater, {50, 60, 40, 40}, 5016}}
            << QList<bool>{true, true} << qint64{5016};
        QTest::newRow("a drawing that overlaps the area's corner only: drawn")
            << QList<Report>{{kDamage, kLater, {205, 145, 20, 20}, 5016}} << QList<bool>{true}
            << qint64{5016};
        QTest::newRow("the menu bar drawn, above the area: not the frame")
            << QList<Report>{{kDamage, kLater, {0, 0, 300, 30}, 5016}} << QList<bool>{true}
            << kNone;
        QTest::newRow("a drawing that only meets the area's edge: not over it")
            << QList<Report>{{kDamage, kLater, {210, 30, 20, 120}, 5016}} << QList<bool>{true}
            << kNone;
        QTest::newRow("an empty rectangle inside the area: nothing drawn")
            << QList<Report>{{kDamage, kLater, {50, 60, 0, 40}, 5016}} << QList<bool>{true}
            << kNone;
        QTest::newRow("later drawings: the first one's stamp is kept")
            << QList<Report>{{kDamage, kLater, {0, 0, 300, 30}, 5010},
                             {kDamage, kLater, {50, 60, 40, 40}, 5016},
                             {kDamage, static_cast<std::uint16_t>(kLater + 1), whole, 5033}}
            << QList<bool>{true, true, true} << qint64{5016};
        QTest::newRow("another damage object's report: not ours, not counted")
            << QList<Report>{{kOtherDamage, kLater, whole, 5016}} << QList<bool>{false} << kNone;
    }
    void firstDrawingOverTheArea() {
        QFETCH(QList<Report>, reports);
        QFETCH(QList<bool>, ours);
        QFETCH(qint64, drawnMs);

        DamageWatch watch(kDamage, kCreated, kTarget);
        for (qsizetype i = 0; i < reports.size(); ++i) {
            const Report& report = reports[i];
            QCOMPARE(watch.Take(report.damage, report.sequence, report.drawn, report.stampMs),
                     ours[i]);
        }
        QCOMPARE(watch.DrawnMs() ? qint64{*watch.DrawnMs()} : kNone, drawnMs);
    }

    // With no watch (before the first, after Forget) every report goes on to the toolkit.
    void noWatchTakesNothing() {
        DamageWatch watch;
        QVERIFY(!watch.Watching());
        QVERIFY(!watch.Take(kDamage, kLater, kTarget, 5016));
        QVERIFY(!watch.Take(0, kLater, kTarget, 5016));
        QVERIFY(!watch.DrawnMs());
    }
};

QTEST_APPLESS_MAIN(TestX11Frames)
#include "tst_x11frames.moc"
