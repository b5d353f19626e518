#pragma once

#include "core/settings/SettingsModel.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace levora {

using LoudnessTable = std::array<std::int32_t, kLoudnessBandCount>;

// The 20 loudness corrections from a Levora settings file (its LOUDNESS key,
// read as the program reads it) or from a text file of 20 integers. Empty with
// the reason in `error` when the file cannot be read or holds neither.
std::optional<LoudnessTable> ReadLoudnessFile(const std::string& path, std::string& error);

} // namespace levora
