#pragma once

#include "core/common/Result.h"

#include <string>

namespace levora {

// $XDG_CONFIG_HOME/levora, or ~/.config/levora when that is not set.
std::string LevoraConfigFolder();

// $XDG_CACHE_HOME/levora, or ~/.cache/levora when that is not set.
std::string LevoraCacheFolder();

// Creates `path` (and its parents) when missing and makes it private to the user
// (0700); the failure holds the system's reason.
Status CreatePrivateFolder(const std::string& path);

// True when `path` is a folder of this user that no one else may enter or list.
bool IsPrivateFolder(const std::string& path);

} // namespace levora
