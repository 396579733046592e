// SPDX-License-Identifier: MIT
#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <vector>

#include "Version.h"
#include "ui/shell/Translations.h"

namespace {

constexpr int kUsageError = 2;
constexpr int kNoDisplay = 1;

// Qt's platforms that draw without a display server.
constexpr const char* kDisplayless[] = {"offscreen", "minimal", "minimalegl",  "vnc",
                                        "linuxfb",   "eglfs",   "vkkhrdisplay"};

// The options that QGuiApplication and QApplication take from the command line themselves.
// They are accepted here, unlisted, so that QApplication still finds them: a session manager
// restarts the game with -session, and players may choose a platform or style.
struct QtOption {
    const char* name;
    bool takesValue;
};
constexpr QtOption kQtOptions[] = {
    {"platform", true},      {"platformpluginpath", true},
    {"platformtheme", true}, {"plugin", true},
    {"qmljsdebugger", true}, {"qwindowgeometry", true},
    {"qwindowicon", true},   {"qwindowtitle", true},
    {"reverse", false},      {"session", true},
    {"display", true},       {"geometry", true},
    {"style", true},         {"stylesheet", true},
    {"widgetcount", false},
};

QString VersionNumber() {
    return QStringLiteral("%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision);
}

// Whether the game can find a display: on Windows always, elsewhere through the variables
// that name an X or Wayland display, Qt's -display option, or a platform that needs none.
// Qt itself would abort with a message about reinstalling, which misleads the player.
bool DisplayFound(const QCommandLineParser& parser) {
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    Q_UNUSED(parser);
    return true;
#else
    if (!qEnvironmentVariableIsEmpty("DISPLAY") ||
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
        parser.isSet(QStringLiteral("display"))) {
        return true;
    }
    // The option wins over the variable; either may list fallbacks ("wayland;xcb") and carry
    // settings after a colon.
    const QString platforms = parser.isSet(QStringLiteral("platform"))
                                  ? parser.value(QStringLiteral("platform"))
                                  : qEnvironmentVariable("QT_QPA_PLATFORM");
    for (const QString& platform : platforms.split(u';', Qt::SkipEmptyParts)) {
        const QString name = platform.section(u':', 0, 0).trimmed();
        for (const char* displayless : kDisplayless) {
            if (name == QLatin1String(displayless)) {
                return true;
            }
        }
    }
    return false;
#endif
}

}  // namespace

std::optional<CommandLineAnswer> AnswerCommandLine(const QStringList& arguments) {
    const QString program =
        arguments.isEmpty() ? QStringLiteral("zaprion") : QFileInfo(arguments.first()).fileName();

    QCommandLineParser parser;
    // Qt's options are single-dash words (-platform), which must not read as -p -l -a ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    //: The --help output's description. The options' names stay as they are.
    parser.setApplicationDescription(QCoreApplication::translate(
        "CommandLine",
        "Zaprion is a reaction-timer game: click the target as soon as the light "
        "turns green.\nIt also takes the standard options of the Qt toolkit, such "
        "as -platform, -style and -session."));
    const QCommandLineOption help(
        {QStringLiteral("h"), QStringLiteral("help")},
        QCoreApplication::translate("CommandLine", "Print a summary of the options and exit."));
    const QCommandLineOption version(
        {QStringLiteral("v"), QStringLiteral("version")},
        QCoreApplication::translate("CommandLine", "Print the version and exit."));
    parser.addOption(help);
    parser.addOption(version);
    for (const QtOption& qt : kQtOptions) {
        QCommandLineOption option(QString::fromLatin1(qt.name));
        if (qt.takesValue) {
            option.setValueName(QStringLiteral("value"));
        }
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    // Qt's help starts with a usage line naming "<executable_name>" when there is no
    // application object yet; the game's own name takes its place.
    QString usage = parser.helpText();
    //: %1 is the program's file name; "[options]" names the options listed below.
    usage = QCoreApplication::translate("CommandLine", "Usage: %1 [options]").arg(program) +
            usage.mid(usage.indexOf(u'\n'));

    QString mistake;
    if (!parser.parse(arguments)) {
        mistake = parser.errorText();
    } else if (!parser.positionalArguments().isEmpty()) {
        mistake = QCoreApplication::translate("CommandLine", "Unexpected argument '%1'.")
                      .arg(parser.positionalArguments().first());
    }
    if (!mistake.isEmpty()) {
        return CommandLineAnswer{
            {}, program + QStringLiteral(": ") + mistake + u'\n' + usage, kUsageError};
    }
    if (parser.isSet(help)) {
        return CommandLineAnswer{usage, {}, 0};
    }
    if (parser.isSet(version)) {
        //: The --version output; %1 is the version number.
        return CommandLineAnswer{
            QCoreApplication::translate("CommandLine",
                                        "Zaprion %1\n"
                                        "Copyright (C) 2026 Kestrova\n"
                                        "Zaprion is free software under the MIT licence.\n")
                .arg(VersionNumber()),
            {},
            0};
    }
    if (!DisplayFound(parser)) {
        return CommandLineAnswer{
            {},
            //: %1 is the program's file name. DISPLAY and WAYLAND_DISPLAY
            //: are the names of environment variables.
            QCoreApplication::translate("CommandLine",
                                        "%1: no display was found: neither DISPLAY nor "
                                        "WAYLAND_DISPLAY is set.\n")
                .arg(program),
            kNoDisplay};
    }
    return std::nullopt;
}

std::optional<int> AnswerCommandLine(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    std::optional<CommandLineAnswer> answer;
    {
        // Translations need an application object; this one is gone before the game's own is
        // made, and is given a copy of the arguments, which it may take options from.
        int count = argc;
        std::vector<char*> copy(argv, argv + argc);
        copy.push_back(nullptr);
        const QCoreApplication words(count, copy.data());
        InstallTranslations();
        answer = AnswerCommandLine(arguments);
    }
    if (!answer) {
        return std::nullopt;
    }
    std::fputs(answer->output.toLocal8Bit().constData(), stdout);
    std::fputs(answer->error.toLocal8Bit().constData(), stderr);
    std::fflush(stdout);
    return answer->exitStatus;
}
