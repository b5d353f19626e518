#pragma once

#include "platform/common/posix/UniqueFd.h"
#include "platform/recording/RecordingFolder.h"

#include <string>
#include <vector>

namespace levora {

// Recordings spooled in a folder of this user's alone.
class PosixRecordingFolder : public RecordingFolder {
public:
    explicit PosixRecordingFolder(std::string path) : path_(std::move(path)) {}

    Result<std::unique_ptr<RecordingSpool>> NewSpool(const WaveFormatRecord& format) override;
    std::vector<std::string> TakeUnsaved() override;

private:
    std::string path_;
};

// Where recordings are spooled while they run: $XDG_CACHE_HOME/levora/recordings.
std::string RecordingSpoolFolder();

// Opens `path` as a folder of this user's alone, creating it (0700) when missing.
// A link in its place, another owner or access for others is refused.
Result<UniqueFd> OpenPrivateFolder(const std::string& path);

} // namespace levora
