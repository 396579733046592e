#include "app/ZaprWin.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

#include "besttimes/HiEntry.h"
#include "besttimes/HiTable.h"
#include "info/HowTo.h"
#include "info/ZaprAboutW.h"
#include "ui/CommandButtons.h"
#include "ui/Toolkit.h"
#include "ui/Twips.h"

namespace {

// Where the client area's top-left corner sits on the screen, and its size.
constexpr int kClientLeft = 5400;
constexpr int kClientTop = 4665;
constexpr int kClientWidth = 4935;
constexpr int kClientHeight = 3600;

// What a screen reader says of the target beside its name "Target".
const char* TargetWords(int picture) {
    switch (picture) {
        case PicStart:
            return "Start New Game";
        case PicReady:
            return "Get Ready";
        case PicFoul:
            return "Foul!! Game Over";
        default:
            return "Target";
    }
}

}  // namespace

ZaprWin::ZaprWin(ZaprMod& table, TimesFile& file, RandomSource& random, GameTimer::Clock clock)
    : table_(table),
      file_(file),
      gameTimer_(nullptr, std::move(clock)),
      game_(table, *this, gameTimer_, random) {
    setObjectName(QStringLiteral("ZaprWin"));
    setWindowTitle(QStringLiteral("ZaprWin"));
    setWindowIcon(QIcon(QStringLiteral(":/art/zaprion.svg")));
    BuildControls();
    BuildMenu();
    connect(&gameTimer_, &GameTimer::Timer, this, [this] { game_.GameTimerTimer(); });

    // Load. The picture numbers are the constants of Game.
    setWindowTitle(QStringLiteral("Zaprion"));
    exitBtn_->setText(QStringLiteral("Exit"));
    openHowTo_->setText(QStringLiteral("How to Play"));
    zaprAbout_->setText(QStringLiteral("About Zaprion"));
    hitBtn_->setText(QString());
    QFont font = timerDisp_->font();
    font.setPointSize(24);
    timerDisp_->setFont(font);
    timerDisp_->setAlignment(Qt::AlignCenter);
    timerDisp_->setText(QString::fromLatin1(kIdleText));
    ShowLight(PicLightRed);
    ShowTarget(PicStart);
    file_.LoadTimes();

    // The client area opens at its fixed place on the screen, below the menu bar.
    const int menuHeight = menuBar()->sizeHint().height();
    setGeometry(Px(kClientLeft), Px(kClientTop) - menuHeight, Px(kClientWidth),
                Px(kClientHeight) + menuHeight);
    hitBtn_->setFocus();
}

ZaprWin::~ZaprWin() = default;

void ZaprWin::BuildControls() {
    // No layout: the controls keep their places whatever size the window is given.
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("ZaprClient"));
    setCentralWidget(client_);

    zaprAbout_ = MakeCommandButton(client_, "ZaprAbout", 120, 360, 1215, 375);
    openHowTo_ = MakeCommandButton(client_, "OpenHowTo", 120, 1440, 1215, 375);
    exitBtn_ = MakeCommandButton(client_, "ExitBtn", 120, 2640, 1215, 375);

    lightFrame_ = new QFrame(client_);
    lightFrame_->setObjectName(QStringLiteral("LightFrame"));
    lightFrame_->setFrameShape(QFrame::Box);
    lightFrame_->setFrameShadow(QFrame::Sunken);
    PlaceTwips(*lightFrame_, 1800, 1560, 735, 855);
    zaprLight_ = new QLabel(lightFrame_);
    zaprLight_->setObjectName(QStringLiteral("ZaprLight"));
    zaprLight_->setAlignment(Qt::AlignLeft | Qt::AlignTop);  // unstretched, as an image box
    PlaceTwips(*zaprLight_, 120, 240, 495, 495);

    timerDisp_ = new QLineEdit(QStringLiteral("TimerDisp"), client_);
    timerDisp_->setObjectName(QStringLiteral("TimerDisp"));
    PlaceTwips(*timerDisp_, 1920, 120, 2775, 735);

    hitBtn_ = MakeCommandButton(client_, "HitBtn", 2760, 1080, 2055, 1935);
    hitBtn_->setIconSize(imageStore_.Size(PicTarget));
    // The target and the light show only pictures, so they are named for screen readers.
    hitBtn_->setAccessibleName(QStringLiteral("Target"));
    timerDisp_->setAccessibleName(QStringLiteral("Time"));
    lightFrame_->setAccessibleName(QStringLiteral("Light"));

    setTabOrder(hitBtn_, timerDisp_);
    setTabOrder(timerDisp_, exitBtn_);
    setTabOrder(exitBtn_, openHowTo_);
    setTabOrder(openHowTo_, zaprAbout_);

    connect(hitBtn_, &QPushButton::clicked, this, &ZaprWin::HitBtnClick);
    connect(zaprAbout_, &QPushButton::clicked, this, &ZaprWin::ZaprAboutClick);
    connect(openHowTo_, &QPushButton::clicked, this, &ZaprWin::OpenHowToClick);
    connect(exitBtn_, &QPushButton::clicked, this, &ZaprWin::ExitBtnClick);
}

