#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace levora {

// A named stretch of a programme, in seconds from its start.
struct Segment {
    std::string Name;
    double StartSeconds = 0;
    double EndSeconds = 0;
};

// One segment per line: "name start end", times in seconds. Blank lines and
// lines starting with '#' are skipped. Empty with the reason (and line) in
// `error` when a line is not of that form or a segment ends before it starts.
std::optional<std::vector<Segment>> ParseSegmentList(std::string_view text, std::string& error);
std::optional<std::vector<Segment>> ReadSegmentFile(const std::string& path, std::string& error);

} // namespace levora
