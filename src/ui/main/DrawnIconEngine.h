// SPDX-License-Identifier: MIT
// An icon engine that draws each pixmap itself, at the size and density asked for: the
// program's own icons share how a pixmap is asked for and how it is painted.
#pragma once

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

class DrawnIconEngine : public QIconEngine {
public:
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // `size` is in device pixels already.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override = 0;

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal scale = painter->device()->devicePixelRatioF();
        const QPixmap drawn = scaledPixmap(rect.size() * scale, mode, state, scale);
        painter->drawPixmap(rect.topLeft(), drawn);
    }
};
