// SPDX-License-Identifier: MIT
// The Linux backend: file search rules, Windows-1252 conversion, starting programs and the
// shell, the program's folder and the registry stand-in.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <iconv.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "core/sysinfo/SysInfo.h"
#include "platform/MonotonicClock.h"
#include "platform/Platform.h"

namespace {

// Writes an executable shell script that records its arguments, one a line, in marker.
void WriteRecorder(const QString& path, const QString& marker) {
    // A failed QVERIFY in this helper records the failure but returns only from the helper, so the
    // calling test still runs on.
    QFile script(path);
    QVERIFY(script.open(QIODevice::WriteOnly));
    // The script fills marker.part and then renames it, so the marker appears only once it is
    // complete and a test that polls for it can read it at once. Without arguments the redirection
    // still creates an empty file. mv is given by its full path because several tests point PATH
    // at a folder that doesn't hold it.
    script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                 QFile::encodeName(marker) + ".part\"\n/bin/mv \"" + QFile::encodeName(marker) +
                 ".part\" \"" + QFile::encodeName(marker) + "\"\n");
    // Closing flushes the script to disk, and Linux refuses to execute a file that is still open
    // for writing.
    script.close();
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// A file that can't be opened gives the same empty result as an empty one, so callers that care
// check for existence first.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Children of this process that have ended but were never collected.
int ZombieChildren() {
    int zombies = 0;
    const QString self = QString::number(getpid());
    // A process may end between this listing and the read of its stat file; ReadAll then returns
    // nothing and the entry is skipped below.
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        const QByteArray stat = ReadAll("/proc/" + entry + "/stat");
        // The second field is the command name in parentheses, which may itself hold blanks or
        // parentheses, so counting starts after the last one. From "12 (a b) Z 7 ..." the part
        // kept is "Z 7 ...": the state, then the parent's process id.
        const qsizetype close = stat.lastIndexOf(')');
        if (close < 0) {
            continue;
        }
        const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
        if (fields.size() > 1 && fields[0] == "Z" && fields[1] == self.toLatin1()) {
            ++zombies;
        }
    }
    return zombies;
}

// The system's own Windows-1252 conversion of one character, for checking the program's table
// against: nothing where glibc has no byte or no character.
class SystemConversion {
public:
    SystemConversion(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~SystemConversion() { iconv_close(cd_); }
    // A copy would hold the same descriptor, and both destructors would close it.
    SystemConversion(const SystemConversion&) = delete;
    SystemConversion& operator=(const SystemConversion&) = delete;

    // iconv_open fails with (iconv_t)-1.
    bool Open() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    QByteArray Convert(const QByteArray& in) {
        // iconv takes a pointer to writable characters and advances it, so it works on a copy.
        QByteArray input = in;
        QByteArray output(16, '\0');
        char* inPtr = input.data();
        std::size_t inLeft = input.size();
        char* outPtr = output.data();
        std::size_t outLeft = output.size();
        // This call with null buffers puts the descriptor back in its initial state, so nothing
        // carries over from an earlier conversion, a failed one included.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        // Input without an equivalent in the target ends here, and the empty result is how callers
        // recognise it.
        if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
            return {};
        }
        // iconv counts outLeft down as it writes: one letter turned into UTF-16LE leaves 14 of the
        // 16 bytes, so the output is cut to 2.
        output.truncate(output.size() - static_cast<qsizetype>(outLeft));
        return output;
    }

private:
    iconv_t cd_;
};

// Sets PATH for one test and puts the old one back.
class PathOverride {
public:
    // The member is initialised before the body runs, so old_ holds the value from before the
    // change. The object must be a named local: a temporary would restore PATH at the end of its
    // own statement.
    explicit PathOverride(const QByteArray& path) : old_(qgetenv("PATH")) { qputenv("PATH", path); }
    ~PathOverride() { qputenv("PATH", old_); }

private:
    QByteArray old_;
};

}  // namespace

