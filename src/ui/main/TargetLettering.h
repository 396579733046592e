// SPDX-License-Identifier: MIT
// The words on the target ("Start New Game", "Foul!! Game Over", "Get Ready"), drawn by the
// program over the plain target in the player's language: in the room the English words have,
// smaller only where a language needs more room, in the pictures' colours and weight, at every
// size and pixel density.
#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

#include "ui/main/ImageStore.h"

class QPainter;

class TargetLettering {
public:
    // The words of `picture` (Start, Foul or Ready) in the installed language.
    explicit TargetLettering(Picture picture);

    // The words as translated, lines apart by '\n'.
    const QString& Text() const { return text_; }
    // The room the words have on the target, in the picture's own pixels (112 x 111).
    static QRectF Room();
    // Where the words' ink falls, outlines included, in the picture's own pixels.
    QRectF Bounds() const;
    // The letters' height over the English words': below 1 where the words needed more room.
    qreal Shrink() const { return shrink_; }

    // Draws the words on a painter whose units are the picture's own pixels.
    void Paint(QPainter& painter) const;

private:
    // An outline around the letters, reaching `width` pixels beyond them.
    struct Rim {
        QColor colour;
        qreal width;
    };

    QString text_;
    QPainterPath letters_;
    QColor core_;
    std::vector<Rim> rims_;  // outermost first
    // A pen of the letters' own colour around them, where the font is lighter than the pictures.
    qreal thicken_ = 0;
    qreal shrink_ = 1;
};

// The artwork `face`, whose own size is `own`, at `pixels` device pixels with the words of
// `picture` over it, where they belong on it. Safe on any thread.
QImage DrawLettered(const QString& face, QSize own, Picture picture, QSize pixels);

// The same, as an icon drawn at each size and density asked for; drawings are kept.
QIcon LetteredIcon(const QString& face, QSize own, Picture picture);
