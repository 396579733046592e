// SPDX-License-Identifier: MIT
// Arbitrary bytes into the best-times decoder: it either gives a whole table that survives
// being written and read again, or it says why the bytes are not one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "core/besttimes/BestTimesCodec.h"
#include "core/besttimes/BestTimesFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto decoded = DecodeTable(bytes);
    if (!decoded) {
        FUZZ_CHECK(decoded.Error().step == Failure::Step::Decode);
        FUZZ_CHECK(decoded.Error().cause != Failure::Cause::Other);
        return 0;
    }
    FUZZ_CHECK(decoded.Reason().empty());
    for (const std::string& name : decoded->names) {
        FUZZ_CHECK(name.size() <= kMaxLineLength);
    }

    // What the program would write next time must read back as the very same table.
    BestTimesTable table;
    table.names[0] = "entry 0";
    decoded->StoreIn(table);
    FUZZ_CHECK(table.names[0] == "entry 0");
    const std::string written = EncodeTable(table);
    const auto again = DecodeTable(written);
    FUZZ_CHECK(again.HasValue());
    FUZZ_CHECK(*again == *decoded);
    // And written again it is the same bytes: the format has one spelling of a table.
    BestTimesTable reread;
    again->StoreIn(reread);
    FUZZ_CHECK(EncodeTable(reread) == written);
    return 0;
}
