// SPDX-License-Identifier: MIT
#include "ui/shell/FailureWording.h"

#include <QCoreApplication>
#include <QDir>

#include "core/besttimes/BestTimesCodec.h"
#include "core/shared/FileSafety.h"

namespace {

// Each kind its own sentence, so that each language words it its own way.
QString NotRegularText(const Failure& failure) {
    const QString file = Shown(failure.file);
    switch (failure.found) {
        case FileKind::Directory:
            //: %1 is a path.
            return QCoreApplication::translate("FailureWording",
                                               "%1 is a folder, not a regular file")
                .arg(file);
        case FileKind::SymLink:
            return QCoreApplication::translate("FailureWording",
                                               "%1 is a symbolic link, not a regular file")
                .arg(file);
        case FileKind::Fifo:
            //: A FIFO is a named pipe.
            return QCoreApplication::translate("FailureWording", "%1 is a FIFO, not a regular file")
                .arg(file);
        case FileKind::Socket:
            return QCoreApplication::translate("FailureWording",
                                               "%1 is a socket, not a regular file")
                .arg(file);
        case FileKind::Device:
            return QCoreApplication::translate("FailureWording",
                                               "%1 is a device, not a regular file")
                .arg(file);
        case FileKind::Hidden:
            //: %1 is a path.
            return QCoreApplication::translate(
                       "FailureWording",
                       "%1 is marked hidden or as a system file, so Zaprion does not take it for "
                       "its best times")
                .arg(file);
        case FileKind::Missing:
        case FileKind::Regular:
        case FileKind::Other:
            break;
    }
    return QCoreApplication::translate("FailureWording", "%1 is not a regular file").arg(file);
}

QString NoFolderText(const Failure& failure) {
    if (failure.cause == Failure::Cause::NoHome) {
        //: "them" are the best times; the message goes on after this.
        return QCoreApplication::translate(
            "FailureWording",
            "neither HOME nor your user account names a home folder, so there is no folder "
            "of your own to keep them in");
    }
    if (failure.cause == Failure::Cause::NoAppData) {
        //: "them" are the best times; the message goes on after this.
        return QCoreApplication::translate(
            "FailureWording",
            "APPDATA does not name a folder, so there is no folder of your own to keep "
            "them in");
    }
    //: %1 is the folder, %2 why its name cannot be used.
    return QCoreApplication::translate("FailureWording",
                                       "the name of the folder %1 cannot be used (%2)")
        .arg(Shown(failure.file), CauseText(failure));
}

QString LockHeldText(const Failure& failure, FailedFile file) {
    const int seconds = kLockWaitMs / 1000;
    switch (file) {
        case FailedFile::BestTimes:
            //: %1 is the lock file's path.
            return QCoreApplication::translate(
                       "FailureWording",
                       "another copy of Zaprion kept the best times locked for more than %n "
                       "seconds (%1)",
                       nullptr, seconds)
                .arg(Shown(failure.file));
        case FailedFile::History:
            break;
    }
    //: %1 is the lock file's path.
    return QCoreApplication::translate(
               "FailureWording",
               "another copy of Zaprion kept the game history locked for more than %n seconds "
               "(%1)",
               nullptr, seconds)
        .arg(Shown(failure.file));
}

}  // namespace

