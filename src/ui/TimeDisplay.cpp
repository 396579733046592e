// SPDX-License-Identifier: MIT
#include "ui/TimeDisplay.h"

#include <QLineEdit>
#include <array>

#include "core/besttimes/BestTimesTable.h"
#include "core/game/GameRules.h"
#include "ui/Toolkit.h"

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

QStringList DisplayTexts(const QFontMetrics& metrics) {
    return {QString::fromLatin1(kIdleText), QString::fromLatin1(kFoulText),
            QString::fromLatin1(kWellDoneText), WidestTime(metrics)};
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
