// SPDX-License-Identifier: MIT
#include "ui/BestTimesTeller.h"

#include <QCoreApplication>
#include <QDir>

#include "core/shared/FileSafety.h"
#include "platform/Platform.h"

namespace {

QString Shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString Reason(const Failure& failure) {
    return QString::fromStdString(failure.reason);
}

QString NoFolderReason(const Failure& failure) {
    if (failure.file.isEmpty()) {
        //: %1 is the system's reason. The sentence goes on after it in other messages.
        return QCoreApplication::translate("BestTimesTeller",
                                           "%1, so there is no folder of your own to keep them in")
            .arg(Reason(failure));
    }
    return QCoreApplication::translate("BestTimesTeller",
                                       "the name of the folder %1 cannot be used (%2)")
        .arg(Shown(failure.file), Reason(failure));
}

// Why a save failed, as the player reads it after "Reason:".
QString SaveReason(const Failure& failure) {
    switch (failure.step) {
        case Failure::Step::ChooseFolder:
            return NoFolderReason(failure);
        case Failure::Step::CreateFolder:
            return QCoreApplication::translate("BestTimesTeller",
                                               "the folder %1 cannot be made: %2")
                .arg(Shown(failure.file), Reason(failure));
        case Failure::Step::CheckKind:
            //: %2 is what the path is instead, e.g. "a folder".
            return QCoreApplication::translate("BestTimesTeller",
                                               "%1 is not a regular file (it is %2)")
                .arg(Shown(failure.file), Reason(failure));
        case Failure::Step::WaitForLock: {
            const int seconds = kLockWaitMs / 1000;
            //: %1 is the lock file's path.
            return QCoreApplication::translate(
                       "BestTimesTeller",
                       "another copy of Zaprion kept the best times locked for more than %n "
                       "seconds (%1)",
                       nullptr, seconds)
                .arg(Shown(failure.file));
        }
        case Failure::Step::Lock:
            if (failure.reason.empty()) {
                return QCoreApplication::translate("BestTimesTeller",
                                                   "the lock file %1 could not be made")
                    .arg(Shown(failure.file));
            }
            return QCoreApplication::translate("BestTimesTeller",
                                               "the lock file %1 cannot be made: %2")
                .arg(Shown(failure.file), Reason(failure));
        case Failure::Step::Read:
            return QCoreApplication::translate(
                       "BestTimesTeller",
                       "the best-times file cannot be read (%1), and saving would overwrite it")
                .arg(Reason(failure));
        case Failure::Step::KeepAside:
            return QCoreApplication::translate(
                "BestTimesTeller",
                "the unreadable best-times file is still there, and saving would "
                "overwrite it");
        default:
            return Reason(failure);
    }
}

QString DamageWords(const BestTimesReport& report) {
    // Whole messages, one for each case, so that each language words them its own way.
    const QString file = Shown(report.path);
    const QString damage = Reason(report.damage);
    if (report.kind == BestTimesReport::Kind::KeptAside) {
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
    const QString failure = Reason(report.failure);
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
    if (report.atStart && failure.step == Failure::Step::ChooseFolder) {
        return QCoreApplication::translate(
                   "BestTimesTeller",
                   "The best times cannot be kept: %1.\n\n"
                   "Zaprion plays on with the default table, and new best times are kept only "
                   "while it is running.")
            .arg(NoFolderReason(failure));
    }
    if (report.atStart && failure.step == Failure::Step::Read) {
        return QCoreApplication::translate(
                   "BestTimesTeller",
                   "The best times cannot be read from\n%1\n(%2).\n\n"
                   "Zaprion plays on with the default table and leaves the file as it is. New "
                   "best times cannot be saved while it cannot be read.")
            .arg(Shown(report.path), Reason(failure));
    }
    if (!report.keptIn.isEmpty()) {
        //: %1 is the best-times file, %2 the reason, %3 the file they are kept in.
        return QCoreApplication::translate(
                   "BestTimesTeller",
                   "The best times could not be saved to\n%1\n\nReason: %2\n\n"
                   "Your new best times are kept beside it, in\n%3\nZaprion saves them as "
                   "soon as it can, or when it next starts.")
            .arg(Shown(report.path), SaveReason(failure), Shown(report.keptIn));
    }
    //: %1 is the best-times file, %2 the reason.
    return QCoreApplication::translate(
               "BestTimesTeller",
               "The best times could not be saved to\n%1\n\nReason: %2\n\n"
               "They are kept while Zaprion is running, and Zaprion will try again to save "
               "them. Any it still cannot save when it ends are written to its error output.")
        .arg(Shown(report.path), SaveReason(failure));
}

QString BestTimesTeller::UnsavedWords(const BestTimesFile::Unsaved& unsaved, const QString& path,
                                      const QString& pendingPath) {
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
    if (!unsaved.keptBeside.empty()) {
        //: On standard error as the program ends; %1 and %3 are files, %2 the reason. The
        //: lines that follow list the times and names.
        text += QCoreApplication::translate(
                    "BestTimesTeller",
                    "zaprion: these best times could not be saved to %1 (%2). They are kept "
                    "in %3 and saved when Zaprion next starts:\n")
                    .arg(Shown(path), SaveReason(unsaved.failure), Shown(pendingPath)) +
                lines(unsaved.keptBeside);
    }
    if (!unsaved.inMemory.empty()) {
        //: On standard error as the program ends; %1 is the file, %2 the reason. The lines
        //: that follow list the times and names.
        text += QCoreApplication::translate(
                    "BestTimesTeller",
                    "zaprion: these best times could not be saved to %1, nor kept for the "
                    "next start (%2):\n")
                    .arg(Shown(path), SaveReason(unsaved.failure)) +
                lines(unsaved.inMemory);
    }
    return text;
}

void BestTimesTeller::operator()(const BestTimesReport& report) {
    switch (report.kind) {
        case BestTimesReport::Kind::Saved:
            failureTold_ = false;
            return;
        case BestTimesReport::Kind::KeptAside:
            break;
        case BestTimesReport::Kind::NotKeptAside:
        case BestTimesReport::Kind::Failed:
            // Each later failure has the same cause until a save succeeds.
            if (failureTold_) {
                return;
            }
            failureTold_ = true;
            break;
    }
    if (show_) {
        show_(Words(report));
    }
}
