// SPDX-License-Identifier: MIT
// The controls of the fixed-size windows, made one way and placed in twips: 15 to a pixel at
// 96 dots per inch, as the geometry is given.
#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

#include "ui/shell/Layout.h"

class QLabel;
class QPushButton;

inline QRect TwipsRect(int left, int top, int width, int height) {
    return QRect(Px(left), Px(top), Px(width), Px(height));
}

inline void PlaceTwips(QWidget& widget, int left, int top, int width, int height) {
    widget.setGeometry(TwipsRect(left, top, width, height));
}

inline void PlaceTwips(QWidget& widget, const TwipsBox& box) {
    PlaceTwips(widget, box.left, box.top, box.width, box.height);
}

// A label named `name` and placed in twips. Its text is shown as written, never read as
// markup: names and translations may hold a '<'.
QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, int left, int top,
                  int width, int height);

inline QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text,
                         const TwipsBox& box) {
    return MakeLabel(parent, name, text, box.left, box.top, box.width, box.height);
}

// A command button named `name` and placed in twips, its caption fitted to it. None is the
// dialog's default, so Enter elsewhere in the dialog does nothing, yet a button that has the
// focus answers Enter as well as Space.
QPushButton* MakeCommandButton(QWidget* parent, const QString& name, const QString& caption,
                               int left, int top, int width, int height);

inline QPushButton* MakeCommandButton(QWidget* parent, const QString& name, const QString& caption,
                                      const TwipsBox& box) {
    return MakeCommandButton(parent, name, caption, box.left, box.top, box.width, box.height);
}
