// Arbitrary bytes into the best-times decoder: it either gives a whole table that survives
// being written and read again, or it says why the bytes are not one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "besttimes/HiFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string fault;
    const auto decoded = DecodeTable(bytes, &fault);
    if (!decoded) {
        FUZZ_CHECK(!fault.empty());
        return 0;
    }
    FUZZ_CHECK(fault.empty());
    for (const std::string& name : decoded->names) {
        FUZZ_CHECK(name.size() <= kMaxLineLength);
    }

    // What the program would write next time must read back as the very same table.
    ZaprMod table;
    table.HiNames[0] = "entry 0";
    table.CurTime = 99;
    decoded->StoreIn(table);
    FUZZ_CHECK(table.HiNames[0] == "entry 0" && table.CurTime == 99);
    const std::string written = EncodeTable(table);
    const auto again = DecodeTable(written);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(*again == *decoded);
    // And written again it is the same bytes: the format has one spelling of a table.
    ZaprMod reread;
    again->StoreIn(reread);
    FUZZ_CHECK(EncodeTable(reread) == written);
    return 0;
}
