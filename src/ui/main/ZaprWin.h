// SPDX-License-Identifier: MIT
// The main window: its controls and menu, and carrying out what the game rules decide.
#pragma once

#include <QMainWindow>
#include <QTimer>

#include <optional>

#include "core/besttimes/BestTimes.h"
#include "core/game/GameRules.h"
#include "core/game/Press.h"
#include "core/game/Reaction.h"
#include "core/history/HistoryRecorder.h"
#include "ui/main/GameTimer.h"
#include "ui/main/HeldKeys.h"
#include "ui/main/ImageStore.h"
#include "ui/main/PresentedFrames.h"

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class ZaprWin : public QMainWindow {
    Q_OBJECT

public:
    // Constructing the window is its Load: captions, pictures, idle look, best times.
    // Every finished game goes to `history` when there is one.
    ZaprWin(BestTimes& times, RandomSource& random, GameTimer::Clock clock = {},
            HistoryRecorder* history = nullptr);
    ~ZaprWin() override;

    const GameRules& Rules() const { return rules_; }
    // A game is being played: from the start to the end of the foul pause or the stop.
    bool GameUnderWay() const;
    GameTimer& Timer() { return gameTimer_; }
    // How the press that ended the last game was made and timed.
    PressInput LastPressInput() const { return lastPress_.input; }
    PressTiming LastPressTiming() const { return lastPress_.timing; }
    // When the frame showing green reached the window system; while none has (a hidden
    // window), when green was set.
    std::int64_t GreenOnsetNs() const { return flushNs_ != 0 ? flushNs_ : greenSetNs_; }
    // The onset the last press in a count was judged from, and where it came from.
    Onset LastOnset() const { return lastOnset_; }

    void PressTarget();
    void ShowAbout();
    void ShowHowToPlay();
    void ShowBestTimes();
    void ShowStatistics();
    void ClearBestTimes();
    void Exit();

signals:
    // No game is under way any more, or a step of the game left none under way.
    void Idle();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildMenu();
    void CarryOut(const Commands& commands);
    void ShowTarget(TargetLook look);
    void ShowLight(LightLook look);
    void ShowResult(Ticks time);
    bool HeldKeyRepeats(QEvent* event);
    bool TakePress(QEvent* event);
    void JudgePress(PressInput input, PressMoment press);
    void Record(const GameRecord& game);

    struct LastPress {
        PressInput input = PressInput::Mouse;
        PressTiming timing = PressTiming::Arrival;
    };

    BestTimes& times_;
    HistoryRecorder* const history_;
    ImageStore imageStore_;
    // The window runs on the system's monotonic clock, which the window system's reports are
    // brought onto; a test's own clock is not.
    const bool systemClock_;
    // Input event stamps are on the system's monotonic clock; a test's own clock is not.
    const bool stampsOnClock_;
    GameTimer::Clock clock_;
    GameTimer gameTimer_;
    GameRules rules_;
    QTimer foulPause_;
    // When the green light was set, and when the frame showing it had been handed to the
    // window system (0 until then).
    std::int64_t greenSetNs_ = 0;
    std::int64_t flushNs_ = 0;
    bool greenPainted_ = false;
    // Whether the pictures have been drawn ahead of the game, after the first frame.
    bool drawnAhead_ = false;
    PresentedFrames presented_;
    LastPress lastPress_;
    HeldKeys heldKeys_;
    // A stop whose time takes a place: recorded once the best times have said which.
    std::optional<GameRecord> placedGame_;
    Onset lastOnset_{0, OnsetSource::Flushed};

    QPushButton* zaprAbout_ = nullptr;
    QPushButton* openHowTo_ = nullptr;
    QPushButton* exitBtn_ = nullptr;
    QFrame* lightFrame_ = nullptr;
    QLabel* zaprLight_ = nullptr;
    QLineEdit* timeDisplay_ = nullptr;
    QPushButton* hitBtn_ = nullptr;
};
