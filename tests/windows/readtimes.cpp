// SPDX-License-Identifier: MIT
// Prints a best-times file as the game reads it, one place a line: place, name, ticks, separated
// by tabs. For tools/test-windows.sh, which checks what the Windows program saved.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "core/besttimes/BestTimesCodec.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s HiTable.dat\n", argv[0]);
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    const Result<DecodedTable> table = DecodeTable(bytes);
    if (!file || !table.HasValue()) {
        std::fprintf(stderr, "%s: not a best-times file\n", argv[1]);
        return 1;
    }
    for (int place = 1; place <= kPlaces; ++place) {
        std::printf("%d\t%s\t%d\n", place, table->names[place - 1].c_str(),
                    table->times[place - 1]);
    }
    return 0;
}
