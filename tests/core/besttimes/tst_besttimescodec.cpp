// SPDX-License-Identifier: MIT
// The best-times file format, byte for byte, without touching the disk.
#include <QtTest>

#include "core/besttimes/BestTimesCodec.h"
#include "core/besttimes/BestTimesFile.h"

namespace {

// Place 1..10 of the default table as stored: "!! Zaprion !!" and " 6000", reversed and masked.
const QByteArray kDefaultPair = QByteArrayLiteral(">>?qpvmo~E?>>\r\n///)?\r\n");

QByteArray DefaultFile() {
    return kDefaultPair.repeated(kPlaces);
}

// Place 1 as given, places 2 to 10 at their defaults.
QByteArray FileWith(const QByteArray& nameLine, const QByteArray& timeLine) {
    return nameLine + "\r\n" + timeLine + "\r\n" + kDefaultPair.repeated(kPlaces - 1);
}

std::string Bytes(const QByteArray& data) {
    return std::string(data.constData(), data.size());
}

BestTimesTable TableWith(const QByteArray& name, int time) {
    BestTimesTable table;
    table.ResetTimes();
    table.names[1] = Bytes(name);
    table.times[1] = static_cast<Ticks>(time);
    return table;
}

DecodedTable DecodedWith(const QByteArray& name, int time) {
    DecodedTable decoded;
    decoded.names.fill(kDefaultName);
    decoded.times.fill(kDefaultTime);
    decoded.names[0] = Bytes(name);
    decoded.times[0] = static_cast<Ticks>(time);
    return decoded;
}

}  // namespace

class TestBestTimesCodec : public QObject {
    Q_OBJECT

private slots:
    void maskKeepsPrintableCharactersOffLineBreaks();
    void scrambleTextIsItsOwnInverse();
    void defaultTableIs220Bytes();
    void fixtures_data();
    void fixtures();
    void acceptedFiles_data();
    void acceptedFiles();
    void extraLinesAreDroppedByTheNextSave();
    void rejectedFiles_data();
    void rejectedFiles();
    void everyByteThatCannotBreakALineSurvives();
    void aNameCanNeverBreakTheFile_data();
    void aNameCanNeverBreakTheFile();
};

void TestBestTimesCodec::maskKeepsPrintableCharactersOffLineBreaks() {
    QVERIFY(kScrambleMask != 0);
    for (int code = 0x20; code <= 0xFF; ++code) {
        if (code > 0x7E && code < 0xA0) {
            continue;
        }
        const int masked = code ^ kScrambleMask;
        QVERIFY2(masked != '\r' && masked != '\n' && masked != 0,
                 qPrintable(QString::number(code, 16)));
    }
}

void TestBestTimesCodec::scrambleTextIsItsOwnInverse() {
    std::string every;
    for (int code = 0; code <= 0xFF; ++code) {
        every += static_cast<char>(code);
    }
    const std::string once = ScrambleText(every);
    QCOMPARE(once.size(), every.size());
    QVERIFY(once != every);
    QCOMPARE(ScrambleText(once), every);
    QCOMPARE(ScrambleText(""), std::string());
}

void TestBestTimesCodec::defaultTableIs220Bytes() {
    BestTimesTable table;
    table.ResetTimes();
    const std::string bytes = EncodeTable(table);
    QCOMPARE(bytes.size(), std::size_t(220));
    QCOMPARE(QByteArray::fromStdString(bytes), DefaultFile());
}

