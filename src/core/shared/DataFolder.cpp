// SPDX-License-Identifier: MIT
#include "core/shared/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/Platform.h"

namespace {

// Works out where the program keeps its files, without creating anything. DataFolder collects the
// program's own folder and, through OfThisUser, the user's folders, then hands both to
// ChooseDataFolder. That function reads no environment itself: apart from its arguments it depends
// only on the platform and on whether the marker file exists. The first candidate that fits wins,
// and a Failure comes back when none does.
constexpr char kFolderName[] = "zaprion";

// Empty, relative and unset all count as not given.
bool Given(const QString& path) {
    return !path.isEmpty() && QDir::isAbsolutePath(path);
}

}  // namespace

UserFolders UserFolders::OfThisUser() {
    return {qEnvironmentVariable("XDG_DATA_HOME"), qEnvironmentVariable("HOME"),
            QFile::decodeName(QByteArray::fromStdString(platform::AccountHomeFolder())),
            qEnvironmentVariable("APPDATA")};
}

Result<QString> ChooseDataFolder(const QString& programFolder, const UserFolders& user) {
    // An empty folder must be ruled out first: QDir takes an empty path as the current directory,
    // so a marker there would count.
    if (!programFolder.isEmpty() &&
        QFileInfo(QDir(programFolder).filePath(QLatin1String(kPortableMarker))).exists()) {
        return QDir::cleanPath(programFolder);
    }
#ifdef Q_OS_WIN
    if (!Given(QDir::fromNativeSeparators(user.appData))) {
        return Failure{Failure::Step::ChooseFolder,
                       {},
                       "APPDATA does not name a folder, so there is no folder of your own to "
                       "keep them in"};
    }
    return QDir::cleanPath(QDir::fromNativeSeparators(user.appData)) + QLatin1Char('/') +
           QLatin1String(kFolderName);
#else
    if (Given(user.xdgDataHome)) {
        return QDir::cleanPath(user.xdgDataHome) + QLatin1Char('/') + QLatin1String(kFolderName);
    }
    // An unset, empty or relative HOME falls back to the account's home, which must pass the same
    // test.
    const QString home = Given(user.home) ? user.home : user.accountHome;
    if (!Given(home)) {
        return Failure{Failure::Step::ChooseFolder,
                       {},
                       "neither HOME nor your user account names a home folder, so there is no "
                       "folder of your own to keep them in"};
    }
    // cleanPath drops the trailing slash, so "/home/a/" gives "/home/a/.local/share" before the
    // folder name is added.
    return QDir::cleanPath(home + QStringLiteral("/.local/share/")) + QLatin1Char('/') +
           QLatin1String(kFolderName);
#endif
}

Result<QString> DataFolder() {
    return ChooseDataFolder(QFile::decodeName(QByteArray::fromStdString(platform::ProgramFolder())),
                            UserFolders::OfThisUser());
}
