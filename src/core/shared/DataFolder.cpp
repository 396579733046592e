// SPDX-License-Identifier: MIT
#include "core/shared/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

#include "platform/Platform.h"

namespace {

constexpr char kFolderName[] = "zaprion";

// Empty, relative and unset all count as not given.
#ifdef Q_OS_WIN
bool Given(const QString& path) {
    return !path.isEmpty() && QDir::isAbsolutePath(path);
}
#else
bool Given(const QByteArray& path) {
    return path.startsWith('/');
}
#endif

bool HasMarker(const QByteArray& folder) {
#ifdef Q_OS_WIN
    return QFileInfo(QDir(QFile::decodeName(folder)).filePath(QLatin1String(kPortableMarker)))
        .exists();
#else
    // By the bytes: a folder whose name is not UTF-8 still has its marker.
    struct stat st {};
    return ::stat((folder + '/' + kPortableMarker).constData(), &st) == 0;
#endif
}

Failure NoFolder(Failure::Cause cause, const QString& name = {}) {
    Failure failure{Failure::Step::ChooseFolder, name, {}};
    failure.cause = cause;
    return failure;
}

// The folder as Qt names it, provided Qt's name leads back to the very same bytes; a name that
// is not UTF-8 would otherwise lead to another folder.
Result<QString> AsQtPath(const QByteArray& folder) {
    const QString name = QFile::decodeName(folder);
    if (QFile::encodeName(name) != folder) {
        return NoFolder(Failure::Cause::NotUtf8, name);
    }
    return QDir::cleanPath(name);
}

}  // namespace

UserFolders UserFolders::OfThisUser() {
    return {qgetenv("XDG_DATA_HOME"), qgetenv("HOME"),
            QByteArray::fromStdString(platform::AccountHomeFolder()),
            qEnvironmentVariable("APPDATA")};
}

Result<QString> ChooseDataFolder(const QByteArray& programFolder, const UserFolders& user) {
    if (!programFolder.isEmpty() && HasMarker(programFolder)) {
        return AsQtPath(programFolder);
    }
#ifdef Q_OS_WIN
    if (!Given(QDir::fromNativeSeparators(user.appData))) {
        return NoFolder(Failure::Cause::NoAppData);
    }
    return QDir::cleanPath(QDir::fromNativeSeparators(user.appData)) + QLatin1Char('/') +
           QLatin1String(kFolderName);
#else
    if (Given(user.xdgDataHome)) {
        return AsQtPath(user.xdgDataHome + '/' + kFolderName);
    }
    const QByteArray home = Given(user.home) ? user.home : user.accountHome;
    if (!Given(home)) {
        return NoFolder(Failure::Cause::NoHome);
    }
    return AsQtPath(home + "/.local/share/" + kFolderName);
#endif
}

Result<QString> DataFolder() {
    return ChooseDataFolder(QByteArray::fromStdString(platform::ProgramFolder()),
                            UserFolders::OfThisUser());
}