void ZaprWin::BuildMenu() {
    auto addItem = [this](QMenu* menu, const char* name, const char* caption, auto handler) {
        QAction* action = menu->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    QMenu* zapr = menuBar()->addMenu(QStringLiteral("Zaprion"));
    zapr->setObjectName(QStringLiteral("Zapr"));
    addItem(zapr, "Zapr_Show", "Show Times", &ZaprWin::ZaprShowClick);
    addItem(zapr, "Zapr_Clear", "Clear Times", &ZaprWin::ZaprClearClick);
    zapr->addSeparator()->setObjectName(QStringLiteral("Zapr_Null"));
    addItem(zapr, "Zapr_Quit", "Exit", &ZaprWin::ExitBtnClick);

    QMenu* help = menuBar()->addMenu(QStringLiteral("Help"));
    help->setObjectName(QStringLiteral("Help"));
    addItem(help, "Help_Play", "How to play", &ZaprWin::OpenHowToClick);
    addItem(help, "Help_About", "About Zaprion", &ZaprWin::ZaprAboutClick);
}

void ZaprWin::HitBtnClick() {
    gameTimer_.CatchUp();
    game_.HitBtnClick();
}

void ZaprWin::ZaprAboutClick() {
    ShowCentredModal<ZaprAboutW>(*this);
}

void ZaprWin::OpenHowToClick() {
    ShowCentredModal<HowTo>(*this);
}

void ZaprWin::ZaprShowClick() {
    ShowCentredModal<HiTable>(*this, table_, file_);
}

void ZaprWin::ZaprClearClick() {
    table_.ResetTimes();
    file_.SaveTimes();
}

void ZaprWin::ExitBtnClick() {
    close();
}

void ZaprWin::closeEvent(QCloseEvent* event) {
    // A foul pause still waiting must not go on to draw on a window that is going away.
    gameTimer_.SetEnabled(false);
    pause_.Interrupt();
    event->accept();
}

void ZaprWin::ShowTarget(int picture) {
    hitBtn_->setIcon(imageStore_.Picture(picture));
    // The words painted on the picture, for screen readers.
    hitBtn_->setAccessibleDescription(QString::fromLatin1(TargetWords(picture)));
}

void ZaprWin::ShowLight(int picture) {
    zaprLight_->setPixmap(imageStore_.Pixmap(picture, devicePixelRatioF()));
    zaprLight_->setAccessibleName(picture == PicLightGreen ? QStringLiteral("Green light")
                                                           : QStringLiteral("Red light"));
}

void ZaprWin::ShowTime(const std::string& text) {
    timerDisp_->setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
}

void ZaprWin::TimeQualified() {
    ShowCentredModal<HiEntry>(*this, table_, file_);
    ShowCentredModal<HiTable>(*this, table_, file_);
}

bool ZaprWin::Pause(double seconds) {
    return ::Pause(seconds, pause_);
}
