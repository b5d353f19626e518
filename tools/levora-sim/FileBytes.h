#pragma once

#include <optional>
#include <string>

namespace levora {

// The whole contents of a file; empty with the reason in `error` when it
// cannot be opened.
std::optional<std::string> ReadFileBytes(const std::string& path, std::string& error);

} // namespace levora
