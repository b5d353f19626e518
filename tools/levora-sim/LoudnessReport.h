#pragma once

#include "SegmentList.h"

#include "core/audio/WavFile.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace levora {

// EBU R128 loudness of one segment, in LUFS; empty when it is silent (nothing
// above the absolute gate of -70 LUFS).
struct SegmentLoudness {
    std::optional<double> MedianShortTerm; // what the ear settles on
    std::optional<double> Integrated;
};

// How steady a programme sounds, in LU; empty when no segment sounds.
struct SteadinessFigures {
    std::vector<SegmentLoudness> Segments;  // in the order listed
    std::optional<double> SettledSpread;    // max - min of the segments' medians
    std::optional<double> IntegratedSpread; // max - min of their integrated loudness
    std::optional<double> ShortTermRange;   // 10 % to 95 % of all their short-term values
};

// Whether the meter takes this sound's rate and channels.
bool CanMeasure(const Pcm16Audio& audio);

// Measures each segment on its own: short-term loudness (3 s window, or the
// whole segment when shorter) every 100 ms, and its integrated loudness. A
// mono file counts as played on both loudspeakers. The segments must lie
// within the audio.
SteadinessFigures MeasureSteadiness(const Pcm16Audio& audio, const std::vector<Segment>& segments);

// Empty when every segment lies within `seconds`, else the reason.
std::optional<std::string> SegmentOutside(const std::vector<Segment>& segments, double seconds);

// The table of segments and the three figures, for the input and the levelled sound.
void PrintSteadinessReport(std::ostream& out, const std::vector<Segment>& segments,
                           const SteadinessFigures& input, const SteadinessFigures& levelled);

} // namespace levora
