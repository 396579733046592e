// SPDX-License-Identifier: MIT
#include "ui/Toolkit.h"

#include "ui/ImageStore.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QStyleOption>
#include <QWindow>
#include <cmath>
#include <optional>

#include "ui/MenuBarHighlight.h"

namespace {

constexpr qreal kSmallestPointSize = 6;
constexpr int kSmallestPixelSize = 8;
// QLineEdit keeps this many pixels between its frame and its text on either side.
constexpr int kLineEditMargin = 2;

bool Fits(const QFont& font, const QStringList& texts, int room, QPaintDevice* device) {
    const QFontMetrics metrics(font, device);
    for (const QString& text : texts) {
        if (metrics.size(Qt::TextSingleLine | Qt::TextShowMnemonic, text).width() > room) {
            return false;
        }
    }
    return true;
}

// Puts the frame's top-left at `frameTopLeft`. Some platforms (offscreen) place the client
// area where the frame was asked for; one correcting step puts that right.
void MoveFrameTo(QWidget& window, const QPoint& frameTopLeft) {
    window.move(frameTopLeft);
    const QPoint missed = frameTopLeft - window.frameGeometry().topLeft();
    if (!missed.isNull()) {
        window.move(frameTopLeft + missed);
    }
}

QRect FrameRect(const QWidget& window, const QPoint& clientTopLeft) {
    const QRect client = window.geometry();
    const QRect frame = window.frameGeometry();
    return QRect(clientTopLeft + (frame.topLeft() - client.topLeft()), frame.size());
}

// Places a top-level window again while it comes onto the screen, until it is first active,
// as the window manager's frame becomes known; and for a dialog that cannot be moved, puts it
// back after every later move the player or the window manager makes.
class Placement : public QObject {
public:
    explicit Placement(QWidget& window) : QObject(&window), window_(window) {
        window_.installEventFilter(this);
    }

    static Placement& Of(QWidget& window) {
        for (QObject* child : window.children()) {
            if (auto* placement = dynamic_cast<Placement*>(child)) {
                return *placement;
            }
        }
        return *new Placement(window);
    }

    void Centre(const QWidget& mainWindow) {
        mainWindow_ = &mainWindow;
        client_.reset();
    }
    void Design(const QRect& client) {
        client_ = client;
        mainWindow_ = nullptr;
    }
    void Pin() { pinned_ = true; }

