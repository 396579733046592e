// SPDX-License-Identifier: MIT
// Window and control geometry is given in twips: 15 to a pixel at 96 dots per inch.
#pragma once

#include <QRect>
#include <QWidget>

#include "ui/Layout.h"

inline QRect TwipsRect(int left, int top, int width, int height) {
    return QRect(Px(left), Px(top), Px(width), Px(height));
}

inline void PlaceTwips(QWidget& widget, int left, int top, int width, int height) {
    widget.setGeometry(TwipsRect(left, top, width, height));
}

inline void PlaceTwips(QWidget& widget, const TwipsBox& box) {
    PlaceTwips(widget, box.left, box.top, box.width, box.height);
}
