// SPDX-License-Identifier: MIT
// The language the program takes from the desktop's list, Qt's own texts in the same language,
// and English, quietly, where a translation file is missing, damaged or empty.
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include "ui/shell/Translations.h"

namespace {

// When no installed translator knows the text in this context, Qt returns the text itself, so an
// English result means that nothing was translated.
QString Translated(const char* context, const char* text) {
    return QCoreApplication::translate(context, text);
}

// The Yes button of a question, as Qt words it.
QString YesButton() {
    // A new box is built on each call, so its caption comes from the translators installed at that
    // moment. It is never shown.
    QMessageBox box(QMessageBox::Question, QString(), QString(),
                    QMessageBox::Yes | QMessageBox::No);
    return box.button(QMessageBox::Yes)->text();
}

}  // namespace

// Runs InstallTranslations with chosen language lists and folders, then looks at what it leaves
// behind: the language it returns, the texts the application translates, the default locale and
// the caption of Qt's own Yes button. All but the first are state of the whole application, so
// cleanup() has to undo them between rows, or one row's German would leak into the next.
class TestTranslations : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after every test function and every data row;
    // qtsOwnButtonsInTheSameLanguage() also calls it halfway through.
    void cleanup() {
        // Deleting a translator takes it out of the application's list.
        qDeleteAll(qApp->findChildren<QTranslator*>(QString(), Qt::FindDirectChildrenOnly));
        QLocale::setDefault(QLocale::c());
    }

    void firstTranslatedLanguageOfTheDesktopsList_data() {
        QTest::addColumn<QStringList>("preferred");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("exit");
        QTest::newRow("German") << QStringList{"de-DE", "de"} << "de"
                                << "Beenden";
        QTest::newRow("French of Switzerland") << QStringList{"fr-CH"} << "fr"
                                               << "Quitter";
        // The desktop's list names each language in several forms; the first language with a
        // translation wins, so German further down is never reached.
        QTest::newRow("LANGUAGE=fr:de")
            << QStringList{"fr", "fr-Latn-FR", "fr-FR", "de", "de-DE"} << "fr"
            << "Quitter";
        QTest::newRow("untranslated first, then German")
            << QStringList{"ja", "ja-JP", "de", "de-DE"} << "de"
            << "Beenden";
        // English counts as a match although it is the source language: the search must stop there
        // and not go on to German.
        QTest::newRow("English before German") << QStringList{"en-GB", "de"} << "en"
                                               << "Exit";
        QTest::newRow("C locale") << QStringList{"C"} << "en"
                                  << "Exit";
        QTest::newRow("nothing translated") << QStringList{"ja", "pt-BR"} << "en"
                                            << "Exit";
        QTest::newRow("an empty list") << QStringList{} << "en"
                                       << "Exit";
    }
    void firstTranslatedLanguageOfTheDesktopsList() {
        QFETCH(QStringList, preferred);
        QFETCH(QString, language);
        QFETCH(QString, exit);
        // Only the first two letters are compared, so a territory after the language makes no
        // difference.
        QCOMPARE(InstallTranslations(preferred).left(2), language);
        QCOMPARE(Translated("ZaprWin", "Exit"), exit);
        // The C locale's name is "C", so the rows that expect "en" also show that the default
        // locale is set when English is chosen.
        QCOMPARE(QLocale().name().left(2), language);
    }

    void qtsOwnButtonsInTheSameLanguage() {
        const bool qtHasGerman =
            QFile::exists(QtTranslationFolders().constLast() + QStringLiteral("/qtbase_de.qm"));
        if (!qtHasGerman) {
            QSKIP("Qt's translations (qt6-translations-l10n) are not installed");
        }
        // The starting point: without it, the later "&Yes" could not be told from a caption that
        // never changed.
        QCOMPARE(YesButton(), QStringLiteral("&Yes"));
        InstallTranslations({QStringLiteral("de")});
        QCOMPARE(YesButton(), QStringLiteral("&Ja"));
        // Takes the German translators out, so the caption below comes from the second call alone.
        // Japanese has no translation, so that call settles on English.
        cleanup();
        InstallTranslations({QStringLiteral("ja"), QStringLiteral("en")});
        QCOMPARE(YesButton(), QStringLiteral("&Yes"));
    }

    void aBadTranslationLeavesEnglishQuietly_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("present");
        // Has the same empty bytes as the next row; only the flag tells a file that isn't there
        // from one of length zero.
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("empty file") << QByteArray() << true;
        // The length is given because the data holds zero bytes; without it the array would end at
        // the first of them, after 11 bytes instead of 14.
        QTest::newRow("damaged") << QByteArray("\x3c\xb8\x64\x18garbage\0\0\x42", 14) << true;
        QTest::newRow("not a translation") << QByteArray("<TS version=\"2.1\"/>") << true;
        // What lrelease writes for a file with no finished text: the header alone.
        QTest::newRow("no texts") << QByteArray(
                                         "\x3c\xb8\x64\x18\xca\xef\x9c\x95\xcd\x21\x1c\xbf"
                                         "\x60\xa1\xbd\xdd",
                                         16)
                                  << true;
    }
    void aBadTranslationLeavesEnglishQuietly() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, present);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // The file object goes out of scope with this block, which closes it, so the bytes are on
        // disk before InstallTranslations looks for them.
        if (present) {
            QFile file(folder.filePath(QStringLiteral("zaprion_de.qm")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(bytes), bytes.size());
        }
        // Nothing alarming: not a single warning.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        QCOMPARE(InstallTranslations({QStringLiteral("de")}, folder.path()), QStringLiteral("en"));
        QCOMPARE(Translated("HiTable", "Hall of Fame"), QStringLiteral("Hall of Fame"));
        // Qt's own texts must stay English too, or a German Yes button would stand in an otherwise
        // English program.
        QCOMPARE(YesButton(), QStringLiteral("&Yes"));
    }
};

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
