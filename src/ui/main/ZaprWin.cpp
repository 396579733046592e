// SPDX-License-Identifier: MIT
#include "ui/main/ZaprWin.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>

#include "platform/MonotonicClock.h"
#include "ui/besttimes/HiEntry.h"
#include "ui/besttimes/HiTable.h"
#include "ui/help/HowTo.h"
#include "ui/help/ZaprAboutW.h"
#include "ui/main/ImageStore.h"
#include "ui/main/MenuKeys.h"
#include "ui/main/TimeDisplay.h"
#include "ui/shell/AppSetup.h"
#include "ui/shell/Controls.h"
#include "ui/shell/TextFitting.h"
#include "ui/shell/WindowPlacement.h"
#include "ui/statistics/StatsWin.h"

namespace {

// What a screen reader says of the target beside its name "Target".
QString TargetWords(TargetLook look) {
    switch (look) {
        case TargetLook::StartNewGame:
            //: Words on the target before a game; clicking it starts one.
            return ZaprWin::tr("Start New Game");
        case TargetLook::GetReady:
            //: Words on the target while the player waits for the green light.
            return ZaprWin::tr("Get Ready");
        case TargetLook::Foul:
            //: Words on the target after a click before the light turned green.
            return ZaprWin::tr("Foul!! Game Over");
        case TargetLook::Target:
            break;
    }
    //: The big round button the player clicks, like a shooting target.
    return ZaprWin::tr("Target");
}

Picture TargetPicture(TargetLook look) {
    switch (look) {
        case TargetLook::StartNewGame:
            return Picture::Start;
        case TargetLook::GetReady:
            return Picture::Ready;
        case TargetLook::Foul:
            return Picture::Foul;
        case TargetLook::Target:
            break;
    }
    return Picture::Target;
}

template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

}  // namespace

ZaprWin::ZaprWin(BestTimes& times, RandomSource& random, GameTimer::Clock clock,
                 HistoryRecorder* history)
    : times_(times),
      history_(history),
      imageStore_(devicePixelRatioF()),
      systemClock_(!clock),
#ifdef Q_OS_WIN
      // Windows stamps input with the tick count, not the performance counter.
      stampsOnClock_(false),
#else
      stampsOnClock_(!clock),
#endif
      clock_(clock ? std::move(clock) : GameTimer::Clock(platform::MonotonicNanoseconds)),
      gameTimer_(nullptr, clock_),
      rules_(times.Table(), random) {
    setObjectName(QStringLiteral("ZaprWin"));
    setWindowTitle(QString::fromLatin1(kProgramTitle));
    BuildControls();
    BuildMenu();
    connect(&gameTimer_, &GameTimer::Fired, this, [this] { CarryOut(rules_.TimerFired()); });
    foulPause_.setSingleShot(true);
    foulPause_.setTimerType(Qt::PreciseTimer);
    connect(&foulPause_, &QTimer::timeout, this, [this] { CarryOut(rules_.FoulPauseOver()); });

    // Load.
    ShowLight(LightLook::Red);
    ShowTarget(TargetLook::StartNewGame);
    times_.Load();

    // The client area opens at its fixed place on the screen, below the menu bar, unless that
    // would put part of the window off the screen.
    const int menuHeight = menuBar()->sizeHint().height();
    PlaceOnScreen(*this, QRect(Px(kClientArea.left), Px(kClientArea.top) - menuHeight,
                               Px(kClientArea.width), Px(kClientArea.height) + menuHeight));
    hitBtn_->setFocus();
}

ZaprWin::~ZaprWin() = default;

