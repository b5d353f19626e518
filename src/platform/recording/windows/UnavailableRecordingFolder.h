#pragma once

#include "platform/recording/RecordingFolder.h"

namespace levora {

// Recording to disk is not built for Windows yet: every recording is refused
// with that reason, which the REC button shows, and nothing is left to report.
class UnavailableRecordingFolder : public RecordingFolder {
public:
    Result<std::unique_ptr<RecordingSpool>> NewSpool(const WaveFormatRecord& format) override;
    std::vector<std::string> TakeUnsaved() override { return {}; }
};

} // namespace levora
