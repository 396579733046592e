// SPDX-License-Identifier: MIT
// The Hall of Fame: the ten best times, and a reset of the table.
#pragma once

#include <QDialog>
#include <array>

#include "core/besttimes/BestTimes.h"

class QGroupBox;
class QLabel;
class QPushButton;

// "Clear all ten best times?" with Yes and No; No is the default and Escape's answer.
// True only for Yes.
bool ConfirmClearTimes(QWidget* parent);

class HiTable : public QDialog {
    Q_OBJECT

public:
    // The rows are filled before it is shown, and again
    // whenever the best times change while it is open.
    explicit HiTable(BestTimes& times, QWidget* parent = nullptr);

    // Asks first; No, the default, leaves the table as it is.
    void ResetTimesIfConfirmed();

private:
    void FillRows();

    BestTimes& times_;

    QGroupBox* hiFrame_ = nullptr;
    // Indexed by place, 1 to 10, like the table.
    std::array<QWidget*, kPlaces + 1> rows_{};
    std::array<QLabel*, kPlaces + 1> nameLabels_{};
    std::array<QLabel*, kPlaces + 1> timeLabels_{};
    QPushButton* resetButton_ = nullptr;
    QPushButton* okButton_ = nullptr;
};
