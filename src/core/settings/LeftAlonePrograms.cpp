/*
 * Matches the user's left-alone program names against the server's current playback streams by
 * exact string comparison. PlayingPrograms reduces the streams to distinct names of unpaused
 * streams in arrival order. The two public functions intersect the left-alone list with that list
 * or remove the list from it.
 */
#include "core/settings/LeftAlonePrograms.h"

#include <algorithm>

namespace levora {

namespace {

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::ranges::find(names, name) != names.end();
}

std::vector<std::string> PlayingPrograms(const std::vector<PlaybackStream>& streams) {
    std::vector<std::string> playing;
    for (const PlaybackStream& stream : streams) {
        std::string name = ProgramName(stream);
        // Paused streams and streams without any name are dropped, and a program with several
        // streams is named once.
        if (!stream.Paused && !name.empty() && !Contains(playing, name)) {
            playing.push_back(std::move(name));
        }
    }
    return playing;
}

} // namespace

std::string ProgramName(const PlaybackStream& stream) {
    // If both names are empty the result is empty, and PlayingPrograms skips such a stream.
    return stream.ApplicationName.empty() ? stream.Binary : stream.ApplicationName;
}

std::vector<std::string> PlayingLeftAlone(const std::vector<std::string>& leftAlone,
                                          const std::vector<PlaybackStream>& streams) {
    const std::vector<std::string> playing = PlayingPrograms(streams);
    std::vector<std::string> held;
    // Walking leftAlone rather than the playing list gives the result the order of the user's
    // list.
    std::ranges::copy_if(leftAlone, std::back_inserter(held),
                         [&](const std::string& name) { return Contains(playing, name); });
    return held;
}

std::vector<std::string> PlayingNotLeftAlone(const std::vector<std::string>& leftAlone,
                                             const std::vector<PlaybackStream>& streams) {
    std::vector<std::string> offered = PlayingPrograms(streams);
    std::erase_if(offered, [&](const std::string& name) { return Contains(leftAlone, name); });
    return offered;
}

} // namespace levora
