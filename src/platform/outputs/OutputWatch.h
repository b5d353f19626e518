#pragma once

#include "core/settings/LeftAlonePrograms.h"

#include <functional>
#include <string>
#include <vector>

namespace levora {

// The default output device and what plays into it, as the sound server tells.
struct OutputState {
    std::string Sink{};        // the server's name of the default output; empty: none known
    std::string Description{}; // the name the user knows it by
    std::vector<PlaybackStream> Streams{}; // Levora's own are left out
    bool operator==(const OutputState&) const = default;
};

// Follows the default output device and the streams that play into it. A back
// end whose sound system tells nothing of the kind never calls the listener.
class OutputWatch {
public:
    // Called on the main thread with each state that differs from the last.
    using Listener = std::function<void(const OutputState& state)>;

    virtual ~OutputWatch() = default;
    virtual void Start(Listener changed) = 0;
};

} // namespace levora