    // Where the frame's top-left belongs, given the frame as it is now.
    QPoint Wanted() const {
        const QSize outer = window_.frameGeometry().size();
        QRect wanted;
        if (mainWindow_ != nullptr) {
            wanted = QRect(CentredPosition(mainWindow_->frameGeometry(), outer), outer);
        } else if (client_) {
            wanted = FrameRect(window_, client_->topLeft());
        } else {
            wanted = QRect(window_.frameGeometry().topLeft(), outer);
        }
        return KeptInside(wanted, AvailableAreaAt(wanted.center()));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_) {
            switch (event->type()) {
                case QEvent::Show:
                    if (mainWindow_ == nullptr && !client_) {
                        client_ = window_.geometry();
                    }
                    shown_ = true;
                    if (!exposedWatch_ && window_.windowHandle() != nullptr) {
                        window_.windowHandle()->installEventFilter(this);
                        exposedWatch_ = true;
                    }
                    break;
                case QEvent::WindowActivate:
                    // By now the window manager has framed the window.
                    if (!activated_) {
                        activated_ = true;
                        Settle();
                    }
                    break;
                case QEvent::Move:
                case QEvent::Resize:
                    if (!shown_ || restoring_) {
                        break;
                    }
                    // The move back sends a move event of its own.
                    restoring_ = true;
                    if (!activated_) {
                        Settle();
                    } else if (pinned_) {
                        Restore();
                    }
                    restoring_ = false;
                    break;
                default:
                    break;
            }
        } else if (event->type() == QEvent::Expose && !exposed_ &&
                   static_cast<QWindow*>(watched)->isExposed()) {
            exposed_ = true;
            // Not in the middle of the window's first paint.
            QMetaObject::invokeMethod(this, &Placement::Settle, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void Settle() {
        // On X11 the frame is known only once the window manager has put it on; until then
        // the place given by the estimate stands.
        if (QGuiApplication::platformName() == QLatin1String("xcb") &&
            !window_.windowFlags().testFlag(Qt::FramelessWindowHint) &&
            window_.frameGeometry() == window_.geometry()) {
            return;
        }
        const QPoint wanted = Wanted();
        pinnedAt_ = wanted;
        if (window_.frameGeometry().topLeft() != wanted) {
            MoveFrameTo(window_, wanted);
        }
    }

    void Restore() {
        // A maximised or full-screen window lies where the window manager puts it, on the
        // screen; it comes back here when restored.
        if (window_.windowState() &
            (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) {
            return;
        }
        QPoint wanted = Wanted();
        if (pinnedAt_) {
            const QRect pinned(*pinnedAt_, window_.frameGeometry().size());
            wanted = KeptInside(pinned, AvailableAreaAt(pinned.center()));
        }
        if (window_.frameGeometry().topLeft() != wanted) {
            MoveFrameTo(window_, wanted);
        }
    }

    QWidget& window_;
    const QWidget* mainWindow_ = nullptr;
    std::optional<QRect> client_;
    std::optional<QPoint> pinnedAt_;
    bool pinned_ = false;
    bool shown_ = false;
    bool restoring_ = false;
    bool exposed_ = false;
    bool activated_ = false;
    bool exposedWatch_ = false;
};

// Moves a window that has grown past the edge of the screen (a message box showing its
// details) back inside.
class KeptOnScreen : public QObject {
public:
    explicit KeptOnScreen(QWidget& window) : QObject(&window), window_(window) {
        window_.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Resize && window_.isVisible()) {
            const QRect frame = window_.frameGeometry();
            const QPoint inside = KeptInside(frame, AvailableAreaAt(frame.center()));
            if (inside != frame.topLeft()) {
                MoveFrameTo(window_, inside);
            }
        }
        return false;
    }

private:
    QWidget& window_;
};

// Of the available area, what a message box's text may take: Qt's box wraps its text at
// half the screen's width or 500 pixels, and below the text come the buttons and the details.
constexpr int kMessageWidthLimit = 500;
constexpr int kDetailsHeight = 100;
// Lines of text for the frame, margins, buttons and the details' own frame.
constexpr int kMessageChromeLines = 8;

}  // namespace

void SetUpApplication() {
    // The name the desktop and Qt's own per-user folders know the program by.
    QApplication::setApplicationName(QStringLiteral("zaprion"));
    // Wayland compositors find the icon through the desktop entry of this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.kestrova.Zaprion"));
    QApplication::setWindowIcon(AppIcon());
    // The fixed layout was drawn for an 8-point default font; larger desktop fonts would
    // cut the captions off.
    QFont font = QApplication::font();
    const QString preferred = QString::fromLatin1(kPreferredFamily);
    if (QFontDatabase::hasFamily(preferred)) {
        font.setFamily(preferred);
        QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), preferred);
    }
    font.setPointSizeF(8.0);
    QApplication::setFont(font);
}

int TextRoom(const QWidget& control) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(&control)) {
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.rect = edit->rect();
        option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(
                                                  QStyle::PM_DefaultFrameWidth, &option, edit)
                                            : 0;
        const QRect contents = edit->style()
                                   ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                                   .marginsRemoved(edit->textMargins());
        return contents.width() - 2 * kLineEditMargin;
    }
    if (const auto* button = qobject_cast<const QPushButton*>(&control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.rect = button->rect();
        option.text = button->text();
        const QRect contents =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        // A pixel either side, so that no letter touches the bevel.
        return contents.width() - 2;
    }
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        return label->contentsRect().width() - 2 * std::max(label->margin(), 0) - 2;
    }
    return control.contentsRect().width();
}