// Qt Test runs the private slots in the order they are declared, and repeats a test for each row
// that the slot of the same name ending in _data adds.
class TestPlatformPosix : public QObject {
    Q_OBJECT

private slots:
    void findOrdinaryFile_data();
    void findOrdinaryFile();
    void fromCodePage_data();
    void fromCodePage();
    void toCodePage_data();
    void toCodePage();
    void everyByteSurvivesTheRoundTrip();
    void codePageAgreesWithTheSystemsWindows1252();
    void startProgramRunsTheFileWithoutWaitingAndLeavesNoZombie();
    void startProgramFails_data();
    void startProgramFails();
    void shellOpenHandsTheDocumentOverAsOneArgument();
    void shellOpenReportsAMissingOpener();
    void programFolderIsTheExecutablesFolder();
    void clockIsTheOneTheWindowSystemStampsWith();
    void registryNamesTheDesktopToolInAFixedOrder_data();
    void registryNamesTheDesktopToolInAFixedOrder();
    void showSystemInfoStartsTheDesktopTool();
    void showSystemInfoWithoutToolShowsTheMessage();
};

void TestPlatformPosix::findOrdinaryFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");
    QTest::newRow("ordinary file") << "plain.dat" << true;
    QTest::newRow("read-only file") << "readonly.dat" << true;
    // Only the last part of the path decides whether a file counts as hidden: this one is found
    // although its folder starts with a dot, while .hidden.dat is not.
    QTest::newRow("file in a hidden folder") << ".folder/inside.dat" << true;
    QTest::newRow("link to an ordinary file") << "link.dat" << true;
    QTest::newRow("hidden file") << ".hidden.dat" << false;
    QTest::newRow("folder") << "folder" << false;
    QTest::newRow("missing file") << "missing.dat" << false;
    QTest::newRow("file name with a trailing slash") << "plain.dat/" << false;
    QTest::newRow("empty path") << "" << false;
}

void TestPlatformPosix::findOrdinaryFile() {
    QFETCH(QString, name);
    QFETCH(bool, found);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir root(dir.path());
    for (const char* file : {"plain.dat", "readonly.dat", ".hidden.dat", ".folder/inside.dat"}) {
        // For names without a folder this is the temporary folder itself, which mkpath accepts as
        // already there; only .folder is really created.
        QVERIFY(root.mkpath(QFileInfo(root.filePath(file)).path()));
        QFile f(root.filePath(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY(QFile::setPermissions(root.filePath("readonly.dat"), QFile::ReadOwner));
    QVERIFY(root.mkdir("folder"));
    QVERIFY(QFile::link(root.filePath("plain.dat"), root.filePath("link.dat")));

    // The empty row is passed on as an empty string, since joining it to the root would name the
    // temporary folder instead.
    const std::string path = name.isEmpty() ? std::string()
                                            : QFile::encodeName(root.filePath(name)).toStdString() +
                                                  (name.endsWith('/') ? "/" : "");
    QCOMPARE(platform::FindOrdinaryFile(path), found);
}

void TestPlatformPosix::fromCodePage_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain letters") << QByteArray("Anon 7") << "Anon 7";
    QTest::newRow("euro sign at 0x80") << QByteArray("\x80") << QStringLiteral("\u20AC");
    // A hexadecimal escape takes in every hex digit that follows it. The x between the quotes is
    // not one, so it ends the first escape; a letter such as b would become part of it.
    QTest::newRow("curly quotes at 0x93, 0x94")
        << QByteArray("\x93x\x94") << QStringLiteral("\u201Cx\u201D");
    QTest::newRow("latin letters above 0xA0")
        << QByteArray("Zo\xEB \xE9\xFF") << QStringLiteral("Zo\u00EB \u00E9\u00FF");
    QTest::newRow("unassigned bytes become the C1 controls of the same value")
        << QByteArray("\x81\x8D\x8F\x90\x9D") << QStringLiteral("\u0081\u008D\u008F\u0090\u009D");
    // The length is given because the constructor would otherwise stop at the null byte and keep
    // only the a.
    QTest::newRow("null byte inside")
        << QByteArray("a\0b", 3) << QString(QChar(u'a')) + QChar(0) + "b";
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestPlatformPosix::fromCodePage() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const std::u16string converted = platform::FromCodePage(bytes.toStdString());
    QCOMPARE(QString::fromStdU16String(converted), text);
}

void TestPlatformPosix::toCodePage_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("plain letters") << "Anon 7" << QByteArray("Anon 7");
    QTest::newRow("euro sign and e diaeresis")
        << QStringLiteral("\u20ACZo\u00EB") << QByteArray("\x80Zo\xEB");
    // The letter is an A with a macron; it must become a question mark, not the similar plain A.
    QTest::newRow("letter outside the code page")
        << QStringLiteral("A\u0100B") << QByteArray("A?B");
    QTest::newRow("cyrillic name")
        << QStringLiteral("\u0418\u0432\u0430\u043D") << QByteArray("????");
    // In UTF-16 this character is the pair D83D DE00, so two units must give a single question
    // mark.
    QTest::newRow("character outside the basic plane is one question mark")
        << QStringLiteral("a\U0001F600b") << QByteArray("a?b");
    // Only the surrogate may be replaced: the b after it is no second half of a pair and has to
    // survive.
    QTest::newRow("lone high surrogate")
        << QString(QChar(u'a')) + QChar(0xD800) + "b" << QByteArray("a?b");
    // Here the search for a second half meets the end of the text and must stop there.
    QTest::newRow("lone high surrogate at the end")
        << QString(QChar(u'a')) + QChar(0xD83D) << QByteArray("a?");
    QTest::newRow("lone low surrogate")
        << QString(QChar(u'a')) + QChar(0xDC00) + "b" << QByteArray("a?b");
    // Byte 0x80 belongs to the euro sign, so U+0080 has no byte, whereas U+0081 in the next row
    // maps back to its unassigned byte. The round trip of all 256 bytes depends on that second
    // rule.
    QTest::newRow("C1 control without a byte") << QStringLiteral("\u0080") << QByteArray("?");
    QTest::newRow("unassigned byte's character") << QStringLiteral("\u0081") << QByteArray("\x81");
    QTest::newRow("empty") << QString() << QByteArray();
}

void TestPlatformPosix::toCodePage() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(QByteArray::fromStdString(platform::ToCodePage(text.toStdU16String())), bytes);
}