void ZaprWin::BuildControls() {
    // No layout: the controls keep their places whatever size the window is given.
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ZaprClient"));
    setCentralWidget(client);

    zaprAbout_ = MakeCommandButton(client, "ZaprAbout", tr("About Zaprion"), 120, 360, 1215, 375);
    openHowTo_ = MakeCommandButton(client, "OpenHowTo", tr("How to Play"), 120, 1440, 1215, 375);
    exitBtn_ = MakeCommandButton(client, "ExitBtn", tr("Exit"), 120, 2640, 1215, 375);

    lightFrame_ = new QFrame(client);
    lightFrame_->setObjectName(QStringLiteral("LightFrame"));
    lightFrame_->setFrameShape(QFrame::Box);
    lightFrame_->setFrameShadow(QFrame::Sunken);
    PlaceTwips(*lightFrame_, kLightFrameBox);
    zaprLight_ = MakeLabel(lightFrame_, "ZaprLight", QString(), kLightBox);
    zaprLight_->setAlignment(Qt::AlignLeft | Qt::AlignTop);  // unstretched, as an image box

    timeDisplay_ = new QLineEdit(DisplayText(kIdleText), client);
    timeDisplay_->setObjectName(QStringLiteral("TimerDisp"));
    QFont font = timeDisplay_->font();
    font.setPointSize(24);
    timeDisplay_->setFont(font);
    timeDisplay_->setAlignment(Qt::AlignCenter);
    PlaceTwips(*timeDisplay_, kTimeDisplayBox);
    DrawFrameOnce(*timeDisplay_);
    FitTimeDisplay(*timeDisplay_);

    hitBtn_ = MakeCommandButton(client, "HitBtn", QString(), kTargetBox);
    hitBtn_->setIconSize(imageStore_.Size(Picture::Target));
    // The target and the light show only pictures, so they are named for screen readers.
    hitBtn_->setAccessibleName(TargetWords(TargetLook::Target));
    //: What a screen reader calls the display that counts the reaction time.
    timeDisplay_->setAccessibleName(tr("Time", "time display"));
    //: The red/green light, as a screen reader names it.
    lightFrame_->setAccessibleName(tr("Light"));

    setTabOrder(hitBtn_, timeDisplay_);
    setTabOrder(timeDisplay_, exitBtn_);
    setTabOrder(exitBtn_, openHowTo_);
    setTabOrder(openHowTo_, zaprAbout_);

    // The stopping press is taken as it comes, before the button sees it; starting a game
    // stays on the click.
    hitBtn_->installEventFilter(this);
    zaprLight_->installEventFilter(this);
    connect(hitBtn_, &QPushButton::clicked, this, &ZaprWin::PressTarget);
    connect(zaprAbout_, &QPushButton::clicked, this, &ZaprWin::ShowAbout);
    connect(openHowTo_, &QPushButton::clicked, this, &ZaprWin::ShowHowToPlay);
    connect(exitBtn_, &QPushButton::clicked, this, &ZaprWin::Exit);
    FitCaptionsInRoom(*client, Px(kClientArea.width));
}

void ZaprWin::BuildMenu() {
    auto addItem = [this](QMenu* menu, const char* name, const QString& caption, auto handler) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    QMenu* zapr = menuBar()->addMenu(QString::fromLatin1(kProgramTitle));
    zapr->setObjectName(QStringLiteral("Zapr"));
    //: Menu item: opens the Hall of Fame with the ten best times.
    addItem(zapr, "Zapr_Show", tr("Show Times"), &ZaprWin::ShowBestTimes);
    addItem(zapr, "Zapr_Stats", tr("Statistics..."), &ZaprWin::ShowStatistics)
        ->setEnabled(history_ != nullptr);
    //: Menu item: deletes the ten best times after asking.
    addItem(zapr, "Zapr_Clear", tr("Clear Times"), &ZaprWin::ClearBestTimes);
    zapr->addSeparator()->setObjectName(QStringLiteral("Zapr_Null"));
    addItem(zapr, "Zapr_Quit", tr("Exit"), &ZaprWin::Exit);

    QMenu* help = menuBar()->addMenu(tr("Help"));
    help->setObjectName(QStringLiteral("Help"));
    addItem(help, "Help_Play", tr("How to play"), &ZaprWin::ShowHowToPlay);
    addItem(help, "Help_About", tr("About Zaprion"), &ZaprWin::ShowAbout);
    FocusMenuBarOnF10(*menuBar());
}

// A click with no press of its own before it (a screen reader's press action, a call).
void ZaprWin::PressTarget() {
    JudgePress(PressInput::Mouse, MomentOfPress(0, clock_()));
}

