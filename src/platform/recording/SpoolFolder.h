#pragma once

#include "platform/common/UniqueFd.h"

#include <string>
#include <vector>

namespace levora {

// Where recordings are spooled while they run: $XDG_CACHE_HOME/levora/recordings.
std::string RecordingSpoolFolder();

// Opens `path` as a folder of this user's alone, creating it (0700) when missing.
// A link in its place, another owner or access for others is refused.
UniqueFd OpenPrivateFolder(const std::string& path, std::string& error);

// The name under which a recording is kept when Levora ends while it runs.
std::string UnsavedRecordingName(const std::string& stamp);

// The recordings kept that way since the last call: each is renamed so it is
// reported once, and the new paths are returned.
std::vector<std::string> TakeUnsavedRecordings(const std::string& folder);

} // namespace levora
