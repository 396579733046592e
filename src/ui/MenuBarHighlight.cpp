// SPDX-License-Identifier: MIT
#include "ui/MenuBarHighlight.h"

#include <QApplication>
#include <QMenuBar>
#include <QProxyStyle>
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
