// SPDX-License-Identifier: MIT
// Files on a real disk for the tests: reading them back, listing a folder, and the faults a
// save can meet, made on purpose and undone when the object goes away.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <sys/fsuid.h>
#include <sys/resource.h>
#include <unistd.h>

inline QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Everything in the folder, hidden names included.
inline QStringList Listing(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// Writes beyond the limit fail with EFBIG, as on a full disk; works for root too.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        const rlimit limit{bytes, old_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
};

// Root writes into read-only folders; a file-system uid of nobody makes permissions count.
class AsNobody {
public:
    AsNobody() {
        if (geteuid() == 0) {
            setfsgid(65534);
            setfsuid(65534);
        }
    }
    ~AsNobody() {
        if (geteuid() == 0) {
            setfsuid(0);
            setfsgid(0);
        }
    }
    AsNobody(const AsNobody&) = delete;
    AsNobody& operator=(const AsNobody&) = delete;
};

// A small tmpfs of our own, mounted for the test (as root only) and filled to the last block.
class SmallTmpfs {
public:
    explicit SmallTmpfs(const QString& mountPoint, const char* size = "64k")
        : mountPoint_(mountPoint) {
        mounted_ = geteuid() == 0 &&
                   QProcess::execute(
                       "mount", {"-t", "tmpfs", "-o",
                                 QStringLiteral("size=%1,mode=0755").arg(QString::fromLatin1(size)),
                                 "tmpfs", mountPoint}) == 0;
    }
    ~SmallTmpfs() {
        if (mounted_) {
            QProcess::execute("umount", {"-l", mountPoint_});
        }
    }
    bool Mounted() const { return mounted_; }

    // Writes a filler file until the file system refuses another byte.
    bool Fill() {
        QFile filler(mountPoint_ + "/filler");
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            return false;
        }
        const QByteArray block(512, 'f');
        while (filler.write(block) == block.size()) {
        }
        while (filler.write("f", 1) == 1) {
        }
        return true;
    }

private:
    QString mountPoint_;
    bool mounted_ = false;
};