void TestPlatformPosix::everyByteSurvivesTheRoundTrip() {
    std::string all;
    // The counter is an int because an 8-bit type could never reach 256 and the loop would not
    // end.
    for (int byte = 0; byte < 256; ++byte) {
        all.push_back(static_cast<char>(byte));
    }
    const std::u16string text = platform::FromCodePage(all);
    QCOMPARE(text.size(), all.size());
    QCOMPARE(QByteArray::fromStdString(platform::ToCodePage(text)), QByteArray::fromStdString(all));
}

void TestPlatformPosix::codePageAgreesWithTheSystemsWindows1252() {
    // The byte order is named because glibc's plain UTF-16 puts a byte order mark in front, which
    // would break the two-byte check below.
    SystemConversion toText("UTF-16LE", "WINDOWS-1252");
    SystemConversion toBytes("WINDOWS-1252", "UTF-16LE");
    if (!toText.Open() || !toBytes.Open()) {
        QSKIP("the C library has no Windows-1252 conversion");
    }
    // glibc has no character for the five unassigned bytes; the other rows pin those.
    const QByteArray unassigned("\x81\x8D\x8F\x90\x9D");
    for (int byte = 0; byte < 256; ++byte) {
        const char b = static_cast<char>(byte);
        if (unassigned.contains(b)) {
            continue;
        }
        const QByteArray expected = toText.Convert(QByteArray(1, b));
        // An empty result means the system failed to convert the byte; checking the size first
        // keeps the two index reads below within bounds.
        QCOMPARE(expected.size(), 2);
        const std::u16string converted = platform::FromCodePage(std::string(1, b));
        QCOMPARE(converted.size(), std::size_t{1});
        // The low byte comes first: 0x80 converts to AC 20, and (0x20 << 8) | 0xAC is 0x20AC.
        // Without the unsigned casts a signed char of AC would extend to a negative number and
        // overwrite the high byte.
        QCOMPARE(static_cast<int>(converted[0]), (static_cast<unsigned char>(expected[1]) << 8) |
                                                     static_cast<unsigned char>(expected[0]));
    }
    for (int unit = 0; unit < 0x10000; ++unit) {
        // The limit of 0x100 matters because the cast keeps only the low byte: U+0181 would
        // otherwise pass for 0x81 and be left out of the check.
        if ((unit >= 0xD800 && unit <= 0xDFFF) ||
            (unit < 0x100 && unassigned.contains(static_cast<char>(unit)))) {
            continue;  // surrogates: the rows above
        }
        const char utf16[] = {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
        QByteArray expected = toBytes.Convert(QByteArray(utf16, 2));
        // The system reports a missing equivalent as nothing, where ToCodePage writes a question
        // mark. U+0000 is not caught here, since its result is one null byte and not empty.
        if (expected.isEmpty()) {
            expected = "?";
        }
        const std::string converted = platform::ToCodePage(std::u16string(1, char16_t(unit)));
        // Compared by hand so that a failure names the character, for example U+20ac, which a
        // plain QCOMPARE in this loop would not show.
        if (QByteArray::fromStdString(converted) != expected) {
            QFAIL(qPrintable(QStringLiteral("U+%1").arg(unit, 4, 16, QChar('0'))));
        }
    }
}

void TestPlatformPosix::startProgramRunsTheFileWithoutWaitingAndLeavesNoZombie() {
    QTemporaryDir dir;
    const QString marker = dir.filePath("started");
    const QString program = dir.filePath("tool with blank");
    WriteRecorder(program, marker);
    QVERIFY(platform::StartProgram(QFile::encodeName(program).toStdString()));
    // StartProgram returns before the script has done its work, so the marker has to be polled
    // for.
    QTRY_VERIFY(QFile::exists(marker));
    QCOMPARE(ReadAll(marker), QByteArray());  // started with no arguments
    // The marker appears just before the script's shell exits, so the child may need a moment to
    // end and be collected. The count covers every child of this process, whichever test started
    // it.
    QTRY_COMPARE(ZombieChildren(), 0);
}

void TestPlatformPosix::startProgramFails_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("missing program") << "missing";
    QTest::newRow("file that may not be run") << "not-executable";
    QTest::newRow("folder") << "folder";
    QTest::newRow("empty path") << "";
}

