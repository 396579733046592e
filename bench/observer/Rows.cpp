// SPDX-License-Identifier: MIT
#include "Rows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Prints the table of results, reducing the errors of each input and hold to a median, a 95th
// percentile and extremes and judging them against the goal. Percentile sorts its own copy and
// takes the value at rank ceil(p * n), so the median of 4 values is the 2nd smallest, not a mean.
// It needs at least one value, which is why PrintRows deals with empty rows first.
int Percentile(std::vector<int> v, double p) {
    std::sort(v.begin(), v.end());
    const std::size_t rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(v.size())));
    return v[std::clamp<std::size_t>(rank, 1, v.size()) - 1];
}

// Zero comes out as "+0".
std::string Signed(int v) {
    char text[16];
    std::snprintf(text, sizeof text, "%+d", v);
    return text;
}

}  // namespace

void PrintHeader() {
    std::printf("Goal: median 0 and |error| <= 1 tick in every row\n");
    std::printf("%-14s %-6s %5s %4s %7s %4s %4s %4s  %5s %5s  %s\n", "condition", "input", "hold",
                "N", "median", "p95", "max", "min", "fouls", "other", "goal");
}

bool PrintRows(const Options& o, Rows& rows) {
    bool met = true;
    for (const Input input : o.inputs) {
        for (const int hold : o.holds) {
            // Indexing adds an empty row for a pair that was never played, so it still gets its
            // line.
            const Row& row = rows[{static_cast<int>(input), hold}];
            char holdText[16];
            std::snprintf(holdText, sizeof holdText, "%dms", hold);
            // A row without a timed game counts as a miss, since nothing shows that it meets the
            // goal.
            if (row.errors.empty()) {
                std::printf("%-14s %-6s %5s %4d %7s %4s %4s %4s  %5d %5d  MISS\n",
                            o.condition.c_str(), InputName(input), holdText, 0, "-", "-", "-", "-",
                            row.fouls, row.broken);
                met = false;
                continue;
            }
            const int median = Percentile(row.errors, 0.5);
            const int p95 = Percentile(row.errors, 0.95);
            const int max = *std::max_element(row.errors.begin(), row.errors.end());
            const int min = *std::min_element(row.errors.begin(), row.errors.end());
            // Errors of -1, 0, 0, 1 pass, while a single 2 or a single foul fails the row; broken
            // rounds are printed but not judged.
            const bool pass = median == 0 && max <= 1 && min >= -1 && row.fouls == 0;
            met = met && pass;
            std::printf("%-14s %-6s %5s %4zu %7s %4s %4s %4s  %5d %5d  %s\n", o.condition.c_str(),
                        InputName(input), holdText, row.errors.size(), Signed(median).c_str(),
                        Signed(p95).c_str(), Signed(max).c_str(), Signed(min).c_str(), row.fouls,
                        row.broken, pass ? "PASS" : "MISS");
        }
    }
    return met;
}
