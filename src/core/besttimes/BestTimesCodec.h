// SPDX-License-Identifier: MIT
// The bytes of the best-times file, apart from any I/O.
//
// Format: 20 lines, name 1, time 1, ... name 10, time 10. Each line holds its value reversed
// and masked byte by byte with kScrambleMask, then CR LF. A time value has a sign position:
// " 6000", "-5". Names are bytes of the system's single-byte code page and never decoded here.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/besttimes/BestTimesTable.h"
#include "core/shared/Result.h"

// Below 0x20 the xor only touches the low five bits, so every byte keeps its block of 32:
// printable characters (0x20-0x7E, 0xA0-0xFF) can never become CR, LF or NUL. 0x1F flips all
// five bits, which scrambles the most within that limit.
inline constexpr unsigned char kScrambleMask = 0x1F;

// A longer line cannot be a line the program wrote; it marks the file as damaged.
inline constexpr std::size_t kMaxLineLength = 32767;

// Each byte xor kScrambleMask; its own inverse.
std::string ScrambleText(std::string_view text);

// The 20 stored lines with their CR LF. A name byte that would mask to CR or LF is left out and a
// name is cut at kMaxLineLength, so whatever the table holds, the file reads back as a table.
std::string EncodeTable(const BestTimesTable& table);

// Places 1 to 10 as a file holds them: place i at index i - 1.
struct DecodedTable {
    std::array<std::string, kPlaces> names;
    std::array<Ticks, kPlaces> times{};

    // Fills entries 1 to 10; entry 0 stays as it is.
    void StoreIn(BestTimesTable& table) const;
    bool operator==(const DecodedTable&) const = default;
};

// Reads the first 20 lines. A line ends at LF; one CR right before the LF (or at the very end
// of the bytes) belongs to the line end, any other CR to the line. So CR LF and LF-only files
// read alike, while a CR-only file is one long line and therefore too short. The last line may
// lack its line end. Lines after the 20th are ignored. A time line must read, unmasked and
// reversed, as an optional blank or minus sign and decimal digits in -32768..32767; names are
// taken as they are, less any CR left inside the line (EncodeTable could not write it back).
// Out-of-order and negative times are accepted. A decoded table encodes to bytes that decode
// to it again. Bytes that cannot be a table fail with Step::Decode, the cause and the line.
Result<DecodedTable> DecodeTable(std::string_view bytes);
