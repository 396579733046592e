// SPDX-License-Identifier: MIT
// The one folder the program writes to: the best times, and beside them the game history.
#pragma once

#include <QByteArray>
#include <QString>

#include "core/shared/Result.h"

// A file of this name beside the executable makes a copy portable: it keeps its files in its
// own folder. The build tree has one; an installed program never does.
inline constexpr char kPortableMarker[] = "zaprion.portable";

// What the system says about the user's folders, as it says it: on Linux the bytes of the
// file system, which need not be valid UTF-8.
struct UserFolders {
    QByteArray xdgDataHome;  // $XDG_DATA_HOME
    QByteArray home;         // $HOME
    QByteArray accountHome;  // the account's home folder, for when HOME is not set
    QString appData;         // %APPDATA%

    static UserFolders OfThisUser();
};

// The program folder (`programFolder`, the system's bytes) when it holds kPortableMarker,
// whoever runs the program. Otherwise the per-user data folder: on Linux
// $XDG_DATA_HOME/zaprion when that is an absolute path (the XDG rules say to ignore a relative
// one), else <home>/.local/share/zaprion; on Windows %APPDATA%\zaprion. Fails, saying why,
// when there is no such folder, or when the chosen folder's name cannot be told to Qt without
// changing it (bytes that are not UTF-8): the files then go nowhere rather than elsewhere.
Result<QString> ChooseDataFolder(const QByteArray& programFolder, const UserFolders& user);

// ChooseDataFolder for this run of this program.
Result<QString> DataFolder();
