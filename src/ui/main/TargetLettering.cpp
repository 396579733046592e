// SPDX-License-Identifier: MIT
#include "ui/main/TargetLettering.h"

#include <QCoreApplication>
#include <QFont>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QTransform>
#include <algorithm>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

#include "ui/main/DrawnIconEngine.h"
#include "ui/shell/AppSetup.h"

namespace {

// The target's centre, about which the words are laid out, and the room they have: the middle
// band of its face, the corners inside its rim.
constexpr QPointF kCentre(56.0, 55.5);
constexpr QRectF kRoom(7.0, 33.5, 98.0, 44.0);
// The letters' stroke is 2.5 of a cap height of 14 in the artwork's lettering.
constexpr qreal kStemPerCap = 2.5 / 14.0;
// A second line starts one and a half cap heights below the first.
constexpr qreal kPitchPerCap = 1.5;
// Laid out at this size and scaled: outlines, not the screen's hinted glyphs.
constexpr int kLayoutPixels = 100;

struct Style {
    qreal cap;  // cap height of the English words, in the picture's pixels
    QColor core;
    std::vector<std::pair<QColor, qreal>> rims;  // outermost first
};

Style StyleOf(Picture picture) {
    const QColor outline(0, 0, 0, 217);  // black at 85 %
    switch (picture) {
        case Picture::Foul:
            return {
                12.0, QColor(0xe0, 0x00, 0x00), {{QColor(0, 0, 0, 230), 1.8}, {Qt::white, 0.9}}};
        case Picture::Ready:
            return {12.5, Qt::white, {{outline, 1.1}}};
        default:
            return {12.0, Qt::white, {{outline, 1.1}}};
    }
}

QString Words(Picture picture) {
    switch (picture) {
        case Picture::Start:
            //: Drawn in large white letters across the middle of the target before a game;
            //: clicking the target starts one. Two lines of about 9 letters fit at full size:
            //: break the line where it reads best, or leave it whole. Longer words are drawn
            //: smaller.
            return QCoreApplication::translate("TargetLettering", "Start\nNew Game");
        case Picture::Foul:
            //: Drawn in large red letters across the middle of the target after a click before
            //: the light turned green. Two lines of about 10 letters fit at full size; longer
            //: words are drawn smaller.
            return QCoreApplication::translate("TargetLettering", "Foul!!\nGame Over");
        case Picture::Ready:
            //: Drawn in large white letters across the middle of the target while the player
            //: waits for the green light. One line of about 10 letters fits at full size, or
            //: two lines; longer words are drawn smaller.
            return QCoreApplication::translate("TargetLettering", "Get Ready");
        default:
            return {};
    }
}

// The same letters on Linux and Windows (metric twins); drawn in their regular weight and
// brought to the artwork's stroke with a round pen, which rounds them as the artwork's are.
QFont LetteringFont() {
    QFont font(QString::fromLatin1(kPreferredFamily));
    font.setStyleHint(QFont::SansSerif);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setPixelSize(kLayoutPixels);
    return font;
}

// `face` at `pixels`, with the words over it wherever they belong on a face of size `own`.
QImage DrawOver(const QString& face, QSize own, const TargetLettering& lettering, QSize pixels) {
    QImage image = ArtImage(face, pixels);
    QPainter painter(&image);
    painter.scale(qreal(image.width()) / own.width(), qreal(image.height()) / own.height());
    lettering.Paint(painter);
    painter.end();
    return image;
}

// The device pixels of a face of size `own` asked for at `size` and `scale`: its own size at
// that density, as QIcon rounds it, unless asked for another.
QSize FacePixels(QSize own, QSize size, qreal scale) {
    const QSize exact = own * scale;
    return size == exact ? exact : own.scaled(size, Qt::KeepAspectRatio);
}

class LetteredIconEngine : public DrawnIconEngine {
public:
    LetteredIconEngine(QString face, QSize own, Picture picture)
        : face_(std::move(face)), own_(own), picture_(picture) {}

    QIconEngine* clone() const override { return new LetteredIconEngine(*this); }
    QString key() const override { return QStringLiteral("ZaprionLettered"); }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        return own_.scaled(size, Qt::KeepAspectRatio);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {own_}; }