// A held key is one press: its repeats reach neither the game nor the button, whatever the
// game's state, so they can never start, foul or stop one.
bool ZaprWin::HeldKeyRepeats(QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() != Qt::Key_Space && key->key() != Qt::Key_Return &&
                key->key() != Qt::Key_Enter) {
                return false;
            }
            return event->type() == QEvent::KeyPress ? !heldKeys_.Pressed(*key)
                                                     : !heldKeys_.Released(*key);
        }
        case QEvent::FocusOut:
            heldKeys_.Forget();
            return false;
        default:
            return false;
    }
}

bool ZaprWin::TakePress(QEvent* event) {
    const GameState state = rules_.State();
    if (state != GameState::Waiting && state != GameState::Counting) {
        return false;
    }
    PressInput input = PressInput::Mouse;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) {
                return false;
            }
            break;
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Space) {
                input = PressInput::Space;
            } else if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                       (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                input = PressInput::Enter;
            } else {
                return false;
            }
            break;
        }
        default:
            return false;
    }
    const std::int64_t arrivalNs = clock_();
    const auto eventMs = static_cast<std::uint32_t>(static_cast<QInputEvent*>(event)->timestamp());
    PressMoment press = MomentOfPress(stampsOnClock_ ? eventMs : 0U, arrivalNs);
    // The compositor's fine stamp of the same event, where it gives one, on whatever clock.
    if (const std::optional<std::int64_t> fineNs =
            systemClock_ ? presented_.InputNs(eventMs) : std::nullopt) {
        press = {std::min(*fineNs, arrivalNs), PressTiming::EventStamp};
    }
    JudgePress(input, press);
    // Taken whole: the button never goes down, so its release does nothing more.
    return true;
}

void ZaprWin::JudgePress(PressInput input, PressMoment press) {
    // Every tick that has already elapsed is shown, and a wait that has run out turns green,
    // before the press is judged.
    gameTimer_.CatchUp();
    const GameState state = rules_.State();
    if (state != GameState::Counting) {
        if (state == GameState::Waiting) {
            Record(GameRecord::Foul(input, press.timing));
        }
        CarryOut(rules_.Press());
        return;
    }
    lastPress_ = {input, press.timing};
    // A press before the window system has said when green was on the screen keeps the flush.
    const std::optional<ScreenReport> report = systemClock_ ? presented_.Report() : std::nullopt;
    lastOnset_ = OnsetOfGreen(report, greenSetNs_, flushNs_, clock_());
    const std::optional<Ticks> time = ReactionTicks(press.ns, lastOnset_.ns);
    // Queued for the history's own thread: the stop and the dialogs never wait for it. A time
    // that takes a place is recorded with the place the best-times file gives it.
    GameRecord game = time ? GameRecord::Stop(*time, input, press.timing, 0)
                           : GameRecord::Foul(input, press.timing);
    game.onset = lastOnset_.source;
    if (time) {
        game.reactionUs = ReactionMicroseconds(press.ns, lastOnset_.ns);
    }
    if (time && times_.PlaceOf(*time) > 0) {
        placedGame_ = game;
    } else {
        Record(game);
    }
    CarryOut(rules_.PressJudged(time));
}

void ZaprWin::Record(const GameRecord& game) {
    if (history_ != nullptr) {
        history_->Record(game);
    }
}

