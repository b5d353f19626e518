/*
 * Turns a segment list into named stretches of seconds, one per line, and stops at the first bad
 * line with its reason in `error`. ParseSegmentList works on text alone, and ReadSegmentFile reads
 * the file first and puts the path in front of any parse error.
 */
#include "SegmentList.h"

#include "FileBytes.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace levora {

namespace {

// Takes only a word that is wholly a plain decimal or scientific number, finite and not negative,
// so "12s", "inf" and "-1" all give empty.
std::optional<double> ParseSeconds(const std::string& word) {
    double value = 0;
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, value);
    if (word.empty() || ec != std::errc() || ptr != end || !std::isfinite(value) || value < 0) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<std::vector<Segment>> ParseSegmentList(std::string_view text, std::string& error) {
    std::vector<Segment> segments;
    std::istringstream lines{std::string(text)};
    std::string line;
    // `number` counts every line, skipped ones too, so each message names the line as it stands in
    // the file.
    for (int number = 1; std::getline(lines, line); ++number) {
        std::istringstream words(line);
        std::string name;
        std::string start;
        std::string end;
        std::string extra;
        // Only the first word is tested, so an indented "  # note" is skipped as well.
        if (!(words >> name) || name.starts_with('#')) {
            continue;
        }
        const std::string where = "line " + std::to_string(number) + ": ";
        // A line needs exactly three words, so "intro 0" and "intro 0 5 x" both fail.
        if (!(words >> start >> end) || (words >> extra)) {
            error = where + "expected 'name start end', not '" + line + "'";
            return std::nullopt;
        }
        const std::optional<double> from = ParseSeconds(start);
        const std::optional<double> to = ParseSeconds(end);
        if (!from || !to) {
            // Names the word that failed: when `from` parsed, the bad one must be `end`.
            error = where + "times are seconds, 0 or more, not '" + (from ? end : start) + "'";
            return std::nullopt;
        }
        // Equal times fail too, so every segment lasts more than zero seconds.
        if (*to <= *from) {
            error = where + "segment '" + name + "' ends before it starts";
            return std::nullopt;
        }
        segments.push_back({name, *from, *to});
    }
    // Text holding nothing but blank or '#' lines is an error.
    if (segments.empty()) {
        error = "no segments listed";
        return std::nullopt;
    }
    return segments;
}

std::optional<std::vector<Segment>> ReadSegmentFile(const std::string& path, std::string& error) {
    const std::optional<std::string> contents = ReadFileBytes(path, error);
    if (!contents) {
        return std::nullopt;
    }
    std::optional<std::vector<Segment>> segments = ParseSegmentList(*contents, error);
    if (!segments) {
        // Only parse errors get the path here; a read error from ReadFileBytes is passed on as it
        // is.
        error = path + ": " + error;
    }
    return segments;
}

} // namespace levora
