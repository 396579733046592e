// SPDX-License-Identifier: MIT
#include <QTest>

#include "core/game/Reaction.h"

namespace {
// Moments are in nanoseconds, event stamps in milliseconds; this converts between them.
constexpr qint64 kMs = 1'000'000;
// A 32-bit stamp starts again from 0 here, while the 64-bit clock runs on.
constexpr qint64 kWrapMs = qint64{1} << 32;
}  // namespace

// Checks the two halves of a reaction time apart: when the press happened and how many ticks that
// makes, and from which moment the ticks are counted. All moments are passed in as numbers, so no
// real clock is involved.
class TestReaction : public QObject {
    Q_OBJECT

private slots:
    void judged_data() {
        QTest::addColumn<quint32>("stampMs");
        QTest::addColumn<qint64>("arrivalNs");
        QTest::addColumn<qint64>("onsetNs");
        QTest::addColumn<int>("ticks");  // -1: a foul
        QTest::addColumn<bool>("byStamp");

        const qint64 onset = 5000 * kMs;
        // The press arrives 260.4 ms after the onset, but its stamp says 255 ms. The result of 25
        // rather than 26 shows that the stamp was used.
        QTest::newRow("a press stamped 5 ms before it arrived")
            << quint32(5255) << onset + 260 * kMs + 400'000 << onset << 25 << true;
        QTest::newRow("no stamp: the arrival")
            << quint32(0) << onset + 260 * kMs + 400'000 << onset << 26 << false;
        // The stamp lies 0.6 ms after the arrival, which cannot be, so 260.4 ms counts and gives
        // 26.
        QTest::newRow("a stamp from the future: the arrival")
            << quint32(5261) << onset + 260 * kMs + 400'000 << onset << 26 << false;
        // Had the stamp been believed, the result would be 99; the arrival, 2000 ms after the
        // onset, gives 200.
        QTest::newRow("a stamp 1001 ms old: the arrival")
            << quint32(5999) << 7000 * kMs << onset << 200 << false;
        QTest::newRow("a stamp exactly 1000 ms old is believed")
            << quint32(6000) << 7000 * kMs << onset << 100 << true;
        // Pressed 6 ms before the wrap and arrived 5 ms after it, so the stamp is 11 ms old
        // although it is a far larger number than the arrival's low 32 bits. Counted from 206 ms
        // before the wrap, that is 200 ms, or 20 ticks.
        QTest::newRow("the stamp wrapped at 2^32 ms, the clock did not")
            << quint32(kWrapMs - 6) << (kWrapMs + 5) * kMs << (kWrapMs - 206) * kMs << 20 << true;
        // The arrival alone would have made this a valid 0, as it came 1 ms after the onset.
        QTest::newRow("stamped before the onset: a foul")
            << quint32(4999) << 5001 * kMs << onset << -1 << true;
        QTest::newRow("arrived 1 ns before the onset: a foul")
            << quint32(0) << onset - 1 << onset << -1 << false;
        QTest::newRow("at the onset: 0") << quint32(0) << onset << onset << 0 << false;
        QTest::newRow("1 ns short of 10 ms: still 0")
            << quint32(0) << onset + 10 * kMs - 1 << onset << 0 << false;
        QTest::newRow("exactly 10 ms: 1") << quint32(0) << onset + 10 * kMs << onset << 1 << false;
        QTest::newRow("5:27.67 exactly")
            << quint32(0) << onset + 327'670 * kMs << onset << 32767 << false;
        // An hour would be 360000 ticks.
        QTest::newRow("past 5:27.67: held there")
            << quint32(0) << onset + 3'600'000 * kMs << onset << 32767 << false;
    }
    void judged() {
        QFETCH(quint32, stampMs);
        QFETCH(qint64, arrivalNs);
        QFETCH(qint64, onsetNs);
        QFETCH(int, ticks);
        QFETCH(bool, byStamp);
        const PressMoment press = MomentOfPress(stampMs, arrivalNs);
        QCOMPARE(press.timing, byStamp ? PressTiming::EventStamp : PressTiming::Arrival);
        const std::optional<Ticks> judged = ReactionTicks(press.ns, onsetNs);
        // A foul is the absence of a value, kept apart from 0 ticks, which is a valid reaction.
        QCOMPARE(judged.has_value(), ticks >= 0);
        if (judged) {
            QCOMPARE(int(*judged), ticks);
        }
    }

