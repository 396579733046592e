// SPDX-License-Identifier: MIT
#include <QTest>

#include "platform/PresentationTime.h"

using platform::ClocksTogether;
using platform::FrameFate;

namespace {
// Times in these tests are whole nanoseconds in 64 bits, so sums and differences are exact.
constexpr qint64 kMs = 1'000'000;
constexpr qint64 kSecond = 1000 * kMs;
// A frame's fate, written in a table row: these two, or the moment it was presented.
constexpr qint64 kPending = -1;
constexpr qint64 kDiscarded = -2;
// The same number as kPending, without a clash: kPending stands in lists of fates, kNone in the
// columns for a single moment.
constexpr qint64 kNone = -1;  // no moment

// Turns a table row into the list that FirstPresented takes. The false and the empty last field
// mean no hardware completion and no frame callback, so a presented entry counts with its own
// moment.
std::vector<FrameFate> Fates(const QList<qint64>& row) {
    std::vector<FrameFate> fates;
    for (const qint64 entry : row) {
        if (entry == kPending) {
            fates.push_back({FrameFate::Kind::Pending, 0, false, std::nullopt});
        } else if (entry == kDiscarded) {
            fates.push_back({FrameFate::Kind::Discarded, 0, false, std::nullopt});
        } else {
            fates.push_back({FrameFate::Kind::Presented, entry, false, std::nullopt});
        }
    }
    return fates;
}
}  // namespace

class TestPresentationTime : public QObject {
    Q_OBJECT

private slots:
    // A presented timestamp, as the compositor sends it, on the game's monotonic clock.
    void presentedOnGameClock_data() {
        QTest::addColumn<quint32>("secHi");
        QTest::addColumn<quint32>("secLo");
        QTest::addColumn<quint32>("nsec");
        QTest::addColumn<qint64>("otherNow");  // the compositor's clock, read together with ...
        QTest::addColumn<qint64>("gameNow");   // ... the game's
        QTest::addColumn<qint64>("expected");  // kNone: no moment

        // With both clocks reading the same, the conversion adds nothing: 5000.25 s stays 5000.25
        // s.
        QTest::newRow("on the game's own clock: unchanged")
            << 0U << 5000U << 250'000'000U << 5001 * kSecond << 5001 * kSecond
            << 5000 * kSecond + 250 * kMs;
        // The stamp, 5000.250 s, is 10 ms older than the other clock's 5000.260 s. Taking 10 ms
        // from the game's 5003.260 s gives 5003.250 s.
        QTest::newRow("another clock 3 s behind the game's (monotonic raw)")
            << 0U << 5000U << 250'000'000U << 5000 * kSecond + 260 * kMs
            << 5003 * kSecond + 260 * kMs << 5003 * kSecond + 250 * kMs;
        // The frame is 20 ms less 7 ns old, so the 7 ns end up added to the result. A conversion
        // through floating point would lose them at this size.
        QTest::newRow("another clock ahead of the game's by decades (the wall clock)")
            << 0U << 1'765'000'000U << 7U << 1'765'000'000 * kSecond + 20 * kMs << 300 * kSecond
            << 300 * kSecond - 20 * kMs + 7;
        // The stamp lies 1.005 s ahead of the other clock's 4999 s, so the age is negative and 99
        // s becomes 100.005 s. The difference has to be signed.
        QTest::newRow("presented after the clocks were read: still converted")
            << 0U << 5000U << 5'000'000U << 4999 * kSecond << 99 * kSecond
            << 100 * kSecond + 5 * kMs;
        // High half 1 and low half 2 make 2^32 + 2 seconds, 2 s and 3 ns past the clocks' common
        // reading.
        QTest::newRow("seconds past 2^32 carried in the high half")
            << 1U << 2U << 3U << (qint64{1} << 32) * kSecond << (qint64{1} << 32) * kSecond
            << ((qint64{1} << 32) + 2) * kSecond + 3;
        // The nanoseconds may run up to 999,999,999; a full second belongs in the seconds.
        QTest::newRow("nanoseconds of a whole second: not a timestamp")
            << 0U << 5000U << 1'000'000'000U << 5001 * kSecond << 5001 * kSecond << kNone;
        // The seconds alone would fit 64 bits, but not once multiplied by 1,000,000,000, so the
        // range must be checked before multiplying.
        QTest::newRow("seconds beyond what nanoseconds can hold: not a timestamp")
            << 0x7fffffffU << 0U << 0U << 5001 * kSecond << 5001 * kSecond << kNone;
    }
    void presentedOnGameClock() {
        QFETCH(quint32, secHi);
        QFETCH(quint32, secLo);
        QFETCH(quint32, nsec);
        QFETCH(qint64, otherNow);
        QFETCH(qint64, gameNow);
        QFETCH(qint64, expected);
        const std::optional<std::int64_t> stamp = platform::StampNs(secHi, secLo, nsec);
        QCOMPARE(stamp.has_value(), expected != kNone);
        // A rejected stamp has no value to convert; the check above has already compared it with
        // kNone.
        if (stamp) {
            QCOMPARE(platform::OnMonotonic(*stamp, ClocksTogether{otherNow, gameNow}), expected);
        }
    }

