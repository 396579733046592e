// SPDX-License-Identifier: MIT
#include "ui/help/HowTo.h"

#include <QIcon>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

#include "ui/main/ImageStore.h"
#include "ui/shell/Controls.h"
#include "ui/shell/TextFitting.h"

//: The How to Play text. It must fit its box: keep it about as long as the English.
const char* const kRulesText =
    QT_TRANSLATE_NOOP("HowTo",
                      "Zaprion is a simple reaction timer. To start a new game, "
                      "just hit the target button. After a short random period "
                      "the light will turn green. The aim of the game is to hit "
                      "the target button as quickly as possible. If you get a "
                      "top ten time it will be recorded with your name on the scores screen. "
                      "You will score a foul if you hit the target before the timer starts "
                      "and your time will be discarded.");

namespace {

constexpr int kClientWidth = 4680;
constexpr int kClientHeight = 3300;

// A longer translation of the rules takes a smaller size of the font rather than a scroll bar,
// which the box does not have.
void FitRules(QPlainTextEdit& box) {
    constexpr qreal kSmallestPointSize = 6;
    QFont font = box.font();
    const QRect room = box.contentsRect();
    for (;;) {
        QTextDocument copy;
        copy.setDefaultFont(font);
        copy.setDocumentMargin(box.document()->documentMargin());
        copy.setPlainText(box.toPlainText());
        copy.setTextWidth(room.width());
        if (copy.size().height() <= room.height() || font.pointSizeF() - 0.5 < kSmallestPointSize) {
            break;
        }
        font.setPointSizeF(font.pointSizeF() - 0.5);
    }
    if (font != box.font()) {
        box.setFont(font);
    }
}

}  // namespace

// A window of its own rather than a dialog, so that it gets a taskbar button: on X11 a
// Qt::Window is not marked transient for the main window, and exec() still makes it modal.
HowTo::HowTo(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("HowTo"));
    setWindowTitle(tr("How to Play"));
    setWindowIcon(BubbleIcon("bubble-q"));
    setFixedSize(Px(kClientWidth), Px(kClientHeight));

    // Built in tab order: the text box first, so it has the focus when the dialog shows.
    play_ = new QPlainTextEdit(tr(kRulesText), this);
    play_->setObjectName(QStringLiteral("play"));
    PlaceTwips(*play_, 120, 240, 4455, 2295);
    play_->setReadOnly(true);
    // Locked, not disabled: the caret can be placed and text selected and copied. Qt draws a
    // blinking caret in any text that takes keyboard selection, so that comes with the
    // player's first click into the text.
    play_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    play_->viewport()->installEventFilter(this);
    play_->setFocusPolicy(Qt::StrongFocus);
    play_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    play_->setWordWrapMode(QTextOption::WordWrap);
    play_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    play_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    play_->setTabChangesFocus(true);
    //: What a screen reader calls the text box with the How to Play text.
    play_->setAccessibleName(tr("Rules"));

    //: Closes the dialog. Written "O.K" on purpose; use the usual word for OK.
    exitBtn_ = MakeCommandButton(this, "ExitBtn", tr("O.K"), 1680, 2760, 1095, 375);
    connect(exitBtn_, &QPushButton::clicked, this, &QDialog::accept);

    FitCaptionsInRoom(*this, width());
    FitRules(*play_);

    setTabOrder(play_, exitBtn_);
    play_->setFocus();
}

bool HowTo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == play_->viewport() && event->type() == QEvent::MouseButtonPress) {
        play_->setTextInteractionFlags(play_->textInteractionFlags() |
                                       Qt::TextSelectableByKeyboard);
    }
    return QDialog::eventFilter(watched, event);
}

void HowTo::keyPressEvent(QKeyEvent* event) {
    // There is no cancel button: Escape must not close the dialog.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
