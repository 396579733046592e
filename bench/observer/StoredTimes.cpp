// SPDX-License-Identifier: MIT
#include "StoredTimes.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "Options.h"
#include "core/besttimes/BestTimesCodec.h"
#include "core/besttimes/BestTimesFile.h"

namespace fs = std::filesystem;

namespace {

// The program keeps the file beside itself when it may write there, else in its data folder
// under XDG_DATA_HOME; both lie inside the scratch folder.
std::vector<fs::path> TimesFiles(const fs::path& scratch) {
    std::vector<fs::path> found;
    std::error_code ec;
    // The error_code forms keep the walk from throwing when a folder cannot be read or vanishes;
    // it then ends with the files found so far.
    for (auto it = fs::recursive_directory_iterator(scratch, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().filename() == kBestTimesFileName && it->is_regular_file()) {
            found.push_back(it->path());
        }
    }
    return found;
}

}  // namespace

// Reads the files afresh on each call, so a caller can ask repeatedly until the game has saved.
std::optional<int> StoredTime(const fs::path& scratch, const std::string& name) {
    for (const fs::path& file : TimesFiles(scratch)) {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        const Result<DecodedTable> table = DecodeTable(bytes);
        // The iterators leave the stream's state alone, so a failed stream here means the file did
        // not open. A file that does not decode, such as one half written, is passed over.
        if (!in || !table) {
            continue;
        }
        for (int i = 0; i < kPlaces; ++i) {
            // The first match wins, so a name used for two games could return the older time.
            if (table->names[i] == name) {
                return table->times[i];
            }
        }
    }
    return std::nullopt;
}

void RemoveTimesFiles(const fs::path& scratch) {
    for (const fs::path& file : TimesFiles(scratch)) {
        std::error_code ec;
        // remove also returns false for a file that is already gone, but then without an error,
        // and that is fine here.
        if (!fs::remove(file, ec) && ec) {
            Fail("cannot remove " + file.string() + ": " + ec.message());
        }
    }
}

const char* TimesFileName() {
    return kBestTimesFileName;
}