bool ZaprWin::eventFilter(QObject* watched, QEvent* event) {
    if (watched == hitBtn_) {
        return HeldKeyRepeats(event) || TakePress(event);
    }
    if (watched == zaprLight_ && event->type() == QEvent::Paint) {
        greenPainted_ = greenPainted_ || greenSetNs_ != 0;
        if (!drawnAhead_) {
            drawnAhead_ = true;
            // Once the first frame is out, not before it: the pictures a game turns to.
            QTimer::singleShot(0, this, [this] { imageStore_.DrawAhead(devicePixelRatioF()); });
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool ZaprWin::event(QEvent* event) {
    const bool update = event->type() == QEvent::UpdateRequest;
    // Until the window system has said when green reached the screen, every update of the
    // count is watched: a frame the compositor discarded is followed by the next one it shows.
    if (update && systemClock_ && greenSetNs_ != 0 && rules_.State() == GameState::Counting &&
        !presented_.Report()) {
        presented_.WatchNextUpdate(windowHandle(),
                                   QRect(zaprLight_->mapTo(this, QPoint()), zaprLight_->size()));
    }
    const bool handled = QMainWindow::event(event);
    // The window's paint and its backing-store flush run inside this event: once it returns
    // with the green light painted, the frame is with the window system.
    if (update && greenPainted_ && flushNs_ == 0) {
        flushNs_ = clock_();
        // The display's ticks run from the onset; once it has counted (a stall before the
        // first paint), it is left alone rather than made to step back.
        if (rules_.Count() == 0) {
            gameTimer_.SetInterval(GameRules::kTickMs);
        }
    }
    return handled;
}

void ZaprWin::ShowAbout() {
    ShowCentredModal<ZaprAboutW>(*this);
}

void ZaprWin::ShowHowToPlay() {
    ShowCentredModal<HowTo>(*this);
}

void ZaprWin::ShowBestTimes() {
    ShowCentredModal<HiTable>(*this, times_);
}

void ZaprWin::ShowStatistics() {
    if (history_ == nullptr) {
        return;
    }
    HistoryStore store(history_->Folder(), HistoryStore::Check::None);
    StatsWin::Services services;
    // The figures are read on the recorder's thread after the games it still holds: the window
    // shows at once and never waits for the file.
    services.read = StatsWin::ReadThrough(*history_);
    StatsWin window(store, this, std::move(services));
    CentreOver(window, *this);
    window.exec();
}

void ZaprWin::ClearBestTimes() {
    if (ConfirmClearTimes(this)) {
        times_.ResetTimes();
    }
}

void ZaprWin::Exit() {
    close();
}

void ZaprWin::closeEvent(QCloseEvent* event) {
    // Nothing of a game may fire at a window that is going away.
    gameTimer_.SetEnabled(false);
    foulPause_.stop();
    event->accept();
}

void ZaprWin::CarryOut(const Commands& commands) {
    for (const Command& command : commands) {
        std::visit(
            Overloaded{
                [this](const command::ShowTarget& c) { ShowTarget(c.look); },
                [this](const command::ShowLight& c) { ShowLight(c.look); },
                [this](const command::ShowText& c) { timeDisplay_->setText(DisplayText(c.text)); },
                [this](const command::StartTimer& c) {
                    gameTimer_.SetInterval(c.intervalMs);
                    gameTimer_.SetEnabled(true);
                },
                [this](const command::StopTimer&) { gameTimer_.SetEnabled(false); },
                [this](const command::StartFoulPause& c) { foulPause_.start(c.milliseconds); },
                [this](const command::ShowResult& c) { ShowResult(c.time); },
            },
            command);
    }
    if (!GameUnderWay()) {
        emit Idle();
    }
}

bool ZaprWin::GameUnderWay() const {
    const GameState state = rules_.State();
    return state == GameState::Waiting || state == GameState::Counting ||
           state == GameState::FoulPause;
}

void ZaprWin::ShowTarget(TargetLook look) {
    hitBtn_->setIcon(imageStore_.Icon(TargetPicture(look)));
    // The words painted on the picture, for screen readers.
    hitBtn_->setAccessibleDescription(TargetWords(look));
}

void ZaprWin::ShowLight(LightLook look) {
    const bool green = look == LightLook::Green;
    greenSetNs_ = green ? clock_() : 0;
    flushNs_ = 0;
    greenPainted_ = false;
    presented_.Forget();
    const Picture picture = green ? Picture::LightGreen : Picture::LightRed;
    ShowPicture(*zaprLight_, imageStore_.Icon(picture), imageStore_.Size(picture));
    zaprLight_->setAccessibleName(green ? tr("Green light") : tr("Red light"));
}

// The rules have returned; presses meanwhile find them in the result state and are ignored.
void ZaprWin::ShowResult(Ticks time) {
    GameRecord game =
        placedGame_.value_or(GameRecord::Stop(time, lastPress_.input, lastPress_.timing, 0));
    placedGame_.reset();
    // Told once the entry is saved, or at the end when the program is ended first: the
    // history is there as long as the best times are.
    BestTimes::Done record = [history = history_, game](const StoredEntry& stored) mutable {
        if (history != nullptr) {
            game.place = stored.place;
            history->Record(game);
        }
    };
    ShowCentredModal<HiEntry>(*this, times_, time, std::move(record));
    ShowCentredModal<HiTable>(*this, times_);
    CarryOut(rules_.ResultShown());
}
