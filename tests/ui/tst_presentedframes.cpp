// SPDX-License-Identifier: MIT
// What the window makes of a window system's word, with a stand-in for the window system: the
// area it asks about is in the window system's pixels, a presented moment is taken as it is, and
// the stamp of a drawing is believed only as an input event's stamp would be. Run at scale 1 and
// 2 (QT_SCALE_FACTOR).
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <memory>

#include "platform/MonotonicClock.h"
#include "ui/main/PresentedFrames.h"

using platform::DrawnAt;
using platform::FrameOnScreen;
using platform::PresentedAt;

namespace {

constexpr qint64 kMs = 1'000'000;

// What the window asked of the source, kept apart from it since the window owns the source.
struct Asked {
    int watches = 0;
    platform::NativeWindow window;
    platform::PixelArea area;
    std::int64_t maxAgeNs = 0;
    std::optional<FrameOnScreen> shown;
};

class FakeSource final : public platform::PresentedFramesSource {
public:
    explicit FakeSource(Asked& asked) : asked_(asked) {}
    void WatchNextUpdate(const platform::NativeWindow& window,
                         const platform::PixelArea& area) override {
        ++asked_.watches;
        asked_.window = window;
        asked_.area = area;
    }
    void Forget() override {}
    std::optional<FrameOnScreen> FirstOnScreen() override { return asked_.shown; }
    std::optional<std::int64_t> InputNs(std::uint32_t /*eventMs*/, std::int64_t maxAgeNs) override {
        asked_.maxAgeNs = maxAgeNs;
        return std::nullopt;
    }

private:
    Asked& asked_;
};

qreal Scale() {
    const qreal scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
    return scale > 0 ? scale : 1.0;
}

}  // namespace

class TestPresentedFrames : public QObject {
    Q_OBJECT

private slots:
    void watchedAreaIsInTheWindowSystemsPixels() {
        Asked asked;
        PresentedFrames frames(std::make_unique<FakeSource>(asked));
        QWidget widget;
        widget.resize(300, 200);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));

        frames.WatchNextUpdate(widget.windowHandle(), QRect(10, 30, 200, 120));
        QCOMPARE(asked.watches, 1);
        QCOMPARE(asked.window.id, static_cast<std::uint32_t>(widget.winId()));
        const qreal scale = Scale();
        QCOMPARE(asked.area.x, qRound(10 * scale));
        QCOMPARE(asked.area.y, qRound(30 * scale));
        QCOMPARE(asked.area.width, qRound(200 * scale));
        QCOMPARE(asked.area.height, qRound(120 * scale));
    }

    // A window that was never shown has nothing on any screen to ask about.
    void windowNotYetCreatedIsNotAskedAbout() {
        Asked asked;
        PresentedFrames frames(std::make_unique<FakeSource>(asked));
        QWindow window;
        frames.WatchNextUpdate(&window, QRect(0, 0, 10, 10));
        frames.WatchNextUpdate(nullptr, QRect(0, 0, 10, 10));
        QCOMPARE(asked.watches, 0);
    }

    void reportOfTheFirstFrame_data() {
        QTest::addColumn<bool>("known");
        QTest::addColumn<bool>("presented");  // else drawn
        // Presented: the moment; drawn: how long ago, in ms (negative: in the future).
        QTest::addColumn<qint64>("when");
        QTest::addColumn<bool>("reported");

        QTest::newRow("nothing known yet") << false << false << qint64{0} << false;
        QTest::newRow("presented: the compositor's moment as it is")
            << true << true << 123'456'789 * kMs << true;
        QTest::newRow("drawn 5 ms ago: the server's stamp") << true << false << qint64{5} << true;
        QTest::newRow("drawn as long ago as a stamp is believed")
            << true << false << qint64{kMaxStampAgeMs} << true;
        QTest::newRow("drawn longer ago than a stamp is believed: no report")
            << true << false << qint64{kMaxStampAgeMs + 1} << false;
        QTest::newRow("drawn in the future: no report") << true << false << qint64{-3} << false;
    }
    void reportOfTheFirstFrame() {
        QFETCH(bool, known);
        QFETCH(bool, presented);
        QFETCH(qint64, when);
        QFETCH(bool, reported);

        Asked asked;
        PresentedFrames frames(std::make_unique<FakeSource>(asked));
        const qint64 nowMs = platform::MonotonicNanoseconds() / kMs;
        if (known) {
            asked.shown = presented ? FrameOnScreen(PresentedAt{when})
                                    : FrameOnScreen(DrawnAt{static_cast<quint32>(nowMs - when)});
        }
        const std::optional<ScreenReport> report = frames.Report();
        QCOMPARE(report.has_value(), reported);
        if (report) {
            QCOMPARE(report->source, presented ? OnsetSource::Presented : OnsetSource::Drawn);
            // The drawn stamp's millisecond, read a moment before the window judged it.
            QCOMPARE(report->ns, presented ? when : (nowMs - when) * kMs);
        }
    }

    // A compositor's fine input stamp is believed no further back than the toolkit's own.
    void inputStampsAreBelievedAsFarBackAsTheToolkits() {
        Asked asked;
        PresentedFrames frames(std::make_unique<FakeSource>(asked));
        frames.InputNs(5000);
        QCOMPARE(asked.maxAgeNs, kMaxStampAgeMs * kMs);
    }
};

QTEST_MAIN(TestPresentedFrames)
#include "tst_presentedframes.moc"
