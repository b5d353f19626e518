#pragma once

#include "core/common/Result.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace levora {

// A recording on its way to disk. The capture thread appends blocks and never
// waits for the disk. After a failure (full disk, file-size limit, a disk that
// cannot keep up) no further block is taken, and Finish() still completes what
// was written before the failure as a valid WAV file, but reports the failure.
class RecordingSpool {
public:
    virtual ~RecordingSpool() = default;

    // Any thread. False when the block was not taken (finished, or failed).
    virtual bool Append(const std::uint8_t* bytes, std::size_t count) = 0;
    // Writes out what is queued and completes the file. Safe to call again;
    // fails when anything of the recording did not reach the disk.
    virtual Status Finish() = 0;
    // Copies the finished recording to `path`, replacing what is there only once
    // the copy is complete; a link at `path` stays and its target gets the copy.
    virtual Status SaveAs(const std::string& path) const = 0;
    // Renames the finished recording within its folder; fails when the name is taken.
    virtual Status KeepAs(const std::string& name) = 0;
    // Removes the recording.
    virtual void Discard() = 0;
    virtual std::string Path() const = 0;
};

} // namespace levora