QFont FittedFont(QFont font, const QStringList& texts, int room, QPaintDevice* device) {
    const bool inPoints = font.pointSizeF() > 0;
    while (!Fits(font, texts, room, device)) {
        if (inPoints && font.pointSizeF() - 0.5 >= kSmallestPointSize) {
            font.setPointSizeF(font.pointSizeF() - 0.5);
        } else if (!inPoints && font.pixelSize() > kSmallestPixelSize) {
            font.setPixelSize(font.pixelSize() - 1);
        } else {
            break;
        }
    }
    return font;
}

void FitFont(QWidget& control, const QStringList& texts) {
    const QFont fitted = FittedFont(control.font(), texts, TextRoom(control), &control);
    if (fitted != control.font()) {
        control.setFont(fitted);
    }
}

namespace {

// Wider by `missing` pixels: to the right first, then to the left, never over a sibling beside
// it nor past the parent's edges.
void Widen(QWidget& control, int missing, int width) {
    constexpr int kGap = 4;
    const QRect place = control.geometry();
    int leftmost = kGap;
    int rightmost = width - kGap - 1;
    for (QWidget* sibling :
         control.parentWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QRect other = sibling->geometry();
        if (sibling == &control || sibling->isHidden() || other.top() > place.bottom() ||
            other.bottom() < place.top()) {
            continue;
        }
        if (other.left() > place.right()) {
            rightmost = std::min(rightmost, other.left() - kGap);
        } else if (other.right() < place.left()) {
            leftmost = std::max(leftmost, other.right() + kGap);
        }
    }
    const int right = std::max(place.right(), std::min(rightmost, place.right() + missing));
    const int left = std::min(
        place.left(), std::max(leftmost, place.left() - (missing - (right - place.right()))));
    control.setGeometry(QRect(QPoint(left, place.top()), QPoint(right, place.bottom())));
}

}  // namespace

void FitCaptionsInRoom(QWidget& parent, int width) {
    for (QWidget* control : parent.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        QString caption;
        if (const auto* label = qobject_cast<const QLabel*>(control)) {
            // Labels here are one line high, wrapping or not.
            if (label->pixmap().isNull()) {
                caption = label->text();
            }
        } else if (const auto* button = qobject_cast<const QPushButton*>(control)) {
            caption = button->text();
        }
        if (caption.isEmpty()) {
            continue;
        }
        FitFont(*control, {caption});
        const int missing =
            QFontMetrics(control->font(), control).size(Qt::TextShowMnemonic, caption).width() -
            TextRoom(*control);
        if (missing > 0) {
            Widen(*control, missing, width);
        }
    }
}

QPoint KeptInside(const QRect& outer, const QRect& available) {
    int left = std::min(outer.left(), available.right() + 1 - outer.width());
    int top = std::min(outer.top(), available.bottom() + 1 - outer.height());
    left = std::max(left, available.left());
    top = std::max(top, available.top());
    return QPoint(left, top);
}

QRect AvailableAreaAt(const QPoint& point) {
    QScreen* screen = QGuiApplication::screenAt(point);
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    return screen ? screen->availableGeometry() : QRect();
}

QPoint CentredPosition(const QRect& main, const QSize& dialog) {
    const double top = (main.height() - dialog.height()) / 2.0 + main.top();
    const double left = (main.width() - dialog.width()) / 2.0 + main.left();
    return QPoint(static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)));
}

