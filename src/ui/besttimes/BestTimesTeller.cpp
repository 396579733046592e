// SPDX-License-Identifier: MIT
#include "ui/besttimes/BestTimesTeller.h"

#include <QCoreApplication>

#include "platform/Platform.h"
#include "ui/shell/FailureWording.h"

namespace {

// Turns reports about the best-times file into messages, and decides which of them reach the
// player. The call operator filters a report through failureTold_ and passes the text from Words
// to show_; Words picks the message by kind and sends both kinds of damaged file to DamageWords.
// The wording functions keep no state, so they give the same text whether or not a failure has
// been told. UnsavedWords stands apart from this path and builds the list for the end of the
// program.
QString DamageWords(const BestTimesReport& report) {
    // Whole messages, one for each case, so that each language words them its own way.
    const QString file = Shown(report.path);
    const QString damage = CauseText(report.damage);
    if (report.kind == BestTimesReport::Kind::KeptAside) {
        // The new name is read only for a file that was moved; the other kind reports why the move
        // failed instead.
        const QString aside = Shown(report.aside);
        return report.atStart
                   //: %1 is the file, %2 the system's reason, %3 the name the old file was
                   //: kept under.
                   ? QCoreApplication::translate(
                         "BestTimesTeller",
                         "The best times could not be read from\n%1\n(%2).\n\n"
                         "The table of best times has been reset. The old file has been kept "
                         "as\n%3")
                         .arg(file, damage, aside)
                   : QCoreApplication::translate(
                         "BestTimesTeller",
                         "The best times could not be read from\n%1\n(%2).\n\n"
                         "The change is saved to the table as Zaprion last read it. The old "
                         "file has been kept as\n%3")
                         .arg(file, damage, aside);
    }
    // Two causes meet in this message: damage says why the file could not be read, failure why it
    // could not be moved aside.
    const QString failure = CauseText(report.failure);
    return report.atStart
               //: %1 is the file, %2 and %3 the system's reasons.
               ? QCoreApplication::translate(
                     "BestTimesTeller",
                     "The best times could not be read from\n%1\n(%2).\n\n"
                     "The table of best times has been reset. The old file could not be moved "
                     "aside (%3), so it has been left where it is. New best times cannot be "
                     "saved until it is moved or deleted.")
                     .arg(file, damage, failure)
               : QCoreApplication::translate(
                     "BestTimesTeller",
                     "The best times could not be read from\n%1\n(%2).\n\n"
                     "The change is saved to the table as Zaprion last read it. The old file "
                     "could not be moved aside (%3), so it has been left where it is. New best "
                     "times cannot be saved until it is moved or deleted.")
                     .arg(file, damage, failure);
}

}  // namespace

// Gives an empty string for a save that succeeded. A Failed report leaves the switch and is
// matched against the cases below, from the most particular to the general.
QString BestTimesTeller::Words(const BestTimesReport& report) {
    switch (report.kind) {
        case BestTimesReport::Kind::Saved:
            return {};
        case BestTimesReport::Kind::KeptAside:
        case BestTimesReport::Kind::NotKeptAside:
            return DamageWords(report);
        case BestTimesReport::Kind::Failed:
            break;
    }
    const Failure& failure = report.failure;
    // The two start cases come first because they speak of reading and playing on, while the
    // messages after them speak of a save. The same steps failing later in the run get the save
    // wording.
    if (report.atStart && failure.step == Failure::Step::ChooseFolder) {
        return QCoreApplication::translate(
                   "BestTimesTeller",
                   "The best times cannot be kept: %1.\n\n"
                   "Zaprion plays on with the default table, and new best times are kept only "
                   "while it is running.")
            .arg(FailureText(failure, FailedFile::BestTimes));
    }
    if (report.atStart && failure.step == Failure::Step::Read) {
        return QCoreApplication::translate(
                   "BestTimesTeller",
                   "The best times cannot be read from\n%1\n(%2).\n\n"
                   "Zaprion plays on with the default table and leaves the file as it is. New "
                   "best times cannot be saved while it cannot be read.")
            .arg(Shown(report.path), CauseText(failure));
    }
    // A path in keptIn means the new times are already on disk in a second file; when it is empty
    // they exist only in memory, and the last message says so.
    if (!report.keptIn.isEmpty()) {
        //: %1 is the best-times file, %2 the reason, %3 the file they are kept in.
        return QCoreApplication::translate(
                   "BestTimesTeller",
                   "The best times could not be saved to\n%1\n\nReason: %2\n\n"
                   "Your new best times are kept beside it, in\n%3\nZaprion saves them as "
                   "soon as it can, or when it next starts.")
            .arg(Shown(report.path), FailureText(failure, FailedFile::BestTimes),
                 Shown(report.keptIn));
    }
    //: %1 is the best-times file, %2 the reason.
    return QCoreApplication::translate(
               "BestTimesTeller",
               "The best times could not be saved to\n%1\n\nReason: %2\n\n"
               "They are kept while Zaprion is running, and Zaprion will try again to save "
               "them. Any it still cannot save when it ends are written to its error output.")
        .arg(Shown(report.path), FailureText(failure, FailedFile::BestTimes));
}

