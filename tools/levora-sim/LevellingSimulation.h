#pragma once

#include "core/audio/WavFile.h"
#include "core/levelling/LevellingSession.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace levora {

// One block of the run, as the trace shows it.
struct TraceRow {
    std::int64_t TimeMs = 0; // start of the block
    std::optional<std::int32_t> ExcessDb;
    std::optional<std::int32_t> Proposal;
    std::optional<std::int32_t> Target;
    std::uint32_t Volume = 0; // simulated master volume at the block's end
    bool Forced = false;
};

struct LevellingParams {
    // What every block's levelling applies (target, loudness, corrections, speeds,
    // switches, spectrum window).
    LevellingSettings Settings;
    std::uint32_t StartVolume = 65535;
    bool KeepLevelled = false;
};

struct LevellingRun {
    std::vector<TraceRow> Trace;
    Pcm16Audio Levelled; // empty unless asked for
};

// Runs the levelling over `input` in simulated time against a simulated master
// volume, as loopback capture would deliver it. The sample rate must give at
// least one frame per block (8 Hz or more).
LevellingRun RunLevelling(const Pcm16Audio& input, const LevellingParams& params);

} // namespace levora
