// SPDX-License-Identifier: MIT
// ReadRegValue's buffer and type rules and ShowSystemInfo's order of tries, over a fake
// registry, file search and program start.
#include <QTest>

#include "FakeRegistry.h"
#include "core/sysinfo/SysInfo.h"

namespace {

const std::string kKey = "SOFTWARE\\Test";
const std::string kToolKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
const std::string kFolderKey = "SOFTWARE\\Microsoft\\Shared Tools Location";

std::string Bytes(const QByteArray& array) {
    return std::string(array.constData(), array.size());
}

// What ShowSystemInfo did with the services it was given.
struct Recorder {
    std::vector<std::string> searched;
    std::vector<std::string> started;
    std::vector<std::string> messages;
    std::set<std::string> files;
    std::set<std::string> programs;
    bool throwOnSearch = false;

    SysInfoServices Services(platform::Registry& registry) {
        return {registry,
                [this](const std::string& path) {
                    searched.push_back(path);
                    if (throwOnSearch) {
                        throw std::runtime_error("search failed");
                    }
                    return files.count(path) == 1;
                },
                [this](const std::string& path) {
                    started.push_back(path);
                    return programs.count(path) == 1;
                },
                [this](const std::string& text) { messages.push_back(text); }};
    }
};

}  // namespace

class TestSysInfo : public QObject {
    Q_OBJECT

private slots:
    void readRegValue_data();
    void readRegValue();
    void zeroByteValueIsAFailureAndClosesTheKey();
    void showSystemInfo_data();
    void showSystemInfo();
    void everyFailureEndsInOneMessage_data();
    void everyFailureEndsInOneMessage();
};

void TestSysInfo::readRegValue_data() {
    QTest::addColumn<bool>("keyPresent");
    QTest::addColumn<bool>("refuseRights");
    QTest::addColumn<int>("type");  // 0: no value of that name
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("textBefore");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QByteArray>("textAfter");

    const QByteArray before = "left by the caller";
    const QByteArray chars1023(1023, 'x');
    const QByteArray chars1024(1024, 'x');

    QTest::newRow("string with its closing null loses the null")
        << true << false << 1 << QByteArray("C:\\Tools\\tool.exe", 18) << before << true
        << QByteArray("C:\\Tools\\tool.exe");
    QTest::newRow("string without a closing null keeps every character")
        << true << false << 1 << QByteArray("C:\\Tools\\tool.exe") << before << true
        << QByteArray("C:\\Tools\\tool.exe");
    QTest::newRow("only the last of two closing nulls is cut")
        << true << false << 1 << QByteArray("abc\0\0", 5) << before << true
        << QByteArray("abc\0", 4);
    QTest::newRow("1023 characters and the null are read whole")
        << true << false << 1 << chars1023 + QByteArray(1, '\0') << before << true << chars1023;
    QTest::newRow("1024 characters without a null fill the buffer exactly")
        << true << false << 1 << chars1024 << before << true << chars1024;
    QTest::newRow("1024 characters and the null count as absent")
        << true << false << 1 << chars1024 + QByteArray(1, '\0') << before << false << QByteArray();
    QTest::newRow("empty string, only the null")
        << true << false << 1 << QByteArray(1, '\0') << before << true << QByteArray();
    QTest::newRow("number 261") << true << false << 4 << QByteArray("\x05\x01\x00\x00", 4) << before
                                << true << QByteArray("261");
    QTest::newRow("number with all bytes FF is minus one")
        << true << false << 4 << QByteArray("\xFF\xFF\xFF\xFF", 4) << before << true
        << QByteArray("-1");
    QTest::newRow("smallest number") << true << false << 4 << QByteArray("\x00\x00\x00\x80", 4)
                                     << before << true << QByteArray("-2147483648");
    QTest::newRow("number zero") << true << false << 4 << QByteArray(4, '\0') << before << true
                                 << QByteArray("0");
    QTest::newRow("expandable string is found and leaves the text as passed")
        << true << false << 2 << QByteArray("%SystemRoot%\\x.exe", 19) << before << true << before;
    QTest::newRow("binary value is found and leaves the text as passed")
        << true << false << 3 << QByteArray("\x01\x02", 2) << before << true << before;
    QTest::newRow("absent value empties the text")
        << true << false << 0 << QByteArray() << before << false << QByteArray();
    QTest::newRow("absent key empties the text")
        << false << false << 1 << QByteArray("x") << before << false << QByteArray();
    QTest::newRow("key refusing the rights asked for counts as absent")
        << true << true << 1 << QByteArray("x") << before << false << QByteArray();
}

