// SPDX-License-Identifier: MIT
// The six pictures of the game, addressed by number 1 to 6, and the other artwork, drawn at the
// pixel density of the screen they are shown on: from their SVG sources where Qt SVG is there,
// else from their renders at one and two times the size (the Windows build). The target's
// words are drawn over the plain target by the program, in the player's language.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QStringList>
#include <array>
#include <future>
#include <vector>

class QLabel;

// The six pictures by number: the plain target (artwork pic1), the target with words, and the
// lights (pic5, pic6).
enum class Picture : int {
    Target = 1,
    Start = 2,
    Foul = 3,
    Ready = 4,
    LightRed = 5,
    LightGreen = 6,
};

// The artwork `name` drawn at exactly `pixels` device pixels, premultiplied; on any thread.
QImage ArtImage(const QString& name, QSize pixels);

// The artwork `name` ("hand", "logo", ...) drawn into a pixmap of `size` times
// `devicePixelRatio` device pixels.
QPixmap ArtPixmap(const QString& name, QSize size, qreal devicePixelRatio);

// An icon that draws each size and density it is asked for from the artwork `names`, taking
// the one drawn for the nearest size at or above the one asked for; drawings are kept.
QIcon ArtIcon(const QStringList& names);

// The program's own icon, the centre of a target.
QIcon AppIcon();

class ImageStore {
public:
    static constexpr int kCount = 6;

    // Reads the pictures' sources, and draws every picture for `devicePixelRatio` at once on
    // another thread while the window is built, those it opens with first. A picture shown
    // while that thread draws it is waited for, one it has not begun is drawn by the window;
    // at any other density each is drawn when shown.
    explicit ImageStore(qreal devicePixelRatio);
    ~ImageStore();
    ImageStore(const ImageStore&) = delete;
    ImageStore& operator=(const ImageStore&) = delete;

    // Makes every picture ready for this density now, taking those drawn on the other thread,
    // so that none is drawn from its source in the middle of a game, when the light turns
    // green.
    void DrawAhead(qreal devicePixelRatio) const;

    // The picture as an icon, drawn afresh for each density it is painted at.
    const QIcon& Icon(Picture picture) const;
    QSize Size(Picture picture) const;
    // The picture at its own size, for the given device pixel ratio.
    QPixmap Pixmap(Picture picture, qreal devicePixelRatio) const;

private:
    std::array<QIcon, kCount> pictures_;
    std::array<QSize, kCount> sizes_;
    // The drawings begun on the other thread, waited for before the store goes.
    std::vector<std::shared_future<QImage>> ahead_;
};

// A dialog's speech-bubble icon, drawn separately at 16 and 32 pixels: "bubble-q" (a question
// mark) or "bubble-i" (a lower-case i).
QIcon BubbleIcon(const char* name);

// Shows `picture` at `size` on an image label, unstretched, at the label's pixel density: at
// once on a label that is shown, else when it is; and again whenever the label moves to a
// screen of another density.
void ShowPicture(QLabel& label, const QIcon& picture, QSize size);
