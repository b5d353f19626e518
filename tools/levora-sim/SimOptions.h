#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace levora {

// What the command line asks for; unset values take the settings' defaults.
struct SimOptions {
    std::string InputPath;
    std::optional<std::string> TracePath;
    std::optional<std::string> OutputPath;
    std::optional<std::int32_t> TargetDb;
    std::optional<std::int32_t> UpSpeed;   // as the window shows it, 1..512
    std::optional<std::int32_t> DownSpeed; // 1..64
    bool AiOn = false;
    std::uint32_t StartVolume = 65535;
    std::optional<std::int32_t> ForceVolCtrlDiff;
    std::optional<std::string> LoudnessPath;
    std::optional<std::string> ReportPath; // segment list of the steadiness report
};

struct ParsedCommandLine {
    std::optional<SimOptions> Options; // set when the run can go ahead
    bool HelpRequested = false;
    std::string Error; // when neither
};

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv);

extern const char* const kSimHelpText;

} // namespace levora