void TestSysInfo::readRegValue() {
    QFETCH(bool, keyPresent);
    QFETCH(bool, refuseRights);
    QFETCH(int, type);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, textBefore);
    QFETCH(bool, found);
    QFETCH(QByteArray, textAfter);

    FakeRegistry registry;
    if (keyPresent) {
        registry.AddKey(kKey);
        if (type != 0) {
            registry.SetValue(kKey, "Value", {static_cast<std::uint32_t>(type), Bytes(data)});
        }
    }
    if (refuseRights) {
        registry.Restrict(kKey, 0x20019);  // KEY_READ only
    }

    std::string text = Bytes(textBefore);
    QCOMPARE(ReadRegValue(registry, platform::kHKeyLocalMachine, kKey, "Value", text), found);
    QCOMPARE(QByteArray::fromStdString(text), textAfter);

    QCOMPARE(registry.opened.size(), std::size_t{1});
    QCOMPARE(registry.opened[0].access, std::uint32_t{0x2003F});
    QCOMPARE(registry.opened[0].options, std::uint32_t{0});
    QVERIFY2(registry.openHandles.empty(), "every key that opened is closed again");
}

void TestSysInfo::zeroByteValueIsAFailureAndClosesTheKey() {
    FakeRegistry registry;
    registry.SetValue(kKey, "Value", {platform::kRegSz, ""});
    std::string text = "kept";
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, ReadRegValue(registry, platform::kHKeyLocalMachine,
                                                              kKey, "Value", text));
    QVERIFY(registry.openHandles.empty());
}

void TestSysInfo::showSystemInfo_data() {
    QTest::addColumn<int>("firstType");  // 0: the first entry is absent
    QTest::addColumn<QByteArray>("firstData");
    QTest::addColumn<int>("secondType");  // 0: the second entry is absent
    QTest::addColumn<QByteArray>("secondData");
    QTest::addColumn<QStringList>("files");     // what the file search finds
    QTest::addColumn<QStringList>("programs");  // what can be started
    QTest::addColumn<QStringList>("searched");
    QTest::addColumn<QStringList>("started");  // every start tried
    QTest::addColumn<bool>("secondRead");
    QTest::addColumn<bool>("message");

    const QByteArray tool("C:\\Windows\\msinfo32.exe", 24);
    const QString toolText = "C:\\Windows\\msinfo32.exe";
    const QByteArray folder("C:\\Shared\\MSInfo", 17);
    const QString inFolder = "C:\\Shared\\MSInfo\\MSINFO32.EXE";

    QTest::newRow("neither entry: message, nothing started")
        << 0 << QByteArray() << 0 << QByteArray() << QStringList() << QStringList() << QStringList()
        << QStringList() << true << true;
    QTest::newRow("first entry names a program: started, second never read")
        << 1 << tool << 1 << folder << QStringList{inFolder} << QStringList{toolText, inFolder}
        << QStringList() << QStringList{toolText} << false << false;
    QTest::newRow("first entry's program cannot start: message at once, second never read")
        << 1 << tool << 1 << folder << QStringList{inFolder} << QStringList{inFolder}
        << QStringList() << QStringList{toolText} << false << true;
    QTest::newRow("folder holds the tool: folder text plus the file name started")
        << 0 << QByteArray() << 1 << folder << QStringList{inFolder} << QStringList{inFolder}
        << QStringList{inFolder} << QStringList{inFolder} << true << false;
    QTest::newRow("folder without the tool: message, nothing started")
        << 0 << QByteArray() << 1 << folder << QStringList() << QStringList{inFolder}
        << QStringList{inFolder} << QStringList() << true << true;
    QTest::newRow("folder ending in a backslash keeps it doubled")
        << 0 << QByteArray() << 1 << QByteArray("C:\\Shared\\", 11)
        << QStringList{"C:\\Shared\\\\MSINFO32.EXE"} << QStringList{"C:\\Shared\\\\MSINFO32.EXE"}
        << QStringList{"C:\\Shared\\\\MSINFO32.EXE"} << QStringList{"C:\\Shared\\\\MSINFO32.EXE"}
        << true << false;
    QTest::newRow("first entry of another type: empty path tried, message, second never read")
        << 2 << QByteArray("%windir%\\msinfo32.exe", 22) << 1 << folder << QStringList{inFolder}
        << QStringList{inFolder} << QStringList() << QStringList{""} << false << true;
    QTest::newRow("first entry a number: its text cannot start, message")
        << 4 << QByteArray("\x05\x01\x00\x00", 4) << 1 << folder << QStringList{inFolder}
        << QStringList{inFolder} << QStringList() << QStringList{"261"} << false << true;
    QTest::newRow("first entry of zero bytes: message, second never read")
        << 1 << QByteArray() << 1 << folder << QStringList{inFolder} << QStringList{inFolder}
        << QStringList() << QStringList() << false << true;
    QTest::newRow("second entry of zero bytes: message, nothing searched")
        << 0 << QByteArray() << 1 << QByteArray() << QStringList{inFolder} << QStringList{inFolder}
        << QStringList() << QStringList() << true << true;
    QTest::newRow("first entry too long: second entry used")
        << 1 << QByteArray(1025, 'x') << 1 << folder << QStringList{inFolder}
        << QStringList{inFolder} << QStringList{inFolder} << QStringList{inFolder} << true << false;
}

