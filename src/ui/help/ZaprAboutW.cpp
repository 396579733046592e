// SPDX-License-Identifier: MIT
#include "ui/help/ZaprAboutW.h"

#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <initializer_list>

#include "Version.h"
#include "core/sysinfo/SysInfo.h"
#include "platform/Platform.h"
#include "ui/main/ImageStore.h"
#include "ui/shell/Controls.h"
#include "ui/shell/Messages.h"
#include "ui/shell/TextFitting.h"
#include "ui/shell/WindowPlacement.h"

namespace {

constexpr int kClientWidth = 5055;
constexpr int kClientHeight = 2565;

const QColor kLinkBlue(0, 0, 255);
const QColor kLinkRed(255, 0, 0);

constexpr QPoint kHandHotSpot(12, 1);  // the tip of the finger in the 32 x 32 picture

std::string HomePageAddress() {
    return std::string("http://") + kHomePageHost + "/index.html?zapr";
}

// Bordered, centred, in the system's window background and window text colours (the
// palette's Base and Text: those of text boxes, which are the system's window colours).
void MakeInfoLabel(QLabel& label, bool wrap) {
    label.setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label.setLineWidth(1);
    label.setAlignment(Qt::AlignCenter);
    label.setWordWrap(wrap);
    label.setAutoFillBackground(true);
    label.setBackgroundRole(QPalette::Base);
    label.setForegroundRole(QPalette::Text);
}

// The hand drawn at the screen's pixel density, its hot spot on the fingertip. QCursor's hot
// spot is in the picture's device-independent pixels, except that the X11 backend hands it to
// the server unscaled, so there it must name the pixel of the drawn picture.
QCursor HandCursor(qreal devicePixelRatio) {
    const QPixmap hand = ArtPixmap(QStringLiteral("hand"), QSize(32, 32), devicePixelRatio);
    const qreal scale =
        QGuiApplication::platformName() == QLatin1String("xcb") ? devicePixelRatio : 1.0;
    return QCursor(hand, static_cast<int>(kHandHotSpot.x() * scale),
                   static_cast<int>(kHandHotSpot.y() * scale));
}

}  // namespace

QString VersionText(int major, int minor, int revision) {
    //: The About dialog's version line: major, minor and revision numbers.
    return ZaprAboutW::tr("Version %1.%2.%3").arg(major).arg(minor).arg(revision);
}

ZaprAboutW::ZaprAboutW(QWidget* parent)
    : ZaprAboutW(
          [this] {
              ShowSystemInfo([this](const std::string& text) {
                  ShowMessage(this, text == kSysInfoUnavailable
                                        ? tr("System Information Is Unavailable At This Time")
                                        : QString::fromStdU16String(platform::FromCodePage(text)));
              });
          },
          platform::ShellOpen, parent) {}

