/*
 * Every NewSpool call fails with the same message, so no spool file is ever created.
 */
#include "platform/recording/windows/UnavailableRecordingFolder.h"

namespace levora {

Result<std::unique_ptr<RecordingSpool>>
UnavailableRecordingFolder::NewSpool(const WaveFormatRecord& /*format*/) {
    return Fail("recording to disk is not available in the Windows build yet");
}

} // namespace levora
