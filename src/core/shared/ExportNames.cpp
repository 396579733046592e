// SPDX-License-Identifier: MIT
// The hidden names the whole-file writer gives its files, on every platform.
#include "core/shared/WholeFileWriter.h"

#include "core/shared/FileSafety.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

namespace {
constexpr int kNameLetters = 6;
}  // namespace

QString FreshExportName(const QString& folder, const QString& path) {
    QString name = QLatin1Char('.') + QFileInfo(path).fileName() + QLatin1String(kExportInfix);
    for (int i = 0; i < kNameLetters; ++i) {
        static constexpr char kLetters[] =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        name += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(62)]);
    }
    return QDir(folder).filePath(name);
}

QStringList ExportLeftoverNames(const QString& folder) {
    // A dot, the target's name, the infix, the random letters. The folder is listed whole: Qt's
    // name filters are regular expressions, which must not run on the export's thread
    // (EndsInRandomLetters says why).
    const QLatin1String infix(kExportInfix);
    const QDir dir(folder);
    QStringList paths;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const qsizetype infixAt = name.size() - kNameLetters - infix.size();
        if (infixAt > 1 && name.startsWith(QLatin1Char('.')) &&
            QStringView(name).mid(infixAt, infix.size()) == infix &&
            EndsInRandomLetters(name, kNameLetters)) {
            paths << dir.filePath(name);
        }
    }
    return paths;
}