// A dialog, so transient for the main window: no taskbar button of its own.
ZaprAboutW::ZaprAboutW(SystemInfoAction showSystemInfo, DocumentOpener openDocument,
                       QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      showSystemInfo_(std::move(showSystemInfo)),
      openDocument_(std::move(openDocument)) {
    setObjectName(QStringLiteral("ZaprAboutW"));
    setWindowTitle(tr("About Zaprion"));
    setWindowIcon(BubbleIcon("bubble-q"));
    // The border can be dragged, but the controls keep their places.
    resize(Px(kClientWidth), Px(kClientHeight));
    setMouseTracking(true);
    KeepInPlace(*this);

    zaprTitle_ =
        //: The maker's name and the program's: both names, usually left as they are.
        MakeLabel(this, "ZaprTitle", tr("Kestrova Zaprion"), 2160, 240, 2775, 255);
    MakeInfoLabel(*zaprTitle_, true);
    zaprBuild_ =
        MakeLabel(this, "ZaprBuild", VersionText(kVersionMajor, kVersionMinor, kVersionRevision),
                  2160, 600, 2775, 255);
    MakeInfoLabel(*zaprBuild_, true);
    copyright_ = MakeLabel(this, "ZaprKSW", tr("Copyright \u00A9 Kestrova"), 2160, 1080, 2775, 255);
    MakeInfoLabel(*copyright_, false);

    siteLink_ =
        //: A link that opens the program's home page.
        MakeLabel(this, "SiteLink", tr("Kestrova Zaprion Home"), 2160, 1560, 1815, 255);
    siteLink_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    siteLink_->setMouseTracking(true);
    siteLink_->installEventFilter(this);
    siteLink_->setAccessibleDescription(tr("Opens the home page in the web browser"));

    infoLogo_ = MakeLabel(this, "InfoLogo", QString(), 120, 480, 1680, 1665);
    infoLogo_->setAccessibleName(tr("Zaprion logo"));
    infoLogo_->setAlignment(Qt::AlignLeft | Qt::AlignTop);  // unstretched
    ShowPicture(*infoLogo_, ArtIcon({QStringLiteral("logo")}), QSize(112, 111));

    // Built in tab order: "O.K" first, so it has the focus when the dialog shows.
    closeAbout_ =
        //: Closes the dialog. Written "O.K" on purpose; use the usual word for OK.
        MakeCommandButton(this, "Close_About", tr("O.K"), 3600, 2040, 1215, 375);
    cmdSysInfo_ =
        MakeCommandButton(this, "cmdSysInfo", tr("&System Info..."), 2160, 2040, 1215, 375);
    for (QWidget* control : std::initializer_list<QWidget*>{
             zaprTitle_, zaprBuild_, copyright_, siteLink_, infoLogo_, closeAbout_, cmdSysInfo_}) {
        // A move over a control is that control's own; it never counts as one over the bare
        // dialog surface.
        control->setAttribute(Qt::WA_NoMousePropagation);
    }
    setTabOrder(closeAbout_, cmdSysInfo_);
    closeAbout_->setFocus();
    connect(closeAbout_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo_, &QPushButton::clicked, this, &ZaprAboutW::OpenSystemInfo);

    // The places are fixed in twips, made for a small dialog font: where the font is wider,
    // the link takes a smaller size of it, so that it shows its caption whole.
    FitCaptionsInRoom(*this, width());
    SetLinkColour(kLinkBlue);
    QFont linkFont = siteLink_->font();
    linkFont.setUnderline(true);
    siteLink_->setFont(linkFont);
    siteLink_->setCursor(HandCursor(devicePixelRatioF()));
}

void ZaprAboutW::SetLinkColour(const QColor& colour) {
    QPalette palette = siteLink_->palette();
    palette.setColor(QPalette::WindowText, colour);
    siteLink_->setPalette(palette);
}

void ZaprAboutW::HighlightLink() {
    SetLinkColour(kLinkRed);
}

void ZaprAboutW::UnhighlightLink() {
    SetLinkColour(kLinkBlue);
}

void ZaprAboutW::OpenHomePage() {
    const std::string address = HomePageAddress();
    if (!openDocument_(address)) {
        //: %1 is the home page's web address.
        ShowMessage(this, tr("The home page could not be opened in a web browser.\n\n"
                             "Its address is %1")
                              .arg(QString::fromStdString(address)));
    }
}

void ZaprAboutW::OpenSystemInfo() {
    showSystemInfo_();
}

bool ZaprAboutW::eventFilter(QObject* watched, QEvent* event) {
    if (watched != siteLink_) {
        return QDialog::eventFilter(watched, event);
    }

    switch (event->type()) {
        case QEvent::MouseMove:
            HighlightLink();
            return true;
        case QEvent::Leave:
            // The pointer may jump from the link onto another control or out of the dialog
            // without ever crossing the bare surface.
            UnhighlightLink();
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:  // the second click of a double click is a click too
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                linkPressed_ = true;
            }
            return true;
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && linkPressed_) {
                linkPressed_ = false;
                if (siteLink_->rect().contains(mouse->position().toPoint())) {
                    OpenHomePage();
                }
            }
            return true;
        }
        default:
            return QDialog::eventFilter(watched, event);
    }
}

bool ZaprAboutW::event(QEvent* event) {
    if (event->type() == QEvent::ScreenChangeInternal) {
        siteLink_->setCursor(HandCursor(devicePixelRatioF()));
    }
    return QDialog::event(event);
}

void ZaprAboutW::mouseMoveEvent(QMouseEvent* event) {
    UnhighlightLink();
    event->accept();
}

void ZaprAboutW::keyPressEvent(QKeyEvent* event) {
    // There is no cancel button: Escape must not close the dialog.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