// The two lists are independent: with entries in both, the text holds both blocks, those kept
// beside the file first, and the one failure is given as the reason in each.
QString BestTimesTeller::UnsavedWords(const BestTimesFile::Unsaved& unsaved, const QString& path,
                                      const QString& pendingPath) {
    // Names are held as code page bytes and must be converted before they are shown. Time and name
    // go in through one arg call, so a name that contains "%1" is printed as it stands.
    const auto lines = [](const std::vector<PendingTime>& entries) {
        QString text;
        for (const PendingTime& entry : entries) {
            text += QStringLiteral("  %1  %2\n")
                        .arg(QString::fromStdString(FormatTime(entry.time)),
                             QString::fromStdU16String(platform::FromCodePage(entry.name)));
        }
        return text;
    };
    QString text;
    // The list is joined on after the placeholders are filled, so nothing in a player's name can
    // be taken for one of them.
    if (!unsaved.keptBeside.empty()) {
        //: On standard error as the program ends; %1 and %3 are files, %2 the reason. The
        //: lines that follow list the times and names.
        text += QCoreApplication::translate(
                    "BestTimesTeller",
                    "zaprion: these best times could not be saved to %1 (%2). They are kept "
                    "in %3 and saved when Zaprion next starts:\n")
                    .arg(Shown(path), FailureText(unsaved.failure, FailedFile::BestTimes),
                         Shown(pendingPath)) +
                lines(unsaved.keptBeside);
    }
    if (!unsaved.inMemory.empty()) {
        //: On standard error as the program ends; %1 is the file, %2 the reason. The lines
        //: that follow list the times and names.
        text += QCoreApplication::translate(
                    "BestTimesTeller",
                    "zaprion: these best times could not be saved to %1, nor kept for the "
                    "next start (%2):\n")
                    .arg(Shown(path), FailureText(unsaved.failure, FailedFile::BestTimes)) +
                lines(unsaved.inMemory);
    }
    return text;
}

// For the reports Failed, Failed, Saved, Failed the player sees the first and the last: the second
// is held back by the flag, and the save clears it.
void BestTimesTeller::operator()(const BestTimesReport& report) {
    switch (report.kind) {
        case BestTimesReport::Kind::Saved:
            failureTold_ = false;
            return;
        // A file kept aside is told each time and leaves the flag alone, so it neither silences a
        // later failure nor makes an earlier one due again.
        case BestTimesReport::Kind::KeptAside:
            break;
        case BestTimesReport::Kind::NotKeptAside:
        case BestTimesReport::Kind::Failed:
            // Each later failure has the same cause until a save succeeds.
            if (failureTold_) {
                return;
            }
            // Set before the message is shown, so that a further failure reported while a message
            // box is still open does not open a second one.
            failureTold_ = true;
            break;
    }
    // Calling an empty std::function throws, so without a receiver the report only updates the
    // flag.
    if (show_) {
        show_(Words(report));
    }
}