QString Shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString CauseText(const Failure& failure) {
    switch (failure.cause) {
        case Failure::Cause::Other:
            break;
        case Failure::Cause::DiskFull:
            // SQLite calls most of a full disk's refusals a "disk I/O error".
            return QCoreApplication::translate("FailureWording", "the disk is full");
        case Failure::Cause::AllNamesTaken:
            return QCoreApplication::translate("FailureWording",
                                               "every name for a kept copy is already taken");
        case Failure::Cause::Interrupted:
            return QCoreApplication::translate("FailureWording",
                                               "Zaprion ended before it was done");
        case Failure::Cause::NewerVersion:
            return QCoreApplication::translate("FailureWording",
                                               "a newer version of Zaprion wrote it");
        case Failure::Cause::EmptyFile:
            return QCoreApplication::translate("FailureWording", "the file is empty");
        case Failure::Cause::LineTooLong:
            //: %1 is the number of a line of the file, %2 the most characters a line may hold.
            return QCoreApplication::translate("FailureWording",
                                               "line %1 is longer than %2 characters")
                .arg(failure.line)
                .arg(kMaxLineLength);
        case Failure::Cause::NotATime:
            //: %1 is the number of a line of the file.
            return QCoreApplication::translate("FailureWording", "line %1 does not hold a time")
                .arg(failure.line);
        case Failure::Cause::TooFewLines:
            //: %1 is how many lines the file has, %2 how many it should have.
            return QCoreApplication::translate("FailureWording", "it has only %1 of its %2 lines")
                .arg(failure.line)
                .arg(2 * kPlaces);
        case Failure::Cause::NotUtf8:
            //: Said of a folder's name.
            return QCoreApplication::translate("FailureWording", "it is not valid UTF-8");
        case Failure::Cause::NoAppData:
            return QCoreApplication::translate("FailureWording", "APPDATA does not name a folder");
        case Failure::Cause::NoHome:
            return QCoreApplication::translate(
                "FailureWording", "neither HOME nor your user account names a home folder");
    }
    return QString::fromStdString(failure.reason);
}

QString FailureText(const Failure& failure, FailedFile file) {
    const bool bestTimes = file == FailedFile::BestTimes;
    QString cause = CauseText(failure);
    switch (failure.step) {
        case Failure::Step::ChooseFolder:
            return NoFolderText(failure);
        case Failure::Step::CreateFolder:
            //: %1 is the folder, %2 the system's reason.
            return QCoreApplication::translate("FailureWording",
                                               "the folder %1 cannot be created: %2")
                .arg(Shown(failure.file), cause);
        case Failure::Step::CheckKind:
            return NotRegularText(failure);
        case Failure::Step::WaitForLock:
            return LockHeldText(failure, file);
        case Failure::Step::Lock:
            if (failure.reason.empty()) {
                return QCoreApplication::translate("FailureWording",
                                                   "the lock file %1 could not be made")
                    .arg(Shown(failure.file));
            }
            //: %1 is the lock file, %2 the system's reason.
            return QCoreApplication::translate("FailureWording",
                                               "the lock file %1 cannot be made: %2")
                .arg(Shown(failure.file), cause);
        case Failure::Step::Read:
            if (bestTimes) {
                //: %1 is the system's reason.
                return QCoreApplication::translate(
                           "FailureWording",
                           "the best-times file cannot be read (%1), and saving would overwrite "
                           "it")
                    .arg(cause);
            }
            [[fallthrough]];
        case Failure::Step::Decode:
            //: "it" is the file named before; %1 is the system's reason.
            return QCoreApplication::translate("FailureWording", "it cannot be read: %1")
                .arg(cause);
        case Failure::Step::Write:
        case Failure::Step::Replace:
            //: "it" is the file named before; %1 is the system's reason.
            return QCoreApplication::translate("FailureWording", "it cannot be written: %1")
                .arg(cause);
        case Failure::Step::KeepAside:
            if (bestTimes) {
                return QCoreApplication::translate(
                    "FailureWording",
                    "the unreadable best-times file is still there, and saving would "
                    "overwrite it");
            }
            //: "it" is the file named before; %1 is the system's reason.
            return QCoreApplication::translate("FailureWording", "it cannot be moved aside: %1")
                .arg(cause);
        case Failure::Step::OpenDatabase:
            //: "it" is the game history; %1 is the system's reason.
            return QCoreApplication::translate("FailureWording", "it cannot be opened: %1")
                .arg(cause);
        case Failure::Step::Query:
            //: "it" is the game history; %1 is the system's reason.
            return QCoreApplication::translate("FailureWording", "it cannot be prepared: %1")
                .arg(cause);
    }
    return cause;
}
