// SPDX-License-Identifier: MIT
// The language a layout test runs in, and what it checks of every text a window shows: whole
// in its control, not over another control, and (in the pseudo-translation) marked at both
// ends, so that none was missed by tr().
//
// ZAPRION_TEST_LANGUAGE picks the language: "pseudo" (every text about 40 % longer, accented,
// in [brackets]), "de", "fr", or nothing for English.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QTableView>
#include <QTextDocument>
#include <QTranslator>

#include <optional>

#include "ui/shell/AppSetup.h"
#include "ui/shell/Translations.h"
#include "ui/statistics/StatsChart.h"

inline QString TestLanguage() {
    return qEnvironmentVariable("ZAPRION_TEST_LANGUAGE");
}

inline bool Pseudo() {
    return TestLanguage() == QLatin1String("pseudo");
}

// Installs the test's language; returns false when it could not be had.
inline bool InstallTestLanguage() {
    const QString language = TestLanguage();
    if (language.isEmpty()) {
        return true;
    }
    // The pseudo-translation is built as a German file of its own folder, so Qt's own texts
    // and the numbers are German beside it.
    const bool pseudo = language == QLatin1String("pseudo");
    const QString taken = InstallTranslations(
        {pseudo ? QStringLiteral("de") : language},
        pseudo ? QStringLiteral(ZAPRION_PSEUDO_FOLDER) : QString::fromLatin1(kTranslationsFolder));
    return taken.startsWith(pseudo ? QStringLiteral("de") : language);
}

struct TextTrouble {
    QStringList unmarked;  // seen by the player, yet not through the translation
    QStringList cut;       // not whole in its control
    QStringList overlaps;  // over another control
};

namespace screen_texts {

inline bool HasLetters(const QString& text) {
    for (const QChar c : text) {
        if (c.isLetter()) {
            return true;
        }
    }
    return false;
}

// Names and numbers are the player's data, not the program's words; the program's own name
// is the same in every language.
inline bool IsWords(const QWidget& widget, const QString& text) {
    const QString name = widget.objectName();
    return HasLetters(text) && text != QLatin1String(kProgramTitle) &&
           !name.startsWith(QLatin1String("HName")) && !name.startsWith(QLatin1String("Score"));
}

// A message too tall for the screen ends in a line of "…" in its place (ShowMessage): its start
// still shows whether it was translated.
inline bool Marked(const QString& text) {
    const QString plain = text.trimmed();
    return plain.startsWith(u'[') && (plain.endsWith(u']') || plain.endsWith(QChar(0x2026)));
}

inline QString Where(const QWidget& widget) {
    return widget.window()->objectName() + u'/' +
           (widget.objectName().isEmpty() ? QString::fromLatin1(widget.metaObject()->className())
                                          : widget.objectName());
}

inline int Width(const QFontMetrics& metrics, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(u'\n')) {
        widest = std::max(widest, metrics.size(Qt::TextShowMnemonic, line).width());
    }
    return widest;
}

inline int PushButtonRoom(const QPushButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.rect = button.rect();
    const int room =
        button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button).width();
    return button.icon().isNull() ? room : room - button.iconSize().width() - 4;
}

inline int LineEditRoom(const QLineEdit& edit) {
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.rect();
    option.lineWidth = edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit);
    return edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit).width() - 4;
}

// Whether the label shows all of its text in the room it has.
inline bool LabelWhole(const QLabel& label) {
    const QRect room = label.contentsRect().adjusted(label.margin(), label.margin(),
                                                     -label.margin(), -label.margin());
    if (label.wordWrap()) {
        return label.heightForWidth(label.width()) <= label.height() &&
               label.minimumSizeHint().width() <= label.width();
    }
    const QFontMetrics metrics = label.fontMetrics();
    const int lines = static_cast<int>(label.text().count(u'\n')) + 1;
    return Width(metrics, label.text()) <= room.width() &&
           lines * metrics.height() <= room.height() + metrics.leading();
}

inline void CheckWords(TextTrouble& trouble, const QWidget& widget, const QString& text,
                       const QString& what) {
    if (Pseudo() && IsWords(widget, text) && !Marked(text)) {
        trouble.unmarked << QStringLiteral("%1 %2: \"%3\"").arg(Where(widget), what, text);
    }
}

inline bool IsQtOwn(const QWidget& widget) {
    // The standard buttons of message boxes come with Qt's own translation.
    return qobject_cast<const QDialogButtonBox*>(widget.parentWidget()) != nullptr;
}

// The charts paint their words themselves: the title on one bold line, the note wrapped under
// it, the axes' titles and the legend's names.
inline void CheckChart(TextTrouble& trouble, StatsChart& chart) {
    const StatsChart::Picture& picture = chart.Drawn();
    CheckWords(trouble, chart, picture.title, QStringLiteral("title"));
    QFont bold = chart.font();
    bold.setBold(true);
    if (QFontMetrics(bold).horizontalAdvance(picture.title) > chart.width()) {
        trouble.cut << Where(chart) + QStringLiteral(" title: ") + picture.title;
    }
    const QString words[] = {picture.note, picture.xTitle, picture.yTitle};
    for (const QString& text : words) {
        if (!text.isEmpty()) {
            CheckWords(trouble, chart, text, QStringLiteral("chart"));
        }
    }
    if (picture.legend) {
        for (const StatsChart::Line& line : picture.lines) {
            CheckWords(trouble, chart, line.name, QStringLiteral("legend"));
        }
        if (!picture.marks.empty()) {
            CheckWords(trouble, chart, picture.marksName, QStringLiteral("legend"));
        }
    }
}

}  // namespace screen_texts

