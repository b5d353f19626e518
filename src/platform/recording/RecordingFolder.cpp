/*
 * Builds and recognises the names of kept recordings: stamp "x" gives "unsaved-x.wav", which is
 * reported as "recording-x.wav".
 */
#include "platform/recording/RecordingFolder.h"

#include <cstring>

namespace levora {

namespace {
constexpr const char* kUnsavedPrefix = "unsaved-";
constexpr const char* kReportedPrefix = "recording-";
} // namespace

std::string UnsavedRecordingName(const std::string& stamp) {
    return kUnsavedPrefix + stamp + ".wav";
}

bool IsUnsavedRecordingName(const std::string& name) {
    return name.starts_with(kUnsavedPrefix) && name.ends_with(".wav");
}

// Expects a name that IsUnsavedRecordingName accepts; only the prefix's length is cut off.
std::string ReportedRecordingName(const std::string& unsavedName) {
    return kReportedPrefix + unsavedName.substr(std::strlen(kUnsavedPrefix));
}

} // namespace levora
