// SPDX-License-Identifier: MIT
// The hidden names the whole-file writer gives its files, on every platform.
#include "core/shared/WholeFileWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {
// Makes and recognises hidden export names; both functions use this count, so changing it alters
// the names made and the names matched together.
constexpr int kNameLetters = 6;
}  // namespace

QString FreshExportName(const QString& folder, const QString& path) {
    QString name = QLatin1Char('.') + QFileInfo(path).fileName() + QLatin1String(kExportInfix);
    for (int i = 0; i < kNameLetters; ++i) {
        static constexpr char kLetters[] =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        // bounded(62) gives 0 to 61, covering the 26 + 26 + 10 characters, so the array's closing
        // null is never picked.
        name += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(62)]);
    }
    return QDir(folder).filePath(name);
}

QStringList ExportLeftoverNames(const QString& folder) {
    static const QRegularExpression ours(QStringLiteral("^\\..+") +
                                         QRegularExpression::escape(QLatin1String(kExportInfix)) +
                                         QStringLiteral("[A-Za-z0-9]{%1}$").arg(kNameLetters));
    const QDir dir(folder);
    QStringList paths;
    // The wildcard only narrows the listing; QDir::Hidden is needed because these names start with
    // a dot.
    for (const QString& name :
         dir.entryList({QLatin1Char('*') + QLatin1String(kExportInfix) + QLatin1Char('*')},
                       QDir::Files | QDir::Hidden | QDir::System)) {
        // The anchored pattern drops near misses such as ".a.zaprion-export-abc", whose tail has
        // three characters instead of six.
        if (ours.match(name).hasMatch()) {
            paths << dir.filePath(name);
        }
    }
    return paths;
}
