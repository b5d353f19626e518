// levora-sim: Levora's volume levelling over a WAV file in simulated time.
#include "LevellingSimulation.h"
#include "LoudnessFile.h"
#include "LoudnessReport.h"
#include "SegmentList.h"
#include "SimOptions.h"
#include "SimParams.h"
#include "TraceCsv.h"

#include "core/audio/WavFile.h"
#include "core/settings/RegistryBackend.h"
#include "core/settings/RegistryStore.h"
#include "core/settings/SettingsModel.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>

namespace levora {
namespace {

// These values are the exit statuses listed in the help text.
constexpr int kExitDone = 0;
constexpr int kExitOutputFailed = 1;
constexpr int kExitBadInput = 2;

int BadInput(const std::string& message) {
    std::cerr << "levora-sim: " << message << "\nTry 'levora-sim --help'.\n";
    return kExitBadInput;
}

// The settings of a first run: an empty store gives every default.
void LoadDefaultSettings() {
    // The settings live in memory only, so nothing on disk is read or changed, and the empty store
    // gives every default.
    auto storage = std::make_shared<MemoryRegistryBackend::Storage>();
    InstallRegistryBackend([storage] { return std::make_unique<MemoryRegistryBackend>(storage); });
    LoadSettings();
}

void PrintSummary(const LevellingRun& run) {
    if (run.Trace.empty()) {
        std::cout << "no sound to level\n";
        return;
    }
    // Searches on Volume alone, for the lowest and the highest master volume over the trace.
    const auto [low, high] = std::minmax_element(
        run.Trace.begin(), run.Trace.end(),
        [](const TraceRow& a, const TraceRow& b) { return a.Volume < b.Volume; });
    const auto forced = std::count_if(run.Trace.begin(), run.Trace.end(),
                                      [](const TraceRow& r) { return r.Forced; });
    std::cout << run.Trace.size() << " blocks levelled; master volume " << low->Volume << ".."
              << high->Volume << ", last " << run.Trace.back().Volume << "; " << forced
              << " forced\n";
}

// Every input is read and checked before the simulation runs, so a bad argument or file exits with
// status 2 before any output file is written.
int Main(int argc, const char* const* argv) {
    const ParsedCommandLine command = ParseCommandLine(argc, argv);
    if (command.HelpRequested) {
        std::cout << kSimHelpText;
        return kExitDone;
    }
    if (!command.Options) {
        return BadInput(command.Error);
    }
    const SimOptions& options = *command.Options;

    const WavReadResult wav = ReadWavFile(options.InputPath);
    if (!wav.Audio) {
        return BadInput(wav.Error);
    }
    // Below 8 Hz a 125 ms block would hold no frame: 8 × 0.125 = 1 frame.
    if (wav.Audio->SampleRate < 8) {
        return BadInput(options.InputPath + ": a sample rate of " +
                        std::to_string(wav.Audio->SampleRate) +
                        " Hz gives no frame per 125 ms block");
    }
    std::optional<LoudnessTable> loudness;
    if (options.LoudnessPath) {
        std::string error;
        loudness = ReadLoudnessFile(*options.LoudnessPath, error);
        if (!loudness) {
            return BadInput(error);
        }
    }

    std::optional<std::vector<Segment>> segments;
    if (options.ReportPath) {
        // The meter is checked first, so an unmeasurable file fails before the segment list is
        // read.
        if (!CanMeasure(*wav.Audio)) {
            return BadInput(options.InputPath + ": the loudness meter cannot measure sound at " +
                            std::to_string(wav.Audio->SampleRate) + " Hz");
        }
        std::string error;
        segments = ReadSegmentFile(*options.ReportPath, error);
        if (!segments) {
            return BadInput(error);
        }
        // The audio's length in seconds, which every listed segment must lie within.
        const double seconds = static_cast<double>(wav.Audio->Frames()) / wav.Audio->SampleRate;
        if (const auto outside = SegmentOutside(*segments, seconds)) {
            return BadInput(*options.ReportPath + ": " + *outside);
        }
    }

    // Settings are loaded only after the inputs are checked, and the loudness table replaces the
    // default one before the run.
    LoadDefaultSettings();
    if (loudness) {
        GlobalSettings.Loudness = *loudness;
    }
    const LevellingRun run = RunLevelling(*wav.Audio, ParamsFrom(options));

    // A failed output does not stop the rest: the other file is still tried, and the summary and
    // report are still printed, with status 1.
    int status = kExitDone;
    std::string error;
    if (options.TracePath && !WriteTraceCsvFile(*options.TracePath, run.Trace, error)) {
        std::cerr << "levora-sim: " << error << '\n';
        status = kExitOutputFailed;
    }
    if (options.OutputPath && !WriteWavFile(*options.OutputPath, run.Levelled, error)) {
        std::cerr << "levora-sim: " << error << '\n';
        status = kExitOutputFailed;
    }
    PrintSummary(run);
    if (segments) {
        // Both measurements use the same segments, so the input and levelled figures can be
        // compared line for line; `run.Levelled` is filled here because ReportPath set
        // KeepLevelled.
        PrintSteadinessReport(std::cout, *segments, MeasureSteadiness(*wav.Audio, *segments),
                              MeasureSteadiness(run.Levelled, *segments));
    }
    return status;
}

} // namespace
} // namespace levora

// Passes argv on as `const char* const*` and returns Main's exit status unchanged.
int main(int argc, char** argv) {
    return levora::Main(argc, argv);
}
