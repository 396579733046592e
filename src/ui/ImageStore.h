// The six pictures of the game, addressed by number 1 to 6.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <array>

// The pictures by number.
enum Picture : int {
    PicTarget = 1,
    PicStart = 2,
    PicFoul = 3,
    PicReady = 4,
    PicLightRed = 5,
    PicLightGreen = 6,
};

class ImageStore {
public:
    static constexpr int kCount = 6;

    ImageStore();

    // Picture n as an icon, which carries both the 1x and the 2x rendering.
    const QIcon& Picture(int n) const;
    QSize Size(int n) const;
    // Picture n at its own size, for the given device pixel ratio.
    QPixmap Pixmap(int n, qreal devicePixelRatio) const;

private:
    std::array<QIcon, kCount> pictures_;
    std::array<QSize, kCount> sizes_;
};

// A dialog's speech-bubble icon, drawn separately at 16 and 32 pixels: "bubble-q" (a question
// mark) or "bubble-i" (a lower-case i).
QIcon BubbleIcon(const char* name);
