/*
 * Measures loudness with libebur128 for a list of time segments of one PCM file and prints an
 * input-versus-levelled table. Each segment gets a fresh meter, which yields the segment's
 * integrated loudness and a short-term value every 100 ms. Those values give a median for each
 * segment and are pooled across segments for a 10-95 % range. The spreads compare segments by the
 * highest minus the lowest of each figure. Values that are at or below -70 LUFS, or not finite,
 * count as silence throughout.
 */
#include "LoudnessReport.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace levora {

namespace {

constexpr double kAbsoluteGateLufs = -70.0;
constexpr unsigned long kShortTermMs = 3000;
constexpr std::int64_t kHopsPerSecond = 10;

struct MeterDeleter {
    // ebur128_destroy takes a pointer to the pointer, so the deleter passes the address of its own
    // copy.
    void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
};
using Meter = std::unique_ptr<ebur128_state, MeterDeleter>;

Meter NewMeter(const Pcm16Audio& audio) {
    Meter meter(ebur128_init(static_cast<unsigned>(audio.Channels),
                             static_cast<unsigned long>(audio.SampleRate),
                             EBUR128_MODE_S | EBUR128_MODE_I));
    // A single channel is set to dual mono, so it is weighed as if it played on both channels
    // rather than one.
    if (meter && audio.Channels == 1) {
        ebur128_set_channel(meter.get(), 0, EBUR128_DUAL_MONO);
    }
    return meter;
}

std::optional<double> Sounding(double lufs) {
    if (std::isfinite(lufs) && lufs > kAbsoluteGateLufs) {
        return lufs;
    }
    return std::nullopt;
}

// q-quantile (0..1) of sorted values, interpolated between neighbours.
double Quantile(const std::vector<double>& sorted, double q) {
    // E.g. sorted {1, 2, 3, 4} with q = 0.5: at = 1.5, below 1, above 2, result 2 + 0.5 * (3 - 2)
    // = 2.5. Callers pass only non-empty vectors.
    const double at = q * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(at);
    // At q = 1, above is clamped to the last index, where the interpolation weight is 0.
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (at - static_cast<double>(below)) * (sorted[above] - sorted[below]);
}

std::int64_t FrameAt(double seconds, std::int32_t rate) {
    return std::llround(seconds * rate);
}

// Short-term values of one segment go to `shortTerm`; returns its loudness.
SegmentLoudness MeasureSegment(const Pcm16Audio& audio, const Segment& segment,
                               std::vector<double>& shortTerm) {
    SegmentLoudness result;
    Meter meter = NewMeter(audio);
    // Without a meter the segment keeps no figures, and the report shows it as silent.
    if (!meter) {
        return result;
    }
    const std::int64_t first = FrameAt(segment.StartSeconds, audio.SampleRate);
    const std::int64_t last = FrameAt(segment.EndSeconds, audio.SampleRate);
    // A hop is a tenth of a second of frames, at least one; at 48000 Hz that is 4800 frames.
    const std::int64_t hop = std::max<std::int64_t>(audio.SampleRate / kHopsPerSecond, 1);
    // The short-term window is 3 s, or the whole segment when that is shorter: a 1 s segment at
    // 48000 Hz gives 48000 frames and a 1000 ms window.
    const std::int64_t windowFrames = std::min<std::int64_t>(
        static_cast<std::int64_t>(kShortTermMs) * audio.SampleRate / 1000, last - first);
    const auto windowMs = static_cast<unsigned long>(windowFrames * 1000 / audio.SampleRate);
    std::vector<double> values;
    for (std::int64_t at = first; at < last; at += hop) {
        const std::int64_t frames = std::min(hop, last - at);
        // Samples are interleaved, so frame `at` starts at index at * Channels, and the meter
        // takes `frames` frames across all channels.
        ebur128_add_frames_short(
            meter.get(), audio.Samples.data() + static_cast<std::size_t>(at * audio.Channels),
            static_cast<std::size_t>(frames));
        double lufs = 0;
        // A short-term value is taken only once a full window has been fed since the segment
        // start. At 48000 Hz with a 3 s window, the first value comes at the 30th hop.
        if (at + frames - first >= windowFrames && windowMs > 0 &&
            ebur128_loudness_window(meter.get(), windowMs, &lufs) == EBUR128_SUCCESS) {
            if (const auto sounding = Sounding(lufs)) {
                values.push_back(*sounding);
            }
        }
    }
    double integrated = 0;
    if (ebur128_loudness_global(meter.get(), &integrated) == EBUR128_SUCCESS) {
        result.Integrated = Sounding(integrated);
    }
    if (!values.empty()) {
        // The values join the shared pool in time order before the local copy is sorted for the
        // median.
        shortTerm.insert(shortTerm.end(), values.begin(), values.end());
        std::sort(values.begin(), values.end());
        result.MedianShortTerm = Quantile(values, 0.5);
    }
    return result;
}

std::optional<double> Spread(const std::vector<SegmentLoudness>& segments,
                             std::optional<double> SegmentLoudness::*figure) {
    std::vector<double> values;
    for (const SegmentLoudness& segment : segments) {
        // Segments lacking the chosen figure are left out; if none has it, there is no spread.
        if (segment.*figure) {
            values.push_back(*(segment.*figure));
        }
    }
    if (values.empty()) {
        return std::nullopt;
    }
    // The spread is the highest value minus the lowest, in LU.
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    return *high - *low;
}

std::string Figure(std::optional<double> value) {
    if (!value) {
        return "-";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", *value);
    return text;
}

std::string Cell(const SegmentLoudness& loudness) {
    if (!loudness.MedianShortTerm && !loudness.Integrated) {
        return "silent";
    }
    return Figure(loudness.MedianShortTerm) + " / " + Figure(loudness.Integrated);
}

void PrintRow(std::ostream& out, const std::string& label, const std::string& input,
              const std::string& levelled) {
    char line[160];
    // The label is left-aligned in 34 columns and the two cells are right-aligned in 15. Longer
    // text widens the row, and anything past 159 characters is cut.
    std::snprintf(line, sizeof line, "%-34s %15s %15s\n", label.c_str(), input.c_str(),
                  levelled.c_str());
    out << line;
}

} // namespace

bool CanMeasure(const Pcm16Audio& audio) {
    // A null meter from ebur128_init means this audio cannot be measured.
    return NewMeter(audio) != nullptr;
}

SteadinessFigures MeasureSteadiness(const Pcm16Audio& audio, const std::vector<Segment>& segments) {
    SteadinessFigures figures;
    std::vector<double> shortTerm;
    for (const Segment& segment : segments) {
        figures.Segments.push_back(MeasureSegment(audio, segment, shortTerm));
    }
    figures.SettledSpread = Spread(figures.Segments, &SegmentLoudness::MedianShortTerm);
    figures.IntegratedSpread = Spread(figures.Segments, &SegmentLoudness::Integrated);
    if (!shortTerm.empty()) {
        std::sort(shortTerm.begin(), shortTerm.end());
        // The range runs from the 10th to the 95th percentile of all segments' short-term values
        // taken together.
        figures.ShortTermRange = Quantile(shortTerm, 0.95) - Quantile(shortTerm, 0.10);
    }
    return figures;
}

std::optional<std::string> SegmentOutside(const std::vector<Segment>& segments, double seconds) {
    for (const Segment& segment : segments) {
        // Returns the first segment that ends after the input; only the ends are checked.
        if (segment.EndSeconds > seconds) {
            char text[64];
            std::snprintf(text, sizeof text, " ends at %g s, after the end of the input (%.3f s)",
                          segment.EndSeconds, seconds);
            return "segment '" + segment.Name + "'" + text;
        }
    }
    return std::nullopt;
}

void PrintSteadinessReport(std::ostream& out, const std::vector<Segment>& segments,
                           const SteadinessFigures& input, const SteadinessFigures& levelled) {
    out << "loudness by segment, LUFS: median short-term / integrated\n";
    PrintRow(out, "", "input", "levelled");
    for (std::size_t i = 0; i < segments.size(); ++i) {
        // Both figure sets must come from MeasureSteadiness over these same segments, so that each
        // index exists.
        PrintRow(out, segments[i].Name, Cell(input.Segments[i]), Cell(levelled.Segments[i]));
    }
    out << "steadiness, LU (smaller is steadier)\n";
    PrintRow(out, "spread of segment medians", Figure(input.SettledSpread),
             Figure(levelled.SettledSpread));
    PrintRow(out, "spread of integrated loudness", Figure(input.IntegratedSpread),
             Figure(levelled.IntegratedSpread));
    PrintRow(out, "short-term range 10-95 %", Figure(input.ShortTermRange),
             Figure(levelled.ShortTermRange));
}

} // namespace levora
