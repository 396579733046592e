// SPDX-License-Identifier: MIT
#include "ui/shell/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace {

bool IsEnglish(const QLocale& locale) {
    // "C" and "POSIX" are the system's untranslated messages, which are English.
    return locale.language() == QLocale::English || locale.language() == QLocale::C;
}

// English numbers read as they always have: no group separators.
void UseEnglish(const QLocale& locale) {
    QLocale english = IsEnglish(locale) && locale.language() != QLocale::C
                          ? locale
                          : QLocale(QLocale::English, QLocale::UnitedStates);
    english.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(english);
}

std::unique_ptr<QTranslator> QtOwnTranslation(const QLocale& locale) {
    // windeployqt ships them as qt_<language>.qm, which loads qtbase_<language>.qm.
    for (const QString& folder : QtTranslationFolders()) {
        for (const QString& name : {QStringLiteral("qtbase"), QStringLiteral("qt")}) {
            auto qt = std::make_unique<QTranslator>(QCoreApplication::instance());
            if (qt->load(locale, name, QStringLiteral("_"), folder)) {
                return qt;
            }
        }
    }
    return nullptr;
}

}  // namespace

QStringList QtTranslationFolders() {
    return {QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}

QString InstallTranslations(const QStringList& preferred, const QString& folder) {
    for (const QString& name : preferred) {
        const QLocale locale(name);
        if (IsEnglish(locale)) {
            UseEnglish(locale);
            return QStringLiteral("en");
        }
        auto own = std::make_unique<QTranslator>(QCoreApplication::instance());
        if (!own->load(locale, QStringLiteral("zaprion"), QStringLiteral("_"), folder) ||
            own->isEmpty()) {
            continue;
        }
        QCoreApplication::installTranslator(own.release());
        // Qt's own buttons and dialogs in the same language; without them, in English.
        if (auto qt = QtOwnTranslation(locale)) {
            QCoreApplication::installTranslator(qt.release());
        }
        QLocale::setDefault(locale);
        return locale.name();
    }
    UseEnglish(QLocale::c());
    return QStringLiteral("en");
}
