// SPDX-License-Identifier: MIT
// The name entry after a game that earns a place: tells the place when it loads, stores the
// name and the time when it closes.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <string>

#include "core/besttimes/BestTimes.h"

class QLabel;
class QLineEdit;
class QPushButton;

inline constexpr int kMaxNameLength = 10;

// "Congratulations you have placed 1st", "2nd", "3rd", then "4th" to "10th".
QString PlaceSentence(int place);
// The name box's prompt, in the player's language.
QString Prompt();

// The prompt left in place (in English or the player's language), in any case, or nothing typed at
// all; compared untrimmed.
bool IsAnon(const QString& typed);
// The name as the table holds it: "Anon" for IsAnon, control characters removed (a pasted
// line break must not split a line of the file), composed (NFC), cut to ten characters as the
// player sees them (grapheme clusters), in the code page with one '?' for each character it
// cannot hold.
std::string StoredName(const QString& typed);

class HiEntry : public QDialog {
    Q_OBJECT

public:
    // Finds the place of `time` when constructed. `then` is told the place
    // the entry took in the file once it is saved.
    HiEntry(BestTimes& times, Ticks time, BestTimes::Done then = {}, QWidget* parent = nullptr);
    // The program ending under an open dialog still stores the entry.
    ~HiEntry() override;

    void StoreEntryAndClose();

    // There is no cancel: Escape does nothing.
    void reject() override;

protected:
    // Any other close (window manager, Alt+F4, the program asked to end) stores the entry as
    // OK does, so an earned place is never lost.
    void closeEvent(QCloseEvent* event) override;

private:
    void StoreEntry();
    void ShowPlace();
    // What OK would store at this moment, kept by the best times for an end with no windows.
    void KeepDraft();

    BestTimes& times_;
    const Ticks time_;
    BestTimes::Done then_;
    int place_ = 0;
    bool stored_ = false;

    QLabel* placeText_ = nullptr;
    QLineEdit* playerName_ = nullptr;
    QPushButton* closeButton_ = nullptr;
};
