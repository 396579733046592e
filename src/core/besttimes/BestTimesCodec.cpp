// SPDX-License-Identifier: MIT
#include "core/besttimes/BestTimesCodec.h"

#include <optional>

namespace {

constexpr int kLines = 2 * kPlaces;

std::string ReverseText(const std::string& text) {
    return std::string(text.rbegin(), text.rend());
}

bool MasksToLineBreak(unsigned char byte) {
    const unsigned char masked = byte ^ kScrambleMask;
    return masked == '\r' || masked == '\n';
}

std::string TimeText(Ticks time) {
    const int value = time;
    // The sign position: blank for a count that is not negative.
    std::string text(value < 0 ? "" : " ");
    text += std::to_string(value);
    return text;
}

std::optional<Ticks> ParseTime(const std::string& text) {
    std::size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == ' ' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    if (pos == text.size()) {
        return std::nullopt;
    }
    long magnitude = 0;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > 32768) {
            return std::nullopt;
        }
    }
    const long value = negative ? -magnitude : magnitude;
    if (value > 32767) {
        return std::nullopt;
    }
    return static_cast<Ticks>(value);
}

}  // namespace

std::string ScrambleText(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        c = static_cast<char>(static_cast<unsigned char>(c) ^ kScrambleMask);
    }
    return result;
}

std::string EncodeTable(const BestTimesTable& table) {
    std::string bytes;
    for (int i = 1; i <= kPlaces; ++i) {
        std::string name;
        for (const char c : table.names[i]) {
            if (!MasksToLineBreak(static_cast<unsigned char>(c)) && name.size() < kMaxLineLength) {
                name += c;
            }
        }
        bytes += ScrambleText(ReverseText(name)) + "\r\n";
        bytes += ScrambleText(ReverseText(TimeText(table.times[i]))) + "\r\n";
    }
    return bytes;
}

void DecodedTable::StoreIn(BestTimesTable& table) const {
    for (int i = 1; i <= kPlaces; ++i) {
        table.names[i] = names[i - 1];
        table.times[i] = times[i - 1];
    }
}

Result<DecodedTable> DecodeTable(std::string_view bytes) {
    auto fail = [](Failure::Cause cause, int line) {
        Failure failure{Failure::Step::Decode, {}, {}};
        failure.cause = cause;
        failure.line = line;
        return failure;
    };
    if (bytes.empty()) {
        return fail(Failure::Cause::EmptyFile, 0);
    }
    DecodedTable decoded;
    std::size_t pos = 0;
    int count = 0;
    while (count < kLines && pos < bytes.size()) {
        const std::size_t lf = bytes.find('\n', pos);
        const std::size_t end = lf == std::string_view::npos ? bytes.size() : lf;
        std::string_view line = bytes.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        pos = end + 1;
        ++count;
        if (line.size() > kMaxLineLength) {
            return fail(Failure::Cause::LineTooLong, count);
        }
        std::string value = ReverseText(ScrambleText(line));
        const int place = (count + 1) / 2;
        if (count % 2 == 1) {
            // A stray CR inside a name line is what EncodeTable leaves out, so the loaded
            // table is already the one the next save writes.
            std::erase_if(value,
                          [](char c) { return MasksToLineBreak(static_cast<unsigned char>(c)); });
            decoded.names[place - 1] = std::move(value);
        } else if (const auto time = ParseTime(value)) {
            decoded.times[place - 1] = *time;
        } else {
            return fail(Failure::Cause::NotATime, count);
        }
    }
    if (count < kLines) {
        return fail(Failure::Cause::TooFewLines, count);
    }
    return decoded;
}
