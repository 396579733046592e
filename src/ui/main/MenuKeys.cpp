// SPDX-License-Identifier: MIT
#include "ui/main/MenuKeys.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QProxyStyle>
#include <QShortcut>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

namespace {

class KeyboardMenuStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        // The bar has the focus only in keyboard mode; a mouse merely passing over it leaves
        // the style's own look.
        if (element == CE_MenuBarItem && item != nullptr && widget != nullptr &&
            widget->hasFocus() && (item->state & State_Selected)) {
            QStyleOptionMenuItem shown = *item;
            shown.state |= State_Sunken;
            QProxyStyle::drawControl(element, &shown, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

}  // namespace

void HighlightKeyboardMenu(QMenuBar& menuBar) {
    // A style of the application's own kind: the bar must look like the rest of the window.
    QStyle* base = QStyleFactory::create(QApplication::style()->name());
    auto* style = new KeyboardMenuStyle(base);
    style->setParent(&menuBar);
    menuBar.setStyle(style);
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