void TestPlatformPosix::startProgramFails() {
    QFETCH(QString, name);
    QTemporaryDir dir;
    QFile file(dir.filePath("not-executable"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\ntouch \"$0.ran\"\n");
    file.close();
    QVERIFY(QDir(dir.path()).mkdir("folder"));
    const std::string path =
        name.isEmpty() ? std::string() : QFile::encodeName(dir.filePath(name)).toStdString();
    // The failure must be known when the call returns, even though a successful start is not
    // waited for.
    QVERIFY(!platform::StartProgram(path));
}

void TestPlatformPosix::shellOpenHandsTheDocumentOverAsOneArgument() {
    QTemporaryDir dir;
    const QString marker = dir.filePath("opened");
    WriteRecorder(dir.filePath("xdg-open"), marker);
    // With only this folder on PATH, the recorder is found in place of any opener installed on the
    // machine.
    const PathOverride path(QFile::encodeName(dir.path()));
    // Blanks and shell syntax reach the opener untouched: no shell is involved.
    const QByteArray document = "http://example.invalid/index.html?zapr; touch $HOME/x `id`";
    QVERIFY(platform::ShellOpen(document.toStdString()));
    QTRY_VERIFY(QFile::exists(marker));
    // The recorder writes a line for each argument, so a document split at its blanks would show
    // up as several lines.
    QCOMPARE(ReadAll(marker), document + "\n");
    QTRY_COMPARE(ZombieChildren(), 0);
}

void TestPlatformPosix::shellOpenReportsAMissingOpener() {
    QTemporaryDir dir;
    const PathOverride path(QFile::encodeName(dir.path()));
    QVERIFY(!platform::ShellOpen("http://example.invalid/index.html?zapr"));
}

void TestPlatformPosix::programFolderIsTheExecutablesFolder() {
    // The comparison also fixes the form of the path: applicationDirPath ends without a slash, so
    // ProgramFolder must too.
    QCOMPARE(QFile::decodeName(QByteArray::fromStdString(platform::ProgramFolder())),
             QCoreApplication::applicationDirPath());
}

// X servers and Wayland compositors stamp frames and input on CLOCK_MONOTONIC: the game's clock
// must be that clock, not a count from the program's start.
void TestPlatformPosix::clockIsTheOneTheWindowSystemStampsWith() {
    const auto read = [] {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        // Widening the seconds to 64 bits first keeps the product from overflowing where time_t is
        // narrower; 5 s and 20 ns give 5'000'000'020.
        return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
    };
    const std::int64_t before = read();
    const std::int64_t ours = platform::MonotonicNanoseconds();
    const std::int64_t after = read();
    // Reading the same clock on both sides brackets the value under test. Equality is allowed
    // because neighbouring reads can return the same time.
    QVERIFY(before <= ours);
    QVERIFY(ours <= after);
}

void TestPlatformPosix::registryNamesTheDesktopToolInAFixedOrder_data() {
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("named");
    QTest::newRow("no tool installed") << QStringList() << "";
    QTest::newRow("one tool") << QStringList{"hardinfo"} << "hardinfo";
    // The tools are listed here in the opposite order to the expected preference, so the answer
    // can't come from the order of installation.
    QTest::newRow("KDE's tool first") << QStringList{"hardinfo", "kinfocenter"} << "kinfocenter";
    // A process monitor tells nothing about the system.
    QTest::newRow("no system monitor") << QStringList{"gnome-system-monitor"} << "";
}

void TestPlatformPosix::registryNamesTheDesktopToolInAFixedOrder() {
    QFETCH(QStringList, installed);
    QFETCH(QString, named);
    QTemporaryDir dir;
    for (const QString& tool : installed) {
        WriteRecorder(dir.filePath(tool), dir.filePath("marker"));
    }
    // Each row has its own folder on PATH and expects a path inside it, so a lookup remembered
    // from an earlier row would fail.
    const PathOverride path(QFile::encodeName(dir.path()));
    platform::Registry& registry = platform::SystemRegistry();

    // Starting with some text shows that a failed read empties it: the rows without a usable tool
    // expect an empty string, not "before".
    std::string text = "before";
    const bool found = ReadRegValue(registry, platform::kHKeyLocalMachine,
                                    "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", text);
    QCOMPARE(found, !named.isEmpty());
    QCOMPARE(QFile::decodeName(QByteArray::fromStdString(text)),
             named.isEmpty() ? QString() : dir.filePath(named));

    // Nothing else exists, the second entry included.
    QVERIFY(!ReadRegValue(registry, platform::kHKeyLocalMachine,
                          "SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO", text));
    QVERIFY(!ReadRegValue(registry, platform::kHKeyLocalMachine,
                          "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "OTHER", text));
    QVERIFY(!ReadRegValue(registry, 0x80000001u, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO",
                          "PATH", text));
}

void TestPlatformPosix::showSystemInfoStartsTheDesktopTool() {
    QTemporaryDir dir;
    const QString marker = dir.filePath("started");
    WriteRecorder(dir.filePath("kinfocenter"), marker);
    const PathOverride path(QFile::encodeName(dir.path()));
    QStringList messages;
    ShowSystemInfo([&](const std::string& text) { messages << QString::fromStdString(text); });
    QTRY_VERIFY(QFile::exists(marker));
    // Checked after the marker has appeared, so the tool is known to have run without a message
    // being shown.
    QCOMPARE(messages, QStringList());
}

void TestPlatformPosix::showSystemInfoWithoutToolShowsTheMessage() {
    QTemporaryDir dir;
    const PathOverride path(QFile::encodeName(dir.path()));
    QStringList messages;
    ShowSystemInfo([&](const std::string& text) { messages << QString::fromStdString(text); });
    // Nothing is waited for here, so the message must arrive before ShowSystemInfo returns, and
    // exactly once.
    QCOMPARE(messages, QStringList{"System Information Is Unavailable At This Time"});
}

// This main creates a QCoreApplication, which applicationDirPath needs, but no window system
// connection, so the tests run without a display.
QTEST_GUILESS_MAIN(TestPlatformPosix)
#include "tst_platformposix.moc"