    // An input event's fine stamp on the game's clock, whichever clock the compositor used.
    void inputStampOnGameClock_data() {
        QTest::addColumn<qint64>("stamp");
        QTest::addColumn<qint64>("expected");  // kNone: not plausible on any clock

        QTest::newRow("on the monotonic clock, 5 ms old")
            << 900 * kSecond - 5 * kMs << 900 * kSecond - 5 * kMs;
        // Against the monotonic and boot clocks this stamp lies decades in the future. On the wall
        // clock alone is it 5 ms old, and that age is taken from the game's 900 s.
        QTest::newRow("on the wall clock (weston), 5 ms old")
            << 1'765'000'000 * kSecond - 5 * kMs << 900 * kSecond - 5 * kMs;
        // At 959.995 s the stamp is ahead of the monotonic clock's 900 s, so that clock is ruled
        // out and the boot clock's 960 s explains it.
        QTest::newRow("on the boot clock, after a suspend, 5 ms old")
            << 960 * kSecond - 5 * kMs << 900 * kSecond - 5 * kMs;
        // The limit is inclusive; the next row, one nanosecond older, falls outside it.
        QTest::newRow("exactly a second old: believed")
            << 900 * kSecond - kSecond << 900 * kSecond - kSecond;
        QTest::newRow("a nanosecond more than a second old on every clock")
            << 900 * kSecond - kSecond - 1 << kNone;
        // One nanosecond past the wall clock, the latest of the three, and so ahead of the others
        // too.
        QTest::newRow("from the future on every clock") << 1'765'000'000 * kSecond + 1 << kNone;
    }
    void inputStampOnGameClock() {
        QFETCH(qint64, stamp);
        QFETCH(qint64, expected);
        // Monotonic, boot (a minute ahead after a suspend) and wall clock, read after the event.
        const std::array<ClocksTogether, 3> clocks{
            ClocksTogether{900 * kSecond, 900 * kSecond},
            ClocksTogether{960 * kSecond, 900 * kSecond},
            ClocksTogether{1'765'000'000 * kSecond, 900 * kSecond}};
        // The last argument is the greatest age believed, one second here.
        const std::optional<std::int64_t> moment =
            platform::PlausibleOnMonotonic(stamp, clocks, kSecond);
        QCOMPARE(moment.has_value(), expected != kNone);
        if (moment) {
            QCOMPARE(*moment, expected);
        }
    }

    // The commits made since green, in order, and the moment green first reached the screen.
    void firstPresented_data() {
        QTest::addColumn<QList<qint64>>("fates");
        QTest::addColumn<qint64>("expected");  // kNone: not known yet

        QTest::newRow("nothing watched") << QList<qint64>{} << kNone;
        QTest::newRow("the green commit presented") << QList<qint64>{1016 * kMs} << 1016 * kMs;
        // Later commits do not move the moment: 1016 ms stands although 1033 ms was presented too.
        QTest::newRow("the green commit presented, later ones too")
            << QList<qint64>{1016 * kMs, 1033 * kMs, kPending} << 1016 * kMs;
        // A discarded commit never reached the screen, so the search moves on to the next one.
        QTest::newRow("the green commit discarded: the next presented one's moment")
            << QList<qint64>{kDiscarded, 1033 * kMs} << 1033 * kMs;
        QTest::newRow("two discarded, then presented")
            << QList<qint64>{kDiscarded, kDiscarded, 1050 * kMs} << 1050 * kMs;
        QTest::newRow("no answer yet: the press before the feedback keeps the flush")
            << QList<qint64>{kPending} << kNone;
        // The pending commit may still turn out to be the first one shown, so there is no moment
        // to give yet.
        QTest::newRow("discarded, the next not answered yet")
            << QList<qint64>{kDiscarded, kPending} << kNone;
        QTest::newRow("every commit discarded") << QList<qint64>{kDiscarded, kDiscarded} << kNone;
    }
    void firstPresented() {
        QFETCH(QList<qint64>, fates);
        QFETCH(qint64, expected);
        const std::optional<std::int64_t> first = platform::FirstPresented(Fates(fates));
        QCOMPARE(first.has_value(), expected != kNone);
        if (first) {
            QCOMPARE(*first, expected);
        }
    }

    // The presented moment against the moment the compositor's frame callback for the same
    // commit reached us.
    void estimateBoundedByRepaint_data() {
        QTest::addColumn<bool>("hardwareCompletion");
        QTest::addColumn<qint64>("repainted");  // kNone: no callback arrived
        QTest::addColumn<qint64>("expected");

        // The callback at 1005 ms is earlier than the stamp at 1016 ms, but a hardware completion
        // is not bounded by it.
        QTest::newRow("hardware's word stands though the callback came first")
            << true << 1005 * kMs << 1016 * kMs;
        // Without hardware completion the earlier of the two counts: 1006 ms rather than 1016 ms.
        QTest::newRow("estimate stamped after drawing: the callback's moment")
            << false << 1006 * kMs << 1006 * kMs;
        // A callback at 1020 ms is later than the estimate and must not push it back.
        QTest::newRow("estimate before the callback reached us: the estimate")
            << false << 1020 * kMs << 1016 * kMs;
        QTest::newRow("estimate, no callback: the estimate") << false << kNone << 1016 * kMs;
    }
    void estimateBoundedByRepaint() {
        QFETCH(bool, hardwareCompletion);
        QFETCH(qint64, repainted);
        QFETCH(qint64, expected);
        FrameFate green{FrameFate::Kind::Presented, 1016 * kMs, hardwareCompletion, std::nullopt};
        // With kNone the field stays empty, which is different from a callback at moment -1: that
        // would be the earlier one and would win.
        if (repainted != kNone) {
            green.repaintedNs = repainted;
        }
        // A discarded commit's callback says nothing of the next one.
        const FrameFate discarded{FrameFate::Kind::Discarded, 0, false, 990 * kMs};
        // Both lists must give the same answer. The discarded commit's callback at 990 ms is
        // earlier than any moment in the rows, so it would show at once if it were carried over to
        // green.
        QCOMPARE(platform::FirstPresented({green}), std::optional<std::int64_t>(expected));
        QCOMPARE(platform::FirstPresented({discarded, green}),
                 std::optional<std::int64_t>(expected));
    }
};

// The tests pass plain numbers for clocks and feedback, so they run without a compositor or a
// display.
QTEST_GUILESS_MAIN(TestPresentationTime)
#include "tst_presentationtime.moc"