// Both directions: the table writes exactly these bytes, and these bytes read as the table.
void TestBestTimesCodec::fixtures_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("time");
    QTest::addColumn<QByteArray>("file");

    QTest::newRow("default table") << QByteArray(kDefaultName) << 6000 << DefaultFile();
    QTest::newRow("blanks around a name are kept")
        << QByteArray(" Ann ") << 6000 << FileWith("?qq^?", "///)?");
    QTest::newRow("empty name is a bare line end") << QByteArray() << 6000 << FileWith("", "///)?");
    QTest::newRow("negative time has the minus in the sign position")
        << QByteArray(kDefaultName) << -5 << FileWith(">>?qpvmo~E?>>", "*2");
    QTest::newRow("smallest time")
        << QByteArray(kDefaultName) << -32768 << FileWith(">>?qpvmo~E?>>", "')(-,2");
    QTest::newRow("largest time") << QByteArray(kDefaultName) << 32767
                                  << FileWith(">>?qpvmo~E?>>", "()(-,?");
    QTest::newRow("zero time") << QByteArray(kDefaultName) << 0 << FileWith(">>?qpvmo~E?>>", "/?");
    QTest::newRow("code-page letter in a name is one byte")
        << QByteArray("Zo\xEB") << 1234 << FileWith("\xF4pE", "+,-.?");
}

void TestBestTimesCodec::fixtures() {
    QFETCH(QByteArray, name);
    QFETCH(int, time);
    QFETCH(QByteArray, file);

    QCOMPARE(QByteArray::fromStdString(EncodeTable(TableWith(name, time))), file);
    const auto decoded = DecodeTable(Bytes(file));
    QVERIFY(decoded.HasValue());
    QCOMPARE(*decoded, DecodedWith(name, time));
}

void TestBestTimesCodec::acceptedFiles_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("time");

    const QByteArray name(kDefaultName);
    QTest::newRow("lines after the 20th are ignored") << DefaultFile() + "junk\r\n\r\n?qq^?\r\n"
                                                      << name << 6000;
    QTest::newRow("LF-only line ends") << DefaultFile().replace("\r\n", "\n") << name << 6000;
    QTest::newRow("last line without its line end") << DefaultFile().chopped(2) << name << 6000;
    QTest::newRow("last line ended by CR alone") << DefaultFile().chopped(1) << name << 6000;
    QTest::newRow("leading zeros in a time") << FileWith(">>?qpvmo~E?>>", "/)//?") << name << 60;
    QTest::newRow("minus zero") << FileWith(">>?qpvmo~E?>>", "/2") << name << 0;
    QTest::newRow("time without a sign position") << FileWith(">>?qpvmo~E?>>", "*") << name << 5;
    // It could not be written back: the next save would differ from the table in memory.
    QTest::newRow("a CR inside a name line is left out of the name")
        << FileWith("q\rq", "///)?") << QByteArray("nn") << 6000;
    QTest::newRow("only the CR right before LF is a line end, another one is left out")
        << FileWith("q\r", "///)?") << QByteArray("n") << 6000;
}

void TestBestTimesCodec::acceptedFiles() {
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, name);
    QFETCH(int, time);

    const auto decoded = DecodeTable(Bytes(file));
    QVERIFY2(decoded.HasValue(), decoded.Reason().c_str());
    QCOMPARE(*decoded, DecodedWith(name, time));
}

void TestBestTimesCodec::extraLinesAreDroppedByTheNextSave() {
    const auto decoded = DecodeTable(Bytes(DefaultFile() + "junk\r\nmore\r\n"));
    QVERIFY(decoded.HasValue());
    BestTimesTable table;
    decoded->StoreIn(table);
    QCOMPARE(QByteArray::fromStdString(EncodeTable(table)), DefaultFile());
}

