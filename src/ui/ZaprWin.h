// The main window: its controls and menu, and carrying out what the game rules decide.
#pragma once

#include <QMainWindow>
#include <QTimer>

#include "core/besttimes/TimesFile.h"
#include "core/game/GameRules.h"
#include "ui/GameTimer.h"
#include "ui/ImageStore.h"

// Ties the rules of the game to what is on the screen: the window owns the rules, the timer and
// the pictures, and CarryOut turns a set of Commands into changes of its controls. The table and
// the file belong to the caller.
class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class ZaprWin : public QMainWindow {
    Q_OBJECT

public:
    // Constructing the window is its Load: captions, pictures, idle look, best times.
    ZaprWin(BestTimesTable& table, TimesFile& file, RandomSource& random,
            GameTimer::Clock clock = {});
    ~ZaprWin() override;

    const GameRules& rules() const { return rules_; }
    GameTimer& gameTimer() { return gameTimer_; }

    void PressTarget();
    void ShowAbout();
    void ShowHowToPlay();
    void ShowBestTimes();
    void ClearBestTimes();
    void Exit();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void BuildMenu();
    void CarryOut(const Commands& commands);
    void ShowTarget(TargetLook look);
    void ShowLight(LightLook look);
    void ShowResult(Ticks time);

    // Held by reference, so both must outlive the window.
    BestTimesTable& table_;
    TimesFile& file_;
    ImageStore imageStore_;
    GameTimer gameTimer_;
    // Members are built in the order declared here and destroyed in reverse, so the timer exists
    // before the rules and outlasts them.
    GameRules rules_;
    QTimer foulPause_;

    QPushButton* zaprAbout_ = nullptr;
    QPushButton* openHowTo_ = nullptr;
    QPushButton* exitBtn_ = nullptr;
    QFrame* lightFrame_ = nullptr;
    QLabel* zaprLight_ = nullptr;
    QLineEdit* timerDisp_ = nullptr;
    QPushButton* hitBtn_ = nullptr;
};
