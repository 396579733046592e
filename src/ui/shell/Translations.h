// SPDX-License-Identifier: MIT
// The program in the desktop's language: its own texts and Qt's, numbers and dates.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

// Where the program's own translations are built in.
inline constexpr char kTranslationsFolder[] = ":/i18n";

// Installs the program's translation for the first of `preferred` (the desktop's languages,
// most wanted first) that it has, with Qt's own translation for that language, and makes that
// language the default locale. A language is taken only from a translation that loads and
// holds texts, so a missing, damaged or empty file leaves the program in English, as does an
// English language listed before any translated one. Returns the language's locale name
// ("de_DE", "fr_CH"), or "en" for English. Needs the application object; call it once.
QString InstallTranslations(const QStringList& preferred = QLocale::system().uiLanguages(),
                            const QString& folder = QString::fromLatin1(kTranslationsFolder));

// The folders Qt's own translations (qtbase_de.qm, or windeployqt's qt_de.qm) are looked for
// in, first first: a "translations" folder beside the program (the Windows build ships them
// there), then Qt's.
QStringList QtTranslationFolders();
