// SPDX-License-Identifier: MIT
#include "ui/shell/Messages.h"

#include <QCoreApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

#include "ui/shell/AppSetup.h"
#include "ui/shell/WindowPlacement.h"

namespace {

// Of the available area, what a message box's text may take: Qt's box wraps its text at
// half the screen's width or 500 pixels, and below the text come the buttons and the details.
constexpr int kMessageWidthLimit = 500;
constexpr int kDetailsHeight = 100;
// Lines of text for the frame, margins, buttons and the details' own frame.
constexpr int kMessageChromeLines = 8;

}  // namespace

MessageText FitMessage(const QString& text, const QStringList& reasons, const QFontMetrics& metrics,
                       const QSize& room) {
    QString shown = text;
    QString whole = text;
    if (!reasons.isEmpty()) {
        const QString gap = text.isEmpty() ? QString() : QStringLiteral("\n\n");
        shown += gap + reasons.first();
        if (reasons.size() > 1) {
            const int more = static_cast<int>(reasons.size() - 1);
            //: After the first of several reasons: how many more there are, e.g. ", and 2
            //: more". The full list is under the message's details.
            shown += QCoreApplication::translate("Messages", ", and %n more", nullptr, more);
        }
        whole += gap + reasons.join(u'\n');
    }
    bool cut = reasons.size() > 1;
    QStringList lines = shown.split(u'\n');
    for (QString& line : lines) {
        QStringList words = line.split(u' ');
        for (QString& word : words) {
            if (metrics.horizontalAdvance(word) > room.width()) {
                word = metrics.elidedText(word, Qt::ElideMiddle, room.width());
                cut = true;
            }
        }
        line = words.join(u' ');
    }
    // Wrapped as the box wraps them; the last line kept says that more follows.
    const QString more(QChar(0x2026));
    auto height = [&metrics, &room](const QStringList& kept) {
        return metrics
            .boundingRect(QRect(0, 0, room.width(), 1 << 20), Qt::TextWordWrap, kept.join(u'\n'))
            .height();
    };
    if (height(lines) > room.height()) {
        cut = true;
        while (lines.size() > 1 && height(lines + QStringList{more}) > room.height()) {
            lines.removeLast();
        }
        lines.append(more);
    }
    return {lines.join(u'\n'), cut ? whole : QString()};
}

void ShowMessage(QWidget* parent, const QString& text, const QStringList& reasons) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kProgramTitle), QString(),
                    QMessageBox::Ok, parent);
    const QRect area =
        AvailableAreaAt(parent != nullptr ? parent->window()->frameGeometry().center() : QPoint());
    const QFontMetrics metrics = box.fontMetrics();
    const QSize room(std::min(area.width() / 2, kMessageWidthLimit) - 4 * metrics.height(),
                     area.height() - kDetailsHeight - kMessageChromeLines * metrics.height());
    const MessageText fitted = FitMessage(text, reasons, metrics, room);
    box.setText(fitted.shown);
    box.setDetailedText(fitted.details);
    // Like every other button of the program: a caption and no picture.
    box.button(QMessageBox::Ok)->setIcon(QIcon());
    KeepOnScreenAsItGrows(box);
    box.exec();
}