void CentreOver(QWidget& dialog, const QWidget& mainWindow) {
    const QRect outer = mainWindow.frameGeometry();
    // An unshown dialog has no frame yet; the main window's frame is the best estimate, and
    // the place is made exact when the dialog is on the screen.
    const QSize frame = outer.size() - mainWindow.geometry().size();
    const QSize dialogOuter = dialog.size() + frame;
    const QPoint centred = CentredPosition(outer, dialogOuter);
    const QRect wanted(centred, dialogOuter);
    dialog.move(KeptInside(wanted, AvailableAreaAt(wanted.center())));
    Placement::Of(dialog).Centre(mainWindow);
}

void PlaceOnScreen(QWidget& window, const QRect& client) {
    window.setGeometry(QRect(KeptInside(client, AvailableAreaAt(client.center())), client.size()));
    Placement::Of(window).Design(client);
}

void KeepInPlace(QWidget& window) {
    Placement::Of(window).Pin();
}

void FocusMenuBarOnF10(QMenuBar& menuBar) {
    HighlightKeyboardMenu(menuBar);
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), menuBar.window());
    QObject::connect(f10, &QShortcut::activated, &menuBar, [&menuBar] {
        // F10 is handed on as a lone Alt pressed and released where the keyboard is, so the
        // menu bar answers both keys alike, whatever the style and platform.
        QWidget* focus = menuBar.window()->focusWidget();
        QWidget* receiver = focus != nullptr ? focus : menuBar.window();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
        QCoreApplication::sendEvent(receiver, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
        QCoreApplication::sendEvent(receiver, &release);
    });
}

MessageText FitMessage(const QString& text, const QStringList& reasons, const QFontMetrics& metrics,
                       const QSize& room) {
    QString shown = text;
    QString whole = text;
    if (!reasons.isEmpty()) {
        const QString gap = text.isEmpty() ? QString() : QStringLiteral("\n\n");
        shown += gap + reasons.first();
        if (reasons.size() > 1) {
            const int more = static_cast<int>(reasons.size() - 1);
            //: After the first of several reasons: how many more there are, e.g. ", and 2
            //: more". The full list is under the message's details.
            shown += QCoreApplication::translate("Toolkit", ", and %n more", nullptr, more);
        }
        whole += gap + reasons.join(u'\n');
    }
    bool cut = reasons.size() > 1;
    QStringList lines = shown.split(u'\n');
    for (QString& line : lines) {
        QStringList words = line.split(u' ');
        for (QString& word : words) {
            if (metrics.horizontalAdvance(word) > room.width()) {
                word = metrics.elidedText(word, Qt::ElideMiddle, room.width());
                cut = true;
            }
        }
        line = words.join(u' ');
    }
    // Wrapped as the box wraps them; the last line kept says that more follows.
    const QString more(QChar(0x2026));
    auto height = [&metrics, &room](const QStringList& kept) {
        return metrics
            .boundingRect(QRect(0, 0, room.width(), 1 << 20), Qt::TextWordWrap, kept.join(u'\n'))
            .height();
    };
    if (height(lines) > room.height()) {
        cut = true;
        while (lines.size() > 1 && height(lines + QStringList{more}) > room.height()) {
            lines.removeLast();
        }
        lines.append(more);
    }
    return {lines.join(u'\n'), cut ? whole : QString()};
}

void ShowMessage(QWidget* parent, const QString& text, const QStringList& reasons) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kProgramTitle), QString(),
                    QMessageBox::Ok, parent);
    const QRect area =
        AvailableAreaAt(parent != nullptr ? parent->window()->frameGeometry().center() : QPoint());
    const QFontMetrics metrics = box.fontMetrics();
    const QSize room(std::min(area.width() / 2, kMessageWidthLimit) - 4 * metrics.height(),
                     area.height() - kDetailsHeight - kMessageChromeLines * metrics.height());
    const MessageText fitted = FitMessage(text, reasons, metrics, room);
    box.setText(fitted.shown);
    box.setDetailedText(fitted.details);
    // Like every other button of the program: a caption and no picture.
    box.button(QMessageBox::Ok)->setIcon(QIcon());
    new KeptOnScreen(box);
    box.exec();
}
