#pragma once

#include <string>
#include <vector>

namespace levora {

// A stream that plays into the sound server, as the server reports it.
struct PlaybackStream {
    std::string ApplicationName;
    std::string Binary;
    bool Paused = false; // corked: it holds its place but plays nothing
    bool operator==(const PlaybackStream&) const = default;
};

// How a program is named in the list: the application name the stream gives,
// its binary's name when it gives none.
std::string ProgramName(const PlaybackStream& stream);

// The programs of `leftAlone` that play now, each named once in the order of
// the list. While there is one, Levora holds the volume where it is.
std::vector<std::string> PlayingLeftAlone(const std::vector<std::string>& leftAlone,
                                          const std::vector<PlaybackStream>& streams);

// The programs playing now that are not on the list yet, each named once in the
// order the streams come: what the menu offers to leave alone.
std::vector<std::string> PlayingNotLeftAlone(const std::vector<std::string>& leftAlone,
                                             const std::vector<PlaybackStream>& streams);

} // namespace levora