void TestBestTimesCodec::rejectedFiles_data() {
    QTest::addColumn<QByteArray>("file");
    // The line found wrong; for too few lines, how many there are.
    QTest::addColumn<Failure::Cause>("cause");
    QTest::addColumn<int>("line");

    QTest::newRow("empty") << QByteArray() << Failure::Cause::EmptyFile << 0;
    QTest::newRow("19 lines") << DefaultFile().chopped(7) << Failure::Cause::TooFewLines << 19;
    QTest::newRow("one line") << QByteArray(">>?qpvmo~E?>>\r\n") << Failure::Cause::TooFewLines
                              << 1;
    QTest::newRow("CR-only line ends")
        << DefaultFile().replace("\r\n", "\r") << Failure::Cause::TooFewLines << 1;
    QTest::newRow("a name in a time line")
        << FileWith(">>?qpvmo~E?>>", ">>?qpvmo~E?>>") << Failure::Cause::NotATime << 2;
    QTest::newRow("written without the mask")
        << FileWith("!! noirpaZ !!", "0006 ") << Failure::Cause::NotATime << 2;
    QTest::newRow("32768 is out of range")
        << FileWith(">>?qpvmo~E?>>", "')(-,?") << Failure::Cause::NotATime << 2;
    QTest::newRow("-32769 is out of range")
        << FileWith(">>?qpvmo~E?>>", "&)(-,2") << Failure::Cause::NotATime << 2;
    QTest::newRow("a very long number")
        << FileWith(">>?qpvmo~E?>>", QByteArray(40, '&') + "?") << Failure::Cause::NotATime << 2;
    QTest::newRow("plus sign") << FileWith(">>?qpvmo~E?>>", "*4") << Failure::Cause::NotATime << 2;
    QTest::newRow("empty time line")
        << FileWith(">>?qpvmo~E?>>", "") << Failure::Cause::NotATime << 2;
    QTest::newRow("sign without digits")
        << FileWith(">>?qpvmo~E?>>", "?") << Failure::Cause::NotATime << 2;
    QTest::newRow("blank after the digits")
        << FileWith(">>?qpvmo~E?>>", "?*") << Failure::Cause::NotATime << 2;
    QTest::newRow("the last time line") << DefaultFile().chopped(7) + "abc\r\n"
                                        << Failure::Cause::NotATime << 20;
    QTest::newRow("a name line too long to be ours")
        << FileWith(QByteArray(32768, 'q'), "///)?") << Failure::Cause::LineTooLong << 1;
}

void TestBestTimesCodec::rejectedFiles() {
    QFETCH(QByteArray, file);
    QFETCH(Failure::Cause, cause);
    QFETCH(int, line);

    const auto decoded = DecodeTable(Bytes(file));
    QVERIFY(!decoded.HasValue());
    QCOMPARE(decoded.Error().step, Failure::Step::Decode);
    QCOMPARE(decoded.Error().cause, cause);
    QCOMPARE(decoded.Error().line, line);
}

void TestBestTimesCodec::everyByteThatCannotBreakALineSurvives() {
    std::string name;
    for (int code = 0; code <= 0xFF; ++code) {
        const int masked = code ^ kScrambleMask;
        if (masked != '\r' && masked != '\n') {
            name += static_cast<char>(code);
        }
    }
    BestTimesTable table = TableWith(QByteArray::fromStdString(name), 1);
    table.names[10] = name;
    const auto decoded = DecodeTable(EncodeTable(table));
    QVERIFY(decoded.HasValue());
    QCOMPARE(decoded->names[0], name);
    QCOMPARE(decoded->names[9], name);
}

void TestBestTimesCodec::aNameCanNeverBreakTheFile_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("readBack");

    const char toLf = '\n' ^ kScrambleMask;
    const char toCr = '\r' ^ kScrambleMask;
    QTest::newRow("a byte that masks to LF") << QByteArray("An") + toLf + "n" << QByteArray("Ann");
    QTest::newRow("a byte that masks to CR") << QByteArray("An") + toCr + "n" << QByteArray("Ann");
    QTest::newRow("a name longer than a line may be")
        << QByteArray(40000, 'x') << QByteArray(32767, 'x');
}

void TestBestTimesCodec::aNameCanNeverBreakTheFile() {
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, readBack);

    BestTimesTable table = TableWith(name, 42);
    table.names[2] = Bytes(name);
    const auto decoded = DecodeTable(EncodeTable(table));
    QVERIFY(decoded.HasValue());
    DecodedTable expected = DecodedWith(readBack, 42);
    expected.names[1] = Bytes(readBack);
    QCOMPARE(*decoded, expected);
}

QTEST_GUILESS_MAIN(TestBestTimesCodec)
#include "tst_besttimescodec.moc"
