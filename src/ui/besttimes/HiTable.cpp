// SPDX-License-Identifier: MIT
#include "ui/besttimes/HiTable.h"

#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "platform/Platform.h"
#include "ui/besttimes/SpokenRow.h"
#include "ui/main/ImageStore.h"
#include "ui/shell/AppSetup.h"
#include "ui/shell/Controls.h"
#include "ui/shell/TextFitting.h"

namespace {

constexpr int kRowStep = 360;

// The separator labels of rows 1 to 10, named as they were laid out.
constexpr std::array<const char*, kPlaces> kSeparatorNames = {
    "Label11", "Label14", "Label13", "Label12", "Label18",
    "Label17", "Label16", "Label15", "Label21", "Label20"};

}  // namespace

bool ConfirmClearTimes(QWidget* parent) {
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(kProgramTitle),
                    HiTable::tr("Clear all ten best times?"), QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setObjectName(QStringLiteral("ConfirmClear"));
    // The Hall of Fame opens with the focus on Reset Times: a stray Enter must not clear.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

HiTable::HiTable(BestTimes& times, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      times_(times) {
    setObjectName(QStringLiteral("HiTable"));
    setWindowTitle(tr(kHallTitle));
    setWindowIcon(BubbleIcon("bubble-i"));
    setFixedSize(Px(5550), Px(5250));

    hiFrame_ = new QGroupBox(tr("Top Ten Times"), this);
    hiFrame_->setObjectName(QStringLiteral("HiFrame"));
    PlaceTwips(*hiFrame_, 120, 240, 5295, 3975);

    QFont separatorFont(QStringLiteral("MS Sans Serif"));
    separatorFont.setPointSizeF(9.75);
    separatorFont.setBold(true);
    for (int i = 1; i <= kPlaces; ++i) {
        // A screen reader reads each place as one line, not as three loose labels.
        rows_[i] = MakeSpokenRow(hiFrame_, 0, kRowStep * i, 5295, 255);
        nameLabels_[i] =
            MakeLabel(rows_[i], QStringLiteral("HName%1").arg(i), "", 120, 0, 3135, 255);
        QLabel* separator = MakeLabel(rows_[i], QString::fromLatin1(kSeparatorNames[i - 1]), ":-",
                                      3720, 0, 375, 255);
        separator->setFont(separatorFont);
        timeLabels_[i] =
            MakeLabel(rows_[i], QStringLiteral("Score%1").arg(i), "", 4080, 0, 1095, 255);
    }

    // Built in tab order: "Reset Times" takes the focus.
    resetButton_ = MakeCommandButton(this, "CmdReset", tr("Reset Times"), kHallResetBox);
    //: Closes the dialog. Written "O.K" on purpose; use the usual word for OK.
    okButton_ = MakeCommandButton(this, "CmdOK", tr("O.K"), kHallOkBox);
    setTabOrder(resetButton_, okButton_);
    resetButton_->setFocus();
    connect(resetButton_, &QPushButton::clicked, this, &HiTable::ResetTimesIfConfirmed);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
    FitCaptionsInRoom(*this, width());

    // The table as the best times know it, and as the file holds it once looked at again:
    // another copy of the game may have changed it.
    FillRows();
    connect(&times_, &BestTimes::Changed, this, &HiTable::FillRows);
    times_.Refresh();
}

void HiTable::ResetTimesIfConfirmed() {
    if (!ConfirmClearTimes(this)) {
        return;
    }
    times_.ResetTimes();
}

void HiTable::FillRows() {
    const BestTimesTable& table = times_.Table();
    for (int i = 1; i <= kPlaces; ++i) {
        nameLabels_[i]->setText(QString::fromStdU16String(platform::FromCodePage(table.names[i])));
        timeLabels_[i]->setText(QString::fromStdString(FormatTime(table.times[i])));
        const QString place = OrdinalText(i);
        const QString name = nameLabels_[i]->text();
        const QString time = timeLabels_[i]->text();
        rows_[i]->setAccessibleName(
            name.isEmpty()
                //: A row of the Hall of Fame as a screen reader reads it: place and time.
                ? tr("%1, %2", "place, time").arg(place, time)
                //: A row of the Hall of Fame as a screen reader reads it: place, name and time.
                : tr("%1, %2, %3", "place, name, time").arg(place, name, time));
    }
}