// Every text shown by `window` and its visible children.
inline TextTrouble CheckShownTexts(QWidget& window) {
    using namespace screen_texts;
    TextTrouble trouble;
    CheckWords(trouble, window, window.windowTitle(), QStringLiteral("title"));
    QList<QWidget*> shown;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (widget->isVisibleTo(&window) && widget->window() == &window) {
            shown << widget;
        }
    }
    for (QWidget* widget : shown) {
        if (!widget->accessibleName().isEmpty()) {
            CheckWords(trouble, *widget, widget->accessibleName(), QStringLiteral("name"));
        }
        if (!widget->accessibleDescription().isEmpty() &&
            widget->accessibleDescription() != widget->property("text").toString()) {
            CheckWords(trouble, *widget, widget->accessibleDescription(),
                       QStringLiteral("description"));
        }
        if (!widget->toolTip().isEmpty()) {
            CheckWords(trouble, *widget, widget->toolTip(), QStringLiteral("tooltip"));
        }
        if (auto* label = qobject_cast<QLabel*>(widget); label && !label->text().isEmpty()) {
            CheckWords(trouble, *label, label->text(), QStringLiteral("text"));
            if (!LabelWhole(*label)) {
                trouble.cut << Where(*label) + QStringLiteral(": ") + label->text();
            }
        } else if (auto* button = qobject_cast<QPushButton*>(widget);
                   button && !button->text().isEmpty()) {
            if (!IsQtOwn(*button)) {
                CheckWords(trouble, *button, button->text(), QStringLiteral("text"));
            }
            if (Width(button->fontMetrics(), button->text()) > PushButtonRoom(*button)) {
                trouble.cut << Where(*button) + QStringLiteral(": ") + button->text();
            }
        } else if (auto* box = qobject_cast<QGroupBox*>(widget); box && !box->title().isEmpty()) {
            CheckWords(trouble, *box, box->title(), QStringLiteral("title"));
            if (Width(box->fontMetrics(), box->title()) > box->width() - 16) {
                trouble.cut << Where(*box) + QStringLiteral(": ") + box->title();
            }
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            CheckWords(trouble, *edit, edit->text(), QStringLiteral("text"));
            if (Width(edit->fontMetrics(), edit->text()) > LineEditRoom(*edit)) {
                trouble.cut << Where(*edit) + QStringLiteral(": ") + edit->text();
            }
        } else if (auto* text = qobject_cast<QPlainTextEdit*>(widget)) {
            CheckWords(trouble, *text, text->toPlainText(), QStringLiteral("text"));
            // No scroll bar: the whole text must fit the box.
            const QRect room = text->viewport()->rect();
            QTextDocument copy;
            copy.setDefaultFont(text->font());
            copy.setDocumentMargin(text->document()->documentMargin());
            copy.setPlainText(text->toPlainText());
            copy.setTextWidth(room.width());
            if (copy.size().height() > room.height()) {
                trouble.cut << Where(*text) + QStringLiteral(": %1 of %2 px high")
                                                  .arg(copy.size().height())
                                                  .arg(room.height());
            }
        } else if (auto* table = qobject_cast<QTableView*>(widget)) {
            const QAbstractItemModel* model = table->model();
            for (int c = 0; c < model->columnCount(); ++c) {
                const QString title = model->headerData(c, Qt::Horizontal).toString();
                CheckWords(trouble, *table, title, QStringLiteral("header"));
                const QHeaderView* header = table->horizontalHeader();
                if (header->sectionSize(c) < header->sectionSizeHint(c)) {
                    trouble.cut << Where(*table) + QStringLiteral(" header: ") + title;
                }
            }
            if (model->rowCount() > 0) {
                CheckWords(trouble, *table,
                           model->data(model->index(0, 0), Qt::ToolTipRole).toString(),
                           QStringLiteral("tooltip"));
                for (int c = 0; c < model->columnCount(); ++c) {
                    CheckWords(trouble, *table, model->data(model->index(0, c)).toString(),
                               QStringLiteral("cell"));
                }
            }
        } else if (auto* chart = qobject_cast<StatsChart*>(widget)) {
            CheckChart(trouble, *chart);
        }
    }
    // No two controls of one parent over each other: a label by the text it paints, which
    // may lie in a box that reaches under its neighbour's.
    auto painted = [](const QWidget* widget) -> std::optional<QRect> {
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            if (label->text().isEmpty() || label->wordWrap()) {
                return label->text().isEmpty() ? std::nullopt : std::optional(label->geometry());
            }
            const QRect text =
                label->style()->itemTextRect(label->fontMetrics(), label->contentsRect(),
                                             label->alignment(), label->isEnabled(), label->text());
            return text.translated(label->pos());
        }
        if (qobject_cast<const QAbstractButton*>(widget) ||
            qobject_cast<const QLineEdit*>(widget)) {
            return widget->geometry();
        }
        return std::nullopt;
    };
    for (int i = 0; i < shown.size(); ++i) {
        for (int j = i + 1; j < shown.size(); ++j) {
            QWidget* a = shown[i];
            QWidget* b = shown[j];
            const auto first = painted(a);
            const auto second = painted(b);
            if (first && second && a->parentWidget() == b->parentWidget() &&
                first->intersects(*second)) {
                trouble.overlaps << Where(*a) + QStringLiteral(" and ") + Where(*b);
            }
        }
    }
    if (auto* main = qobject_cast<QMainWindow*>(&window)) {
        for (QAction* top : main->menuBar()->actions()) {
            CheckWords(trouble, *main->menuBar(), top->text(), QStringLiteral("menu"));
            if (top->menu() != nullptr) {
                for (QAction* item : top->menu()->actions()) {
                    if (!item->isSeparator()) {
                        CheckWords(trouble, *top->menu(), item->text(), QStringLiteral("item"));
                    }
                }
            }
        }
    }
    return trouble;
}
