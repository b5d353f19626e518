#pragma once

#include "core/audio/WavFile.h"
#include "platform/common/posix/UniqueFd.h"
#include "platform/recording/RecordingSpool.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace levora {

// A recording spooled to a WAV file in a private folder. The capture thread
// appends blocks to a bounded queue; a writer thread of its own appends them to
// the file, checking every write. Finish() completes the file's header, after
// which it can be saved under the user's name as often as needed.
class PosixRecordingSpool : public RecordingSpool {
public:
    // Creates a new spool file in `folder`; fails when the folder or the file
    // cannot be made.
    static Result<std::unique_ptr<PosixRecordingSpool>> Create(const std::string& folder,
                                                               const WaveFormatRecord& format);
    // Stops the writer. The file stays unless it was discarded.
    ~PosixRecordingSpool() override;
    PosixRecordingSpool(const PosixRecordingSpool&) = delete;
    PosixRecordingSpool& operator=(const PosixRecordingSpool&) = delete;

    bool Append(const std::uint8_t* bytes, std::size_t count) override;
    Status Finish() override;
    Status SaveAs(const std::string& path) const override;
    Status KeepAs(const std::string& name) override;
    void Discard() override;
    std::string Path() const override;

    // Blocks that may wait for the writer before the recording is cut short.
    static constexpr std::size_t kMaxQueuedBlocks = 64;

private:
    PosixRecordingSpool(UniqueFd folder, std::string folderPath, std::string name, UniqueFd file,
                        const WaveFormatRecord& format);
    void WriterLoop();
    // Under the lock: the first failure is kept, later blocks are refused.
    void FailLocked(std::string reason);
    Status WriteBlock(const std::vector<std::uint8_t>& block) const;
    Status CompleteHeader();
    Status CopyTo(int out) const;
    // Under the lock, once finished: the first failure, if any.
    Status Outcome() const;

    UniqueFd Folder;
    std::string FolderPath;
    std::string Name;
    UniqueFd File;
    WaveFormatRecord Format;

    mutable std::mutex Lock;
    std::condition_variable Wake;
    std::deque<std::vector<std::uint8_t>> Queue;
    // Buffers the writer gave back, so a steady recording allocates nothing.
    std::vector<std::vector<std::uint8_t>> Spare;
    std::uint64_t QueuedBytes = 0;
    std::uint32_t WrittenBytes = 0;
    bool Stopping = false;
    bool Finished = false;
    bool Discarded = false;
    std::string FailureText;
    std::thread Writer;
};

} // namespace levora
