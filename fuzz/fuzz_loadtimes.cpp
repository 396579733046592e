// SPDX-License-Identifier: MIT
// Arbitrary bytes as HiTable.dat on a real disk, read by LoadTimes: either the table is
// loaded and the file left alone, or the file is kept aside byte for byte, a report says so
// once and the defaults are written fresh.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "core/besttimes/BestTimesCodec.h"
#include "core/besttimes/BestTimesFile.h"

namespace {

// In memory where possible: the saves sync to disk, which would slow every run down.
QString MakeBaseFolder() {
    QByteArray pattern = QDir(QStringLiteral("/dev/shm")).exists()
                             ? QByteArray("/dev/shm/zaprion-fuzz-XXXXXX")
                             : QFile::encodeName(QDir::tempPath() + "/zaprion-fuzz-XXXXXX");
    if (mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    return QFile::decodeName(pattern);
}

const QString& BaseFolder() {
    static const QString base = [] {
        const QString folder = MakeBaseFolder();
        std::atexit([] { QDir(BaseFolder()).removeRecursively(); });
        return folder;
    }();
    return base;
}

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QStringList Listing(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

bool SameEntries(const BestTimesTable& table, const DecodedTable& decoded) {
    BestTimesTable expected = table;
    decoded.StoreIn(expected);
    return expected == table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString prog = BaseFolder() + "/prog";
    QDir(prog).removeRecursively();
    QDir().mkpath(prog);
    const QString path = prog + "/HiTable.dat";
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }

    BestTimesTable table;
    table.names[0] = "entry 0";
    std::vector<BestTimesReport> told;
    BestTimesFile hiFile(
        table,
        [&told](const BestTimesReport& report) {
            if (report.kind != BestTimesReport::Kind::Saved) {
                told.push_back(report);
            }
        },
        prog);
    hiFile.LoadTimes();

    FUZZ_CHECK(table.names[0] == "entry 0");
    if (const auto decoded = DecodeTable(std::string_view(bytes.constData(), bytes.size()))) {
        FUZZ_CHECK(SameEntries(table, *decoded));
        FUZZ_CHECK(told.empty());
        FUZZ_CHECK(ReadBytes(path) == bytes);
        FUZZ_CHECK(Listing(prog) == QStringList{"HiTable.dat"});
    } else {
        BestTimesTable defaults = table;
        defaults.ResetTimes();
        FUZZ_CHECK(table == defaults);
        FUZZ_CHECK(told.size() == 1);
        FUZZ_CHECK(told[0].kind == BestTimesReport::Kind::KeptAside);
        FUZZ_CHECK(told[0].damage.cause == decoded.Error().cause);
        FUZZ_CHECK(told[0].damage.line == decoded.Error().line);
        FUZZ_CHECK(ReadBytes(path + ".damaged") == bytes);
        FUZZ_CHECK(ReadBytes(path) == QByteArray::fromStdString(EncodeTable(defaults)));
        FUZZ_CHECK((Listing(prog) == QStringList{"HiTable.dat", "HiTable.dat.damaged"}));
    }
    FUZZ_CHECK(!QDir(BaseFolder() + "/data").exists());
    return 0;
}