void TestSysInfo::showSystemInfo() {
    QFETCH(int, firstType);
    QFETCH(QByteArray, firstData);
    QFETCH(int, secondType);
    QFETCH(QByteArray, secondData);
    QFETCH(QStringList, files);
    QFETCH(QStringList, programs);
    QFETCH(QStringList, searched);
    QFETCH(QStringList, started);
    QFETCH(bool, secondRead);
    QFETCH(bool, message);

    FakeRegistry registry;
    if (firstType != 0) {
        registry.SetValue(kToolKey, "PATH",
                          {static_cast<std::uint32_t>(firstType), Bytes(firstData)});
    }
    if (secondType != 0) {
        registry.SetValue(kFolderKey, "MSINFO",
                          {static_cast<std::uint32_t>(secondType), Bytes(secondData)});
    }
    Recorder recorder;
    for (const QString& file : files) {
        recorder.files.insert(file.toStdString());
    }
    for (const QString& program : programs) {
        recorder.programs.insert(program.toStdString());
    }

    ShowSystemInfo(recorder.Services(registry));

    const auto toList = [](const std::vector<std::string>& texts) {
        QStringList list;
        for (const std::string& text : texts) {
            list << QString::fromStdString(text);
        }
        return list;
    };
    QCOMPARE(toList(recorder.searched), searched);
    QCOMPARE(toList(recorder.started), started);
    QStringList opened;
    for (const auto& open : registry.opened) {
        opened << QString::fromStdString(open.subKey);
    }
    QCOMPARE(opened.contains(QString::fromStdString(kFolderKey)), secondRead);
    QCOMPARE(opened.value(0), QString::fromStdString(kToolKey));
    QCOMPARE(
        toList(recorder.messages),
        message ? QStringList{"System Information Is Unavailable At This Time"} : QStringList());
    QVERIFY(registry.openHandles.empty());
}

// Any exception inside the tries, from any service, ends in the one message.
void TestSysInfo::everyFailureEndsInOneMessage_data() {
    QTest::addColumn<bool>("registryThrows");
    QTest::addColumn<bool>("searchThrows");
    QTest::newRow("registry throws") << true << false;
    QTest::newRow("file search throws") << false << true;
}

void TestSysInfo::everyFailureEndsInOneMessage() {
    QFETCH(bool, registryThrows);
    QFETCH(bool, searchThrows);
    FakeRegistry registry;
    registry.SetValue(kFolderKey, "MSINFO", {platform::kRegSz, "C:\\x"});
    if (registryThrows) {
        registry.ThrowOnQuery();
    }
    Recorder recorder;
    recorder.throwOnSearch = searchThrows;
    ShowSystemInfo(recorder.Services(registry));
    QCOMPARE(recorder.messages.size(), std::size_t{1});
    QVERIFY(recorder.started.empty());
    QVERIFY(registry.openHandles.empty());
}

QTEST_APPLESS_MAIN(TestSysInfo)
#include "tst_sysinfo.moc"
