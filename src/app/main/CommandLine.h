#pragma once

#include <optional>

namespace levora {

// Answers --help and --version on standard output, before anything else starts
// (no window, no sound server, no settings); gives the exit code then. Any
// other argument is left to Qt.
std::optional<int> AnswerCommandLine(int argc, const char* const* argv);

} // namespace levora
