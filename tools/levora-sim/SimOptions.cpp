/*
 * Holds the help text and turns argv into SimOptions. Each argument is either help, --ai, an
 * option that takes a value (after '=' or as the next argument) or the one input path. The first
 * problem ends parsing, with its message in ParsedCommandLine::Error. TakesValue decides which
 * names count as options, and Apply then stores each value. Apply's last branch is reached by
 * every listed name it does not test, which is --start-volume, so the two lists must change
 * together.
 */
#include "SimOptions.h"

#include <charconv>
#include <string_view>
#include <vector>

namespace levora {

// The ranges and defaults stated here are not checked against Apply's bounds or the settings, so a
// change to one must be made in the other by hand.
const char* const kSimHelpText =
    R"(Usage: levora-sim IN.wav [options]

Runs Levora's volume levelling over a WAV file in simulated time: the file is
cut into 125 ms blocks, each block is scaled by a simulated master volume (as
loopback capture sees the sound), analysed and decided on as in the program,
and the volume thread's 25 ms steps (five per block) move the simulated volume.

IN.wav must be 16-bit PCM, mono or stereo, at any sample rate; a mono file
feeds both channels.

Options (a value may follow as the next argument or after '='):
  --trace FILE         write a CSV trace, one row per block:
                         time_ms   start of the block in ms
                         g_db      dB by which the loudest weighted band exceeds
                                   the target
                         proposal  the volume the decision proposes, before the
                                   Kalman smoothing
                         target    the volume target pushed to the volume thread
                         volume    the simulated master volume (0..65535) at the
                                   block's end
                         forced    1 when the force correction set the volume
                       g_db, proposal and target are empty where the decision
                       stops early (long silence); target is empty for forced
                       blocks.
  --out FILE           write the levelled sound: the input multiplied by the
                       simulated master volume as it changes (16-bit PCM, the
                       input's rate and channels)
  --target DB          target level in dB (-128..0; default -32)
  --up N               upward reaction speed as the window shows it (1..512;
                       default 320)
  --down N             downward reaction speed as the window shows it (1..64;
                       default 40)
  --ai                 switch learning (AI) on
  --start-volume N     master volume at the start (0..65535; default 65535)
  --force-diff N       force correction threshold in dB (0..60; default 35)
  --loudness FILE      the 20 loudness corrections (dB per band, lowest band
                       first): either a Levora settings file (.reg, its LOUDNESS
                       key) or a text file of 20 integers separated by blanks,
                       commas or line breaks
  --report FILE        print how steady the input and the levelled sound are,
                       measured with an EBU R128 meter over the segments listed
                       in FILE, one per line: 'name start end' (seconds; blank
                       lines and lines starting with '#' are skipped). Per
                       segment the median short-term loudness (3 s window, or
                       the whole segment when shorter) and the integrated
                       loudness; then, in LU, the spread (highest - lowest) of
                       the medians, the spread of the integrated loudness and
                       the range of all short-term values from 10 % to 95 %.
                       Silent segments (nothing above -70 LUFS) are left out.
  --help               show this text

Everything else is as in a fresh settings store: setting 1, VOL-CTRL on,
force correction on, volume area correction on at 25 dB, silent time 2 s.

Exit status: 0 done; 1 an output file could not be written; 2 a bad argument
or an input file that cannot be read.
)";

namespace {

// The bounds are inclusive, and `Name` appears at the start of the error message.
struct IntOption {
    std::string_view Name;
    std::int32_t Min;
    std::int32_t Max;
};

// The whole text must be a decimal integer: from_chars takes no leading '+' or blank, `ptr != end`
// rejects trailing characters, and a value beyond int32 sets `ec`. For example, "--up=600" gives
// "--up: expected a whole number from 1 to 512, not '600'".
std::optional<std::int32_t> ParseInt(std::string_view text, const IntOption& option,
                                     std::string& error) {
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < option.Min ||
        value > option.Max) {
        error = std::string(option.Name) + ": expected a whole number from " +
                std::to_string(option.Min) + " to " + std::to_string(option.Max) + ", not '" +
                std::string(text) + "'";
        return std::nullopt;
    }
    return value;
}

// Any name not in this list that starts with '-' is reported as an unknown option; --ai and --help
// are handled before this is asked.
bool TakesValue(std::string_view name) {
    static constexpr std::string_view kValued[] = {"--trace",        "--out",        "--target",
                                                   "--up",           "--down",       "--report",
                                                   "--start-volume", "--force-diff", "--loudness"};
    for (std::string_view v : kValued) {
        if (v == name) {
            return true;
        }
    }
    return false;
}

// Stores one option's value; false with `error` set when it is not acceptable.
bool Apply(std::string_view name, std::string_view value, SimOptions& o, std::string& error) {
    // Each call writes `error` itself when parsing fails, so the branches below only pass on the
    // result.
    const auto integer = [&](IntOption option) { return ParseInt(value, option, error); };
    if (name == "--trace" || name == "--out" || name == "--loudness" || name == "--report") {
        // "--out=" would otherwise store an empty path.
        if (value.empty()) {
            error = std::string(name) + ": expected a file name";
            return false;
        }
        // Picks the field to set by name; --report is reached by elimination among the four file
        // options.
        auto& path = name == "--trace"      ? o.TracePath
                     : name == "--out"      ? o.OutputPath
                     : name == "--loudness" ? o.LoudnessPath
                                            : o.ReportPath;
        path = std::string(value);
        return true;
    }
    if (name == "--target") {
        // On failure the field is left empty, which is the same as not giving the option.
        o.TargetDb = integer({name, -128, 0});
        return o.TargetDb.has_value();
    }
    if (name == "--up") {
        o.UpSpeed = integer({name, 1, 512});
        return o.UpSpeed.has_value();
    }
    if (name == "--down") {
        o.DownSpeed = integer({name, 1, 64});
        return o.DownSpeed.has_value();
    }
    if (name == "--force-diff") {
        o.ForceVolCtrlDiff = integer({name, 0, 60});
        return o.ForceVolCtrlDiff.has_value();
    }
    // What is left of TakesValue's list: --start-volume.
    const auto volume = integer({name, 0, 65535});
    // On failure 0 is stored, but the caller stops at once on false, so that value is never used.
    o.StartVolume = static_cast<std::uint32_t>(volume.value_or(0));
    return volume.has_value();
}

} // namespace

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv) {
    ParsedCommandLine result;
    // Skips argv[0], the program's own name.
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    SimOptions options;
    std::optional<std::string> input;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Help ends parsing where it is met, so an error in an earlier argument is reported
        // instead of the help.
        if (arg == "--help" || arg == "-h") {
            result.HelpRequested = true;
            return result;
        }
        // Only the bare form is a switch; "--ai=1" falls through to the valued branch, and there
        // TakesValue rejects it as an unknown option.
        if (arg == "--ai") {
            options.AiOn = true;
            continue;
        }
        // A lone "-" is not an option, so it is taken as the input path.
        if (arg.starts_with("-") && arg != "-") {
            // Without '=' `eq` is npos and substr keeps the whole argument as the name.
            const std::size_t eq = arg.find('=');
            const std::string_view name = arg.substr(0, eq);
            if (!TakesValue(name)) {
                result.Error = "unknown option '" + std::string(name) + "'";
                return result;
            }
            std::string_view value;
            if (eq != std::string_view::npos) {
                value = arg.substr(eq + 1);
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                result.Error = std::string(name) + ": a value must follow";
                return result;
            }
            if (!Apply(name, value, options, result.Error)) {
                return result;
            }
            continue;
        }
        // A second positional argument is an error, not a replacement.
        if (input) {
            result.Error = "only one input file, not also '" + std::string(arg) + "'";
            return result;
        }
        input = std::string(arg);
    }
    if (!input) {
        result.Error = "no input WAV file given";
        return result;
    }
    options.InputPath = *input;
    // Options is set only here, on success, which is what Main tests to go ahead.
    result.Options = std::move(options);
    return result;
}

} // namespace levora
