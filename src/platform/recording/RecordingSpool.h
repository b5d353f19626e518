#pragma once

#include "core/audio/WavFile.h"
#include "platform/common/UniqueFd.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace levora {

// A recording on its way to disk. The capture thread appends blocks to a bounded
// queue and never waits for the disk; a writer thread of its own appends them to
// a WAV file in a private folder. Finish() completes the file's header, after
// which it can be saved under the user's name as often as needed.
//
// Every write is checked. After a failure (full disk, file-size limit, a queue the
// disk cannot keep up with) no further block is taken, and Finish() still makes
// what was written before the failure a valid WAV file, but reports the failure.
class RecordingSpool {
public:
    // Creates a new spool file in `folder`. Null, with the reason in `error`,
    // when the folder or the file cannot be made.
    static std::unique_ptr<RecordingSpool> Create(const std::string& folder,
                                                  const WaveFormatRecord& format,
                                                  std::string& error);
    // Stops the writer. The file stays unless it was discarded.
    ~RecordingSpool();
    RecordingSpool(const RecordingSpool&) = delete;
    RecordingSpool& operator=(const RecordingSpool&) = delete;

    // Any thread. False when the block was not taken (finished, or failed).
    bool Append(const std::uint8_t* bytes, std::size_t count);
    // Writes out what is queued and fixes the header up. Safe to call again;
    // false when anything of the recording did not reach the disk.
    bool Finish();
    // Copies the finished recording to `path`, replacing what is there only once
    // the copy is complete.
    bool SaveAs(const std::string& path, std::string& error) const;
    // Renames the finished file within its folder; false when the name is taken.
    bool KeepAs(const std::string& name, std::string& error);
    // Removes the file.
    void Discard();

    std::string Error() const;
    std::string Path() const;
    std::uint32_t DataBytes() const;

    // Blocks that may wait for the writer before the recording is cut short.
    static constexpr std::size_t kMaxQueuedBlocks = 64;

private:
    RecordingSpool(UniqueFd folder, std::string folderPath, std::string name, UniqueFd file,
                   const WaveFormatRecord& format);
    void WriterLoop();
    // Under the lock: the first failure is kept, later blocks are refused.
    void FailLocked(std::string reason);
    bool WriteBlock(const std::vector<std::uint8_t>& block, std::string& reason) const;
    bool CompleteHeader(std::string& reason);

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
    bool FinishedOk = false;
    bool Discarded = false;
    std::string FailureText;
    std::thread Writer;
};

} // namespace levora
