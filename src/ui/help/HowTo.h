// SPDX-License-Identifier: MIT
// The How-to-play dialog: the rules of the game in a locked text box, and "O.K".
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// The rules, one paragraph that the text box wraps.
extern const char* const kRulesText;

class HowTo : public QDialog {
    Q_OBJECT

public:
    explicit HowTo(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPlainTextEdit* play_ = nullptr;
    QPushButton* exitBtn_ = nullptr;
};