    // Where the count of a press starts.
    void onset_data() {
        QTest::addColumn<int>("report");  // -1: none; else the OnsetSource of the report
        QTest::addColumn<qint64>("reportNs");
        QTest::addColumn<qint64>("flushNs");  // 0: no frame flushed
        QTest::addColumn<qint64>("expectedNs");
        QTest::addColumn<int>("expectedSource");

        // Green set at 1000.6 ms, the press judged at 1300 ms.
        const int none = -1;
        const int flushed = int(OnsetSource::Flushed);
        const int presented = int(OnsetSource::Presented);
        const int drawn = int(OnsetSource::Drawn);
        QTest::newRow("presented after the flush: the presented moment")
            << presented << 1021 * kMs << 1004 * kMs << 1021 * kMs << presented;
        QTest::newRow("drawn by the X server: the drawn moment")
            << drawn << 1005 * kMs << 1004 * kMs << 1005 * kMs << drawn;
        // Green was set at 1000.6 ms, but this report knows whole milliseconds only. Comparing it
        // with the exact moment would reject a frame drawn at, say, 1000.8 ms.
        QTest::newRow("drawn in the millisecond green was set: believed")
            << drawn << 1000 * kMs << 0LL << 1000 * kMs << drawn;
        QTest::newRow("drawn (whole ms) before the millisecond green was set: the flush")
            << drawn << 999 * kMs << 1004 * kMs << 1004 * kMs << flushed;
        // The flush is no lower limit for a report; only the moment green was set is.
        QTest::newRow("presented before the flush had returned: still the presented moment")
            << presented << 1003 * kMs << 1004 * kMs << 1003 * kMs << presented;
        QTest::newRow("no protocol, or a press before the feedback: the flush")
            << none << 0LL << 1004 * kMs << 1004 * kMs << flushed;
        QTest::newRow("a report from before green was set: the flush")
            << presented << 999 * kMs << 1004 * kMs << 1004 * kMs << flushed;
        // The press is judged at 1300 ms, so a frame reported for 1301 ms cannot be what the
        // player reacted to.
        QTest::newRow("a report later than the press is judged: the flush")
            << presented << 1301 * kMs << 1004 * kMs << 1004 * kMs << flushed;
        QTest::newRow("a report exactly when the press is judged is believed")
            << presented << 1300 * kMs << 1004 * kMs << 1300 * kMs << presented;
        // The source still reads Flushed, although the moment is that of setting green.
        QTest::newRow("no frame flushed (a hidden window): when green was set")
            << none << 0LL << 0LL << 1000 * kMs + 600'000 << flushed;
    }
    void onset() {
        QFETCH(int, report);
        QFETCH(qint64, reportNs);
        QFETCH(qint64, flushNs);
        QFETCH(qint64, expectedNs);
        QFETCH(int, expectedSource);
        std::optional<ScreenReport> screen;
        // With -1 the optional stays empty, as when the screen sent no report.
        if (report >= 0) {
            screen = ScreenReport{reportNs, OnsetSource(report)};
        }
        // Green set 0.6 ms into the 1000th millisecond.
        const Onset onset = OnsetOfGreen(screen, 1000 * kMs + 600'000, flushNs, 1300 * kMs);
        QCOMPARE(onset.ns, expectedNs);
        QCOMPARE(int(onset.source), expectedSource);
    }
};

QTEST_GUILESS_MAIN(TestReaction)
#include "tst_reaction.moc"
