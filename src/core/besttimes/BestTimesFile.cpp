#include "core/besttimes/BestTimesFile.h"

#include "core/besttimes/BestTimesCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <filesystem>
#include <system_error>

#include "core/shared/SharedRoutines.h"
#include "platform/Platform.h"

namespace {

constexpr int kLines = 2 * kPlaces;
// More than 20 lines of the longest allowed length is never needed to decide.
constexpr qint64 kMaxHead = kLines * static_cast<qint64>(kMaxLineLength + 2);
// HiTable.dat.damaged, then .damaged.1 up to this.
constexpr int kMaxAsideNumber = 99;

QString FileIn(const QString& folder) {
    return folder + QChar(platform::kPathSeparator) + QLatin1String(kBestTimesFileName);
}

// The platform takes paths as the system's own file-name bytes (the ANSI code page on Windows,
// UTF-8 on Linux), which is what QFile::encodeName gives.
std::string ToPlatform(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

std::filesystem::path ToFsPath(const QString& path) {
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

// Something of that name is there, be it a file, a folder or a dangling link.
bool Occupied(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

QString Shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// A save killed at the wrong moment leaves its temporary behind: QSaveFile's named copy
// (HiTable.dat.XXXXXX, linked in just before its final rename, or .new.XXXXXX and
// .probe.XXXXXX) or the finished HiTable.dat.new that was to replace a link. They are ours
// and would pile up, so a start removes them; kept-aside damaged files are never touched.
void RemoveLeftovers(const QString& folder) {
    if (folder.isEmpty()) {
        return;
    }
    // The six random letters mix upper and lower case; a player's own "HiTable.dat.backup"
    // does not, and is kept (a one-case random name, 3 % of rare kills, stays as litter).
    static const QRegularExpression leftover(
        QStringLiteral("^HiTable\\.dat(\\.new|(\\.new|\\.probe)?\\.(?=[A-Za-z]*[a-z])(?=[A-Za-z]*["
                       "A-Z])[A-Za-z]{6})$"));
    const QDir dir(folder);
    const QStringList names =
        dir.entryList({QStringLiteral("HiTable.dat.*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QFileInfo info(dir.filePath(name));
        if (leftover.match(name).hasMatch() && info.isFile() && !info.isSymLink()) {
            QFile::remove(info.filePath());
        }
    }
}

// Renames the file to the first free HiTable.dat.damaged[.n] beside it; never replaces one.
Result<QString> MoveAside(const QString& path) {
    for (int n = 0; n <= kMaxAsideNumber; ++n) {
        QString aside = path + QStringLiteral(".damaged");
        if (n > 0) {
            aside += QLatin1Char('.') + QString::number(n);
        }
        if (Occupied(aside)) {
            continue;
        }
        QFile file(path);
        if (file.rename(aside)) {
            return aside;
        }
        return Failure{file.errorString().toStdString()};
    }
    return Failure{"every name for a kept copy is already taken"};
}

}  // namespace

BestTimesLocations BestTimesLocations::ForThisProgram() {
    return {QFile::decodeName(QByteArray::fromStdString(platform::ProgramFolder())),
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)};
}

BestTimesFile::BestTimesFile(BestTimesTable& table, Tell tell, BestTimesLocations where)
    : table_(table), tell_(std::move(tell)), where_(std::move(where)) {}

bool BestTimesFile::ProgramFolderWritable() const {
    if (!programFolderWritable_) {
        // Try it rather than read permission bits: those lie for root and for Program Files.
        // QSaveFile's temporary leaves nothing behind, even when killed.
        bool writable = false;
        if (!where_.programFolder.isEmpty() && QFileInfo(where_.programFolder).isDir()) {
            QSaveFile probe(FileIn(where_.programFolder) + QStringLiteral(".probe"));
            writable = probe.open(QIODevice::WriteOnly);
            probe.cancelWriting();
        }
        programFolderWritable_ = writable;
    }
    return *programFolderWritable_;
}

QString BestTimesFile::SavePath() const {
    return FileIn(ProgramFolderWritable() ? where_.programFolder : where_.dataFolder);
}

void BestTimesFile::LoadTimes() {
    RemoveLeftovers(where_.programFolder);
    RemoveLeftovers(where_.dataFolder);
    const QString programPath = FileIn(where_.programFolder);
    const QString savePath = SavePath();
    // Where the program folder cannot be written, the data folder holds the newer file; one in
    // the program folder is read while there is none there yet.
    QString readPath;
    if (savePath != programPath && FileExists(ToPlatform(savePath))) {
        readPath = savePath;
    } else if (FileExists(ToPlatform(programPath))) {
        readPath = programPath;
    }
    if (readPath.isEmpty()) {
        table_.ResetTimes();
        SaveTimes();
        return;
    }

    QString fault;
    QFile file(readPath);
    if (!QFileInfo(readPath).isFile()) {
        fault = QStringLiteral("it is not an ordinary file");
    } else if (!file.open(QIODevice::ReadOnly)) {
        fault = file.errorString();
    } else {
        const QByteArray head = file.read(kMaxHead);
        if (file.error() != QFileDevice::NoError) {
            fault = file.errorString();
        } else {
            const auto decoded = DecodeTable(std::string_view(head.data(), head.size()));
            if (decoded) {
                decoded->StoreIn(table_);
                return;
            }
            fault = QString::fromStdString(decoded.reason());
        }
    }
    file.close();

    table_.ResetTimes();
    const Result<QString> aside = MoveAside(readPath);
    QString message = QStringLiteral(
                          "The best times could not be read from\n%1\n(%2).\n\n"
                          "The table of best times has been reset.")
                          .arg(Shown(readPath), fault);
    if (aside) {
        message += QStringLiteral(" The old file has been kept as\n%1").arg(Shown(*aside));
    } else {
        message += QStringLiteral(
                       " The old file could not be moved aside (%1), so it has been "
                       "left where it is.")
                       .arg(QString::fromStdString(aside.reason()));
        if (readPath == savePath) {
            damagedInPlace_ = readPath;
            message += QStringLiteral(
                " New best times cannot be saved until it is moved or "
                "deleted.");
            // That is the save failure, told already.
            saveFailureTold_ = true;
        }
    }
    if (tell_) {
        tell_(message);
    }
    if (damagedInPlace_.isEmpty()) {
        SaveTimes();
    }
}

bool BestTimesFile::SaveTimes() {
    const QString path = SavePath();
    if (!damagedInPlace_.isEmpty()) {
        if (Occupied(damagedInPlace_)) {
            ReportSaveFailure(path, QStringLiteral("the unreadable best-times file is still "
                                                   "there, and saving would overwrite it"));
            return false;
        }
        damagedInPlace_.clear();
    }
    if (!ProgramFolderWritable()) {
        QDir().mkpath(where_.dataFolder);
    }
    const Result<void> written = WriteFile(path);
    if (!written) {
        ReportSaveFailure(path, QString::fromStdString(written.reason()));
        return false;
    }
    saveFailureTold_ = false;
    return true;
}

Result<void> BestTimesFile::WriteFile(const QString& path) const {
    const std::string bytes = EncodeTable(table_);
    // QSaveFile would write through a link into whatever it points at; a link is replaced
    // instead, by renaming a finished file over it.
    const bool overLink = QFileInfo(path).isSymLink();
    const QString target = overLink ? path + QStringLiteral(".new") : path;
    if (overLink) {
        QFile::remove(target);
    }
    QSaveFile file(target);
    // Unbuffered: a buffered QSaveFile (Qt 6.4) commits a file cut short when the disk fills
    // up during its final flush. Writing directly shows the short write, and writing the rest
    // again brings out the system's reason.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return Failure{file.errorString().toStdString()};
    }
    const char* data = bytes.data();
    auto left = static_cast<qint64>(bytes.size());
    while (left > 0) {
        const qint64 written = file.write(data, left);
        if (written <= 0) {
            break;
        }
        data += written;
        left -= written;
    }
    if (left > 0 || !file.commit()) {
        const std::string reason = file.errorString().toStdString();
        file.cancelWriting();
        return Failure{reason};
    }
    if (overLink) {
        std::error_code error;
        std::filesystem::rename(ToFsPath(target), ToFsPath(path), error);
        if (error) {
            QFile::remove(target);
            return Failure{error.message()};
        }
    }
    return {};
}

void BestTimesFile::ReportSaveFailure(const QString& path, const QString& reason) {
    if (saveFailureTold_) {
        return;
    }
    saveFailureTold_ = true;
    if (tell_) {
        tell_(QStringLiteral("The best times could not be saved to\n%1\n\nReason: %2\n\n"
                             "They are kept while Zaprion is running, and Zaprion will try "
                             "again when they next change.")
                  .arg(Shown(path), reason));
    }
}