    // The words are drawn alike in every mode.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode, QIcon::State, qreal scale) override {
        const auto key = std::make_tuple(size.width(), size.height(), scale);
        auto found = drawn_.find(key);
        if (found == drawn_.end()) {
            if (!lettering_) {
                lettering_.emplace(picture_);
            }
            QPixmap drawn = QPixmap::fromImage(
                DrawOver(face_, own_, *lettering_, FacePixels(own_, size, scale)));
            drawn.setDevicePixelRatio(scale);
            found = drawn_.emplace(key, drawn).first;
        }
        return found->second;
    }

private:
    QString face_;
    QSize own_;
    Picture picture_;
    // Laid out when first drawn.
    std::optional<TargetLettering> lettering_;
    std::map<std::tuple<int, int, qreal>, QPixmap> drawn_;
};

}  // namespace

TargetLettering::TargetLettering(Picture picture) : text_(Words(picture)) {
    const Style style = StyleOf(picture);
    core_ = style.core;
    qreal rim = 0;
    for (const auto& [colour, width] : style.rims) {
        rims_.push_back({colour, width});
        rim = std::max(rim, width);
    }

    const QFont font = LetteringFont();
    QPainterPath capital;
    capital.addText(0, 0, font, QStringLiteral("H"));
    QPainterPath stem;
    stem.addText(0, 0, font, QStringLiteral("l"));
    const qreal cap = -capital.boundingRect().top();
    // The pen that brings a lighter font to the artwork's weight, at layout size.
    const qreal thicken = std::max(0.0, kStemPerCap * cap - stem.boundingRect().width());

    // Each line centred on the target; the block from the first line's capitals to the last
    // line's baseline centred on the target too.
    const QStringList lines = text_.split(u'\n');
    const qreal pitch = kPitchPerCap * cap;
    const qreal middle = ((lines.size() - 1) * pitch - cap) / 2;
    QPainterPath block;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QPainterPath line;
        line.addText(0, i * pitch - middle, font, lines[i]);
        block.addPath(line.translated(-line.boundingRect().center().x(), 0));
    }

    // The English size, unless the ink with its outlines would leave the room.
    const qreal english = style.cap / cap;
    qreal scale = english;
    const QRectF ink = block.boundingRect();
    const std::pair<qreal, qreal> reaches[] = {
        {-ink.left(), kCentre.x() - kRoom.left()},
        {ink.right(), kRoom.right() - kCentre.x()},
        {-ink.top(), kCentre.y() - kRoom.top()},
        {ink.bottom(), kRoom.bottom() - kCentre.y()},
    };
    for (const auto& [reach, room] : reaches) {
        if (reach + thicken / 2 > 0) {
            scale = std::min(scale, (room - rim) / (reach + thicken / 2));
        }
    }
    shrink_ = scale / english;
    thicken_ = thicken * scale;
    letters_ = QTransform::fromTranslate(kCentre.x(), kCentre.y()).scale(scale, scale).map(block);
}

QRectF TargetLettering::Room() {
    return kRoom;
}

QRectF TargetLettering::Bounds() const {
    qreal reach = thicken_ / 2;
    for (const Rim& rim : rims_) {
        reach = std::max(reach, rim.width + thicken_ / 2);
    }
    return letters_.boundingRect().adjusted(-reach, -reach, reach, reach);
}

void TargetLettering::Paint(QPainter& painter) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    auto pen = [](const QColor& colour, qreal width) {
        return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    };
    for (const Rim& rim : rims_) {
        painter.strokePath(letters_, pen(rim.colour, 2 * rim.width + thicken_));
    }
    painter.fillPath(letters_, core_);
    if (thicken_ > 0) {
        painter.strokePath(letters_, pen(core_, thicken_));
    }
    painter.restore();
}

QImage DrawLettered(const QString& face, QSize own, Picture picture, QSize pixels) {
    return DrawOver(face, own, TargetLettering(picture), pixels);
}

QIcon LetteredIcon(const QString& face, QSize own, Picture picture) {
    return QIcon(new LetteredIconEngine(face, own, picture));
}
