// SPDX-License-Identifier: MIT
#include "ui/besttimes/HiEntry.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextBoundaryFinder>
#include <QThread>

#include "platform/Platform.h"
#include "ui/shell/Controls.h"
#include "ui/shell/TextFitting.h"

namespace {

constexpr char kPromptUpper[] = "ENTER YOUR NAME";
constexpr char kAnon[] = "Anon";

bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

}  // namespace

QString PlaceSentence(int place) {
    // One whole sentence for each ending, so that a language words each place its own way.
    switch (place) {
        case 1:
            //: The name entry after a new best time: the player's place among the ten.
            return HiEntry::tr("Congratulations you have placed 1st");
        case 2:
            return HiEntry::tr("Congratulations you have placed 2nd");
        case 3:
            return HiEntry::tr("Congratulations you have placed 3rd");
        default:
            //: %1 is the place, 4 to 10: "4th" ... "10th".
            return HiEntry::tr("Congratulations you have placed %1th").arg(place);
    }
}

QString Prompt() {
    //: Shown selected in the name box, so that typing replaces it. Left as it is, the entry
    //: is stored as "Anon".
    return HiEntry::tr("Enter Your Name");
}

bool IsAnon(const QString& typed) {
    const QString upper = typed.toUpper();
    return typed.isEmpty() || upper == QLatin1String(kPromptUpper) || upper == Prompt().toUpper();
}

std::string StoredName(const QString& typed) {
    const QString name = IsAnon(typed) ? QString::fromLatin1(kAnon) : typed;
    std::u32string kept;
    for (const char32_t c : name.toStdU32String()) {
        if (!IsControl(c)) {
            kept.push_back(c);
        }
    }
    // Composed first, so that an e typed with a combining accent is the code page's é. Then
    // counted and converted as the player sees characters: an emoji made of several code
    // points is one character, cut whole and shown as one '?'.
    const QString visible =
        QString::fromStdU32String(kept).normalized(QString::NormalizationForm_C);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, visible);
    std::string stored;
    int count = 0;
    qsizetype start = 0;
    for (qsizetype end = graphemes.toNextBoundary(); end != -1 && count < kMaxNameLength;
         end = graphemes.toNextBoundary()) {
        const std::string bytes =
            platform::ToCodePage(visible.mid(start, end - start).toStdU16String());
        stored += bytes.size() == 1 ? bytes : std::string("?");
        start = end;
        ++count;
    }
    return stored;
}

HiEntry::HiEntry(BestTimes& times, Ticks time, BestTimes::Done then, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      times_(times),
      time_(time),
      then_(std::move(then)) {
    setObjectName(QStringLiteral("HiEntry"));
    setWindowTitle(tr(kEntryTitle));
    setFixedSize(Px(4680), Px(1980));

    // Built in tab order. The prompt is selected, so that typing replaces it.
    playerName_ = new QLineEdit(Prompt(), this);
    playerName_->setObjectName(QStringLiteral("PlayerName"));
    playerName_->selectAll();
    PlaceTwips(*playerName_, 360, 840, 3855, 375);
    // No label names the box, so a screen reader is told what it is for.
    playerName_->setAccessibleName(tr("Your name"));
    placeText_ = MakeLabel(this, "PlaceText", QStringLiteral("PlaceText"), 360, 240, 3855, 255);
    // Not the default button: Enter in the name box must not press OK.
    closeButton_ = MakeCommandButton(this, "CloseButton", tr("OK"), kEntryOkBox);
    setTabOrder(playerName_, placeText_);
    setTabOrder(placeText_, closeButton_);
    connect(closeButton_, &QPushButton::clicked, this, &HiEntry::StoreEntryAndClose);
    FitCaptionsInRoom(*this, width());
    connect(playerName_, &QLineEdit::textChanged, this, &HiEntry::KeepDraft);

    playerName_->setFocus();

    // Load: the place against the table as the best times know it; the label keeps its own
    // name when there is none. The file is looked at again meanwhile, since another copy of
    // the game may have changed it, and the sentence follows.
    ShowPlace();
    connect(&times_, &BestTimes::Changed, this, &HiEntry::ShowPlace);
    times_.Refresh();
    KeepDraft();
}

HiEntry::~HiEntry() {
    StoreEntry();
}

void HiEntry::StoreEntryAndClose() {
    StoreEntry();
    accept();
}

void HiEntry::reject() {}

void HiEntry::closeEvent(QCloseEvent* event) {
    StoreEntry();
    QDialog::accept();
    event->accept();
}

void HiEntry::ShowPlace() {
    if (stored_) {
        return;
    }
    const int place = times_.PlaceOf(time_);
    if (place != 0 && place != place_) {
        placeText_->setText(PlaceSentence(place));
        FitFont(*placeText_, {placeText_->text()});
    }
    place_ = place;
}

void HiEntry::KeepDraft() {
    if (!stored_) {
        times_.SetDraft(BestTimes::Draft{StoredName(playerName_->text()), time_, then_});
    }
}

void HiEntry::StoreEntry() {
    if (stored_) {
        return;
    }
    stored_ = true;
    times_.SetDraft(std::nullopt);
    if (IsAnon(playerName_->text())) {
        playerName_->setText(QString::fromLatin1(kAnon));
    }
    // Placed against the file as it is when the entry is saved, which another copy of the
    // game may have changed; a dialog still open then tells the place the entry really took.
    // A time that takes no place fills nothing, and the file is still written as OK promises.
    times_.StoreEntry(StoredName(playerName_->text()), time_,
                      [self = QPointer<HiEntry>(this), then = then_](const StoredEntry& stored) {
                          if (self != nullptr && self->thread() == QThread::currentThread() &&
                              stored.place != 0 && stored.place != self->place_) {
                              self->place_ = stored.place;
                              self->placeText_->setText(PlaceSentence(stored.place));
                              FitFont(*self->placeText_, {self->placeText_->text()});
                          }
                          if (then) {
                              then(stored);
                          }
                      });
}
