#include "besttimes/HiFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <filesystem>
#include <system_error>

#include "platform/Platform.h"
#include "shared/SharedRoutines.h"

namespace {

constexpr int kLines = 2 * kPlaces;
// More than 20 lines of the longest allowed length is never needed to decide.
constexpr qint64 kMaxHead = kLines * static_cast<qint64>(kMaxLineLength + 2);
// HiTable.dat.damaged, then .damaged.1 up to this.
constexpr int kMaxAsideNumber = 99;

bool MasksToLineBreak(unsigned char byte) {
    const unsigned char masked = byte ^ kScrambleMask;
    return masked == '\r' || masked == '\n';
}

std::string TimeText(Ticks time) {
    const int value = time;
    return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

std::optional<Ticks> ParseTime(const std::string& text) {
    std::size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == ' ' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    if (pos == text.size()) {
        return std::nullopt;
    }
    long magnitude = 0;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > 32768) {
            return std::nullopt;
        }
    }
    const long value = negative ? -magnitude : magnitude;
    if (value > 32767) {
        return std::nullopt;
    }
    return static_cast<Ticks>(value);
}

QString FileIn(const QString& folder) {
    return folder + QChar(platform::kPathSeparator) + QLatin1String(kHiFileName);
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
std::optional<QString> MoveAside(const QString& path, QString* reason) {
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
        *reason = file.errorString();
        return std::nullopt;
    }
    *reason = QStringLiteral("every name for a kept copy is already taken");
    return std::nullopt;
}

}  // namespace

std::string ScrambleText(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        c = static_cast<char>(static_cast<unsigned char>(c) ^ kScrambleMask);
    }
    return result;
}

std::string EncodeTable(const ZaprMod& table) {
    std::string bytes;
    for (int i = 1; i <= kPlaces; ++i) {
        std::string name;
        for (const char c : table.HiNames[i]) {
            if (!MasksToLineBreak(static_cast<unsigned char>(c)) && name.size() < kMaxLineLength) {
                name += c;
            }
        }
        bytes += ScrambleText(ReverseText(name)) + "\r\n";
        bytes += ScrambleText(ReverseText(TimeText(table.HiTimes[i]))) + "\r\n";
    }
    return bytes;
}

void DecodedTable::StoreIn(ZaprMod& table) const {
    for (int i = 1; i <= kPlaces; ++i) {
        table.HiNames[i] = names[i - 1];
        table.HiTimes[i] = times[i - 1];
    }
}

std::optional<DecodedTable> DecodeTable(std::string_view bytes, std::string* fault) {
    auto fail = [fault](std::string why) -> std::optional<DecodedTable> {
        if (fault != nullptr) {
            *fault = std::move(why);
        }
        return std::nullopt;
    };
    if (bytes.empty()) {
        return fail("the file is empty");
    }
    DecodedTable decoded;
    std::size_t pos = 0;
    int count = 0;
    while (count < kLines && pos < bytes.size()) {
        const std::size_t lf = bytes.find('\n', pos);
        const std::size_t end = lf == std::string_view::npos ? bytes.size() : lf;
        std::string_view line = bytes.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        pos = end + 1;
        ++count;
        if (line.size() > kMaxLineLength) {
            return fail("line " + std::to_string(count) + " is longer than " +
                        std::to_string(kMaxLineLength) + " characters");
        }
        std::string value = ReverseText(ScrambleText(line));
        const int place = (count + 1) / 2;
        if (count % 2 == 1) {
            // A stray CR inside a name line is what EncodeTable leaves out, so the loaded
            // table is already the one the next save writes.
            std::erase_if(value,
                          [](char c) { return MasksToLineBreak(static_cast<unsigned char>(c)); });
            decoded.names[place - 1] = std::move(value);
        } else if (const auto time = ParseTime(value)) {
            decoded.times[place - 1] = *time;
        } else {
            return fail("line " + std::to_string(count) + " does not hold a time");
        }
    }
    if (count < kLines) {
        return fail("it has only " + std::to_string(count) + " of its " + std::to_string(kLines) +
                    " lines");
    }
    return decoded;
}

HiLocations HiLocations::ForThisProgram() {
    return {QFile::decodeName(QByteArray::fromStdString(platform::ProgramFolder())),
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)};
}

HiFile::HiFile(ZaprMod& table, Tell tell, HiLocations where)
    : table_(table), tell_(std::move(tell)), where_(std::move(where)) {}

bool HiFile::ProgramFolderWritable() const {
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

QString HiFile::SavePath() const {
    return FileIn(ProgramFolderWritable() ? where_.programFolder : where_.dataFolder);
}

void HiFile::LoadTimes() {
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
            std::string why;
            if (const auto decoded =
                    DecodeTable(std::string_view(head.data(), head.size()), &why)) {
                decoded->StoreIn(table_);
                return;
            }
            fault = QString::fromStdString(why);
        }
    }
    file.close();

    table_.ResetTimes();
    QString moveReason;
    const std::optional<QString> aside = MoveAside(readPath, &moveReason);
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
                       .arg(moveReason);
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

bool HiFile::SaveTimes() {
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
    QString reason;
    if (!WriteFile(path, &reason)) {
        ReportSaveFailure(path, reason);
        return false;
    }
    saveFailureTold_ = false;
    return true;
}

bool HiFile::WriteFile(const QString& path, QString* reason) const {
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
        *reason = file.errorString();
        return false;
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
        *reason = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (overLink) {
        std::error_code error;
        std::filesystem::rename(ToFsPath(target), ToFsPath(path), error);
        if (error) {
            QFile::remove(target);
            *reason = QString::fromStdString(error.message());
            return false;
        }
    }
    return true;
}

void HiFile::ReportSaveFailure(const QString& path, const QString& reason) {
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
