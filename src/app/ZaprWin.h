// The main window: layout, menu and the handlers of its buttons; the rules are in Game.
#pragma once

#include <QMainWindow>

#include "app/Game.h"
#include "besttimes/TimesFile.h"
#include "shared/SharedRoutines.h"
#include "ui/GameTimer.h"
#include "ui/ImageStore.h"

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class ZaprWin : public QMainWindow, private GameView {
    Q_OBJECT

public:
    // Constructing the window is its Load: captions, pictures, idle look, best times.
    ZaprWin(ZaprMod& table, TimesFile& file, RandomSource& random, GameTimer::Clock clock = {});
    ~ZaprWin() override;

    Game& game() { return game_; }
    GameTimer& gameTimer() { return gameTimer_; }

    void HitBtnClick();
    void ZaprAboutClick();
    void OpenHowToClick();
    void ZaprShowClick();
    void ZaprClearClick();
    void ExitBtnClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowTarget(int picture) override;
    void ShowLight(int picture) override;
    void ShowTime(const std::string& text) override;
    void TimeQualified() override;
    bool Pause(double seconds) override;

    void BuildControls();
    void BuildMenu();

    ZaprMod& table_;
    TimesFile& file_;
    ImageStore imageStore_;
    GameTimer gameTimer_;
    Game game_;
    PauseToken pause_;

    QWidget* client_ = nullptr;
    QPushButton* zaprAbout_ = nullptr;
    QPushButton* openHowTo_ = nullptr;
    QPushButton* exitBtn_ = nullptr;
    QFrame* lightFrame_ = nullptr;
    QLabel* zaprLight_ = nullptr;
    QLineEdit* timerDisp_ = nullptr;
    QPushButton* hitBtn_ = nullptr;
};
