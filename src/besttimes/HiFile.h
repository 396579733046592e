// The best-times file HiTable.dat: a pure codec (table <-> bytes) and the I/O around it.
//
// Format: 20 lines, name 1, time 1, ... name 10, time 10. Each line holds its value reversed
// and masked byte by byte with kScrambleMask, then CR LF. A time value has a sign position:
// " 6000", "-5". Names are bytes of the system's single-byte code page and never decoded here.
#pragma once

#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "besttimes/TimesFile.h"
#include "besttimes/ZaprMod.h"

// Below 0x20 the xor only touches the low five bits, so every byte keeps its block of 32:
// printable characters (0x20-0x7E, 0xA0-0xFF) can never become CR, LF or NUL. 0x1F flips all
// five bits, which scrambles the most within that limit.
inline constexpr unsigned char kScrambleMask = 0x1F;

inline constexpr char kHiFileName[] = "HiTable.dat";
// A longer line cannot be a line the program wrote; it marks the file as damaged.
inline constexpr std::size_t kMaxLineLength = 32767;

// Each byte xor kScrambleMask; its own inverse.
std::string ScrambleText(std::string_view text);

// The 20 stored lines with their CR LF. A name byte that would mask to CR or LF is left out and a
// name is cut at kMaxLineLength, so whatever the table holds, the file reads back as a table.
std::string EncodeTable(const ZaprMod& table);

// Places 1 to 10 as a file holds them: place i at index i - 1.
struct DecodedTable {
    std::array<std::string, kPlaces> names;
    std::array<Ticks, kPlaces> times{};

    // Fills entries 1 to 10; entry 0 and CurTime stay as they are.
    void StoreIn(ZaprMod& table) const;
    bool operator==(const DecodedTable&) const = default;
};

// Reads the first 20 lines. A line ends at LF; one CR right before the LF (or at the very end
// of the bytes) belongs to the line end, any other CR to the line. So CR LF and LF-only files
// read alike, while a CR-only file is one long line and therefore too short. The last line may
// lack its line end. Lines after the 20th are ignored. A time line must read, unmasked and
// reversed, as an optional blank or minus sign and decimal digits in -32768..32767; names are
// taken as they are. Out-of-order and negative times are accepted.
// nullopt when the bytes cannot be a table; then *fault (if given) says why, in plain English.
std::optional<DecodedTable> DecodeTable(std::string_view bytes, std::string* fault = nullptr);

// Where the file lives. The program folder is preferred; when it cannot take a new file
// (installed under /usr or Program Files) the per-user data folder is used instead.
struct HiLocations {
    QString programFolder;
    QString dataFolder;

    // The running program's folder and QStandardPaths::AppDataLocation.
    static HiLocations ForThisProgram();
};

// LoadTimes and SaveTimes for one table. Nothing stays open between calls.
class HiFile final : public TimesFile {
public:
    // Receives each message for the player; the window shows it in a message box.
    using Tell = std::function<void(const QString& message)>;

    HiFile(ZaprMod& table, Tell tell, HiLocations where = HiLocations::ForThisProgram());

    // Fills entries 1 to 10 from the file. No file: defaults, written at once. A file that
    // cannot be read as a table is renamed aside (HiTable.dat.damaged, .damaged.1, ...),
    // the defaults are written fresh and the player is told where the old file went.
    void LoadTimes() override;

    // Replaces the file atomically with entries 1 to 10. On failure the old file and the table
    // in memory stay as they were and the player is told, once until a save succeeds again.
    // Returns whether the file now holds the table.
    bool SaveTimes() override;

    // The file SaveTimes writes: in the program folder, or in the data folder when the
    // program folder cannot be written.
    QString SavePath() const;

private:
    bool ProgramFolderWritable() const;
    bool WriteFile(const QString& path, QString* reason) const;
    void ReportSaveFailure(const QString& path, const QString& reason);

    ZaprMod& table_;
    Tell tell_;
    HiLocations where_;
    mutable std::optional<bool> programFolderWritable_;
    bool saveFailureTold_ = false;
    // A damaged file that could not be moved aside and sits where saves go: never overwritten.
    QString damagedInPlace_;
};
