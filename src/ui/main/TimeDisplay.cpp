// SPDX-License-Identifier: MIT
#include "ui/main/TimeDisplay.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <array>
#include <cmath>

#include "core/besttimes/BestTimesTable.h"
#include "core/game/GameRules.h"
#include "ui/shell/TextFitting.h"

namespace {

// Draws a line edit's panel (its background and frame) with the widget's own style once for
// each look and copies that drawing afterwards. Only where the copy lands on whole device
// pixels at the drawing's own scale, so that it covers exactly the pixels the style would.
class FrameOnceStyle : public QProxyStyle {
public:
    explicit FrameOnceStyle(QStyle* base) : QProxyStyle(base) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        const qreal scale = painter->device()->devicePixelRatio();
        if (element != PE_PanelLineEdit || frame == nullptr || !CopiesExactly(*painter, scale)) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const Look look{frame->rect.size(),        scale,
                        frame->state.toInt(),      frame->direction,
                        frame->palette.cacheKey(), frame->lineWidth,
                        frame->midLineWidth,       frame->features.toInt(),
                        frame->frameShape};
        if (look != drawnLook_) {
            QImage image(frame->rect.size() * scale, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(scale);
            image.fill(Qt::transparent);
            QStyleOptionFrame atOrigin = *frame;
            atOrigin.rect.moveTopLeft(QPoint(0, 0));
            QPainter own(&image);
            own.setRenderHints(painter->renderHints());
            own.setBrushOrigin(painter->brushOrigin() - frame->rect.topLeft());
            QProxyStyle::drawPrimitive(element, &atOrigin, &own, widget);
            own.end();
            drawn_ = QPixmap::fromImage(std::move(image));
            drawnLook_ = look;
        }
        painter->drawPixmap(frame->rect.topLeft(), drawn_);
    }

private:
    struct Look {
        QSize size;
        qreal scale = 0;
        unsigned int state = 0;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        qint64 palette = 0;
        int lineWidth = 0;
        int midLineWidth = 0;
        unsigned int features = 0;
        QFrame::Shape shape = QFrame::NoFrame;
        bool operator==(const Look&) const = default;
    };

    // Plain painting at a whole scale onto whole device pixels: a fractional scale or offset
    // would make the style's antialiased edges fall differently from the copy's pixels.
    static bool CopiesExactly(const QPainter& painter, qreal scale) {
        const QTransform toDevice = painter.deviceTransform();
        auto whole = [](qreal v) { return v == std::floor(v); };
        return whole(scale) && toDevice.type() <= QTransform::TxScale && toDevice.m11() == scale &&
               toDevice.m22() == scale && whole(toDevice.dx()) && whole(toDevice.dy()) &&
               painter.opacity() == 1.0 &&
               painter.compositionMode() == QPainter::CompositionMode_SourceOver;
    }

    mutable Look drawnLook_;
    mutable QPixmap drawn_;
};

}  // namespace

QString WidestTime(const QFontMetrics& metrics) {
    // "m:ss.hh": the digits' places in the text and the largest digit each can hold once an
    // earlier digit is below the limit's.
    constexpr std::array<int, 5> kPlaces = {0, 2, 3, 5, 6};
    constexpr std::array<char, 5> kLargest = {'9', '5', '9', '9', '9'};
    const QString limit = QString::fromStdString(FormatTime(kMaxTicks));
    auto widestDigit = [&metrics](char largest) {
        QChar widest('0');
        for (char d = '0'; d <= largest; ++d) {
            if (metrics.horizontalAdvance(QChar(d)) > metrics.horizontalAdvance(widest)) {
                widest = QChar(d);
            }
        }
        return widest;
    };
    // Every time up to the limit either is the limit or first falls below it at one digit,
    // and is free after that: the widest time is the widest of these candidates.
    QString widest = limit;
    for (std::size_t i = 0; i < kPlaces.size(); ++i) {
        const char atLimit = limit.at(kPlaces[i]).toLatin1();
        if (atLimit == '0') {
            continue;
        }
        QString candidate = limit;
        candidate[kPlaces[i]] = widestDigit(static_cast<char>(atLimit - 1));
        for (std::size_t j = i + 1; j < kPlaces.size(); ++j) {
            candidate[kPlaces[j]] = widestDigit(kLargest[j]);
        }
        if (metrics.horizontalAdvance(candidate) > metrics.horizontalAdvance(widest)) {
            widest = candidate;
        }
    }
    return widest;
}

QString DisplayText(const std::string& text) {
    if (text == kIdleText) {
        //: The time display between games. The program's name, with its exclamation marks.
        return QCoreApplication::translate("TimeDisplay", "!! Zaprion !!");
    }
    if (text == kFoulText) {
        //: The time display after a click before the light turned green; spaced out on
        //: purpose. It must fit the display: about 13 characters.
        return QCoreApplication::translate("TimeDisplay", "!! F O U L !!");
    }
    if (text == kWellDoneText) {
        //: The time display when the time is among the ten best. About 11 characters.
        return QCoreApplication::translate("TimeDisplay", "!Well Done!");
    }
    return QString::fromStdString(text);
}

QStringList DisplayTexts(const QFontMetrics& metrics) {
    return {DisplayText(kIdleText), DisplayText(kFoulText), DisplayText(kWellDoneText),
            WidestTime(metrics)};
}

void FitTimeDisplay(QLineEdit& display) {
    // Hinting may make another digit the widest at a smaller size, so the texts are taken
    // again at each size the font steps down to.
    const int room = TextRoom(display);
    QFont font = display.font();
    for (;;) {
        const QFont fitted =
            FittedFont(font, DisplayTexts(QFontMetrics(font, &display)), room, &display);
        if (fitted == font) {
            break;
        }
        font = fitted;
    }
    if (font != display.font()) {
        display.setFont(font);
    }
}

void DrawFrameOnce(QLineEdit& display) {
    // The same style as the display's own, so that everything else it draws or measures is
    // unchanged; a style the factory cannot make again is left as it is.
    QStyle* base = QStyleFactory::create(display.style()->name());
    if (base == nullptr) {
        return;
    }
    auto* style = new FrameOnceStyle(base);
    // The widget only points at its style; a style gone first leaves it the application's.
    style->setParent(&display);
    display.setStyle(style);
}
