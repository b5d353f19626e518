#pragma once

#include "core/audio/WavFile.h"
#include "core/common/Result.h"
#include "platform/recording/RecordingSpool.h"

#include <memory>
#include <string>
#include <vector>

namespace levora {

// Where recordings wait on disk while they run, and where a recording is kept
// when Levora ends during it.
class RecordingFolder {
public:
    virtual ~RecordingFolder() = default;
    // A new spool for sound in `format`.
    virtual Result<std::unique_ptr<RecordingSpool>> NewSpool(const WaveFormatRecord& format) = 0;
    // The recordings kept under an UnsavedRecordingName since the last call: each
    // is renamed to its ReportedRecordingName, so it is reported once, and the new
    // paths are returned.
    virtual std::vector<std::string> TakeUnsaved() = 0;
};

// The name under which a recording is kept when Levora ends while it runs.
std::string UnsavedRecordingName(const std::string& stamp);
bool IsUnsavedRecordingName(const std::string& name);
// The name such a recording has once it has been reported.
std::string ReportedRecordingName(const std::string& unsavedName);

} // namespace levora
