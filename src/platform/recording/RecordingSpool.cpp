/*
 * Spools a recording into a WAV file in a private folder. Create writes a header with zero data
 * length. Append copies blocks into a bounded queue under Lock, and a writer thread drains that
 * queue to the file and recycles the buffers. The first failure is kept, drops the queued data and
 * makes later appends fail. Finish lets the writer empty the queue, then truncates the file, pads
 * it and rewrites the header. SaveAs copies the file to a fresh temporary beside the target and
 * renames it over the target, KeepAs renames it within the folder without replacing anything, and
 * Discard unlinks it.
 */
#include "platform/recording/RecordingSpool.h"

#include "platform/common/WriteAll.h"
#include "platform/recording/SpoolFolder.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <random>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace levora {

namespace {

// 64 KiB per read when SaveAs copies.
constexpr std::size_t kCopyChunk = 1 << 16;
// Buffers kept for reuse; enough for the writer to hand back while the capture
// thread fills the next.
constexpr std::size_t kMaxSpareBuffers = 4;

std::string Reason(const char* what) {
    // errno is read at the call, so Reason must come before any other call that could change it.
    return std::string(what) + ": " + std::strerror(errno);
}

// A name no other spool of this or another run can have.
std::string NewSpoolName() {
    // The atomic counter separates spools made at once in one process, and the pid and time
    // separate processes; Create still retries on EEXIST.
    static std::atomic<unsigned> counter{0};
    return "spool-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
           std::to_string(::time(nullptr)) + ".wav";
}

// The file a save writes: `path`, or where the link at `path` leads (through a
// chain of links), so the link stays a link, as an editor's save keeps it.
bool FollowLinks(const std::string& path, std::string& target) {
    constexpr int kMaxLinks = 40; // the kernel's own limit on a path's links
    target = path;
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        struct stat info {};
        // lstat examines the link itself, not where it leads; ENOENT means the end of the chain
        // does not exist yet.
        if (::lstat(target.c_str(), &info) != 0) {
            return errno == ENOENT; // a new file, or a link to one
        }
        if (!S_ISLNK(info.st_mode)) {
            return true;
        }
        std::string link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        // readlink does not add a terminator, and a result that fills the buffer may be cut short,
        // so it counts as too long. A result of 0 also sets ENAMETOOLONG, and a negative one keeps
        // readlink's errno.
        if (n <= 0 || static_cast<std::size_t>(n) >= link.size()) {
            if (n >= 0) {
                errno = ENAMETOOLONG;
            }
            return false;
        }
        link.resize(static_cast<std::size_t>(n));
        // A relative link is resolved from the link's folder: "/a/b/song.wav" leading to
        // "../c.wav" gives "/a/b/../c.wav".
        const std::size_t slash = target.rfind('/');
        target = link.front() == '/' || slash == std::string::npos
                     ? link
                     : target.substr(0, slash + 1) + link;
    }
    // Past 40 hops the error is ELOOP, as the kernel reports.
    errno = ELOOP;
    return false;
}

// A new file in the folder of `target`, under a name that nothing had: a save
// never truncates or deletes a file of someone else's that has a likely name.
UniqueFd CreateFreshFileBeside(const std::string& target, std::string& name) {
    const std::size_t slash = target.rfind('/');
    // The temporary is created in the target's folder so the later rename stays on one file
    // system, e.g. ".song.wav.<16 hex digits>.levora-part".
    const std::string folder =
        slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string base = target.substr(slash == std::string::npos ? 0 : slash + 1);
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".%08x%08x", random(), random());
        name = folder + "." + base + suffix + ".levora-part";
        UniqueFd file(
            ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        // O_EXCL with O_NOFOLLOW never opens an existing file or link. Only EEXIST retries; any
        // other error returns at once with errno set, and after 16 collisions an invalid fd is
        // returned.
        if (file.Valid() || errno != EEXIST) {
            return file;
        }
    }
    return UniqueFd();
}

} // namespace

std::unique_ptr<RecordingSpool> RecordingSpool::Create(const std::string& folder,
                                                       const WaveFormatRecord& format,
                                                       std::string& error) {
    UniqueFd dir = OpenPrivateFolder(folder, error);
    if (!dir.Valid()) {
        return nullptr;
    }
    std::string name;
    UniqueFd file;
    // Up to 16 names are tried, retrying only on EEXIST; mode 0600 keeps the file to its owner.
    for (int attempt = 0; attempt < 16 && !file.Valid(); ++attempt) {
        name = NewSpoolName();
        file = UniqueFd(::openat(dir.Get(), name.c_str(),
                                 O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!file.Valid() && errno != EEXIST) {
            break;
        }
    }
    if (!file.Valid()) {
        error = Reason(("cannot create a recording file in " + folder).c_str());
        return nullptr;
    }
    // The header is written at offset 0 and the offset is moved past it, so the writer's WriteAll
    // appends the data after it; on failure the half-made file is removed.
    const std::string header = WavHeader(format, 0);
    if (!WriteAllAt(file.Get(), header.data(), header.size(), 0) ||
        ::lseek(file.Get(), static_cast<off_t>(header.size()), SEEK_SET) < 0) {
        error = Reason(("cannot write to " + folder).c_str());
        ::unlinkat(dir.Get(), name.c_str(), 0);
        return nullptr;
    }
    return std::unique_ptr<RecordingSpool>(
        new RecordingSpool(std::move(dir), folder, std::move(name), std::move(file), format));
}

RecordingSpool::RecordingSpool(UniqueFd folder, std::string folderPath, std::string name,
                               UniqueFd file, const WaveFormatRecord& format)
    : Folder(std::move(folder)), FolderPath(std::move(folderPath)), Name(std::move(name)),
      File(std::move(file)), Format(format), Writer([this] { WriterLoop(); }) {}

RecordingSpool::~RecordingSpool() {
    {
        std::lock_guard guard(Lock);
        // The writer still writes every queued block before it returns; the header is completed
        // only if Finish ran.
        Stopping = true;
    }
    Wake.notify_all();
    if (Writer.joinable()) {
        Writer.join();
    }
}

bool RecordingSpool::Append(const std::uint8_t* bytes, std::size_t count) {
    std::unique_lock guard(Lock);
    // Once stopping or failed, nothing more is accepted.
    if (Stopping || !FailureText.empty()) {
        return false;
    }
    // A full queue fails the recording instead of waiting, so the caller never blocks on the disk.
    if (Queue.size() >= kMaxQueuedBlocks) {
        FailLocked("the disk did not keep up with the recording");
        return false;
    }
    // The limit counts written and queued bytes together.
    if (WrittenBytes + QueuedBytes + count > kWavMaxDataBytes) {
        FailLocked("the recording reached the 4 GB limit of a WAV file");
        return false;
    }
    std::vector<std::uint8_t> block;
    // A spare buffer's capacity is reused; assign copies the bytes, so they need not outlive the
    // call.
    if (!Spare.empty()) {
        block = std::move(Spare.back());
        Spare.pop_back();
    }
    block.assign(bytes, bytes + count);
    QueuedBytes += count;
    Queue.push_back(std::move(block));
    // Unlocked before notifying, so the woken writer does not block on Lock at once.
    guard.unlock();
    Wake.notify_one();
    return true;
}

void RecordingSpool::FailLocked(std::string reason) {
    // Only the first reason is kept; clearing the queue stops further writes.
    if (FailureText.empty()) {
        FailureText = std::move(reason);
    }
    QueuedBytes = 0;
    Queue.clear();
}

void RecordingSpool::WriterLoop() {
    std::unique_lock guard(Lock);
    for (;;) {
        Wake.wait(guard, [this] { return Stopping || !Queue.empty(); });
        // Queue.empty() after a wake means Stopping with nothing left to write.
        if (Queue.empty()) {
            return; // stopping, and everything is written
        }
        std::vector<std::uint8_t> block = std::move(Queue.front());
        Queue.pop_front();
        // Written without the lock, so Append can queue meanwhile.
        guard.unlock();
        std::string reason;
        const bool written = WriteBlock(block, reason);
        guard.lock();
        // The min guards against FailLocked having zeroed QueuedBytes while this block was being
        // written.
        QueuedBytes -= std::min<std::uint64_t>(QueuedBytes, block.size());
        // A block written after a failure is not counted; CompleteHeader truncates it away.
        if (written && FailureText.empty()) {
            WrittenBytes += static_cast<std::uint32_t>(block.size());
        } else if (!written) {
            FailLocked(std::move(reason));
        }
        // At most four buffers are kept; the rest are freed.
        if (Spare.size() < kMaxSpareBuffers) {
            Spare.push_back(std::move(block));
        }
    }
}

bool RecordingSpool::WriteBlock(const std::vector<std::uint8_t>& block, std::string& reason) const {
    if (WriteAll(File.Get(), block.data(), block.size())) {
        return true;
    }
    reason = Reason("writing the recording failed");
    return false;
}

bool RecordingSpool::Finish() {
    {
        std::lock_guard guard(Lock);
        // A second Finish returns the first result.
        if (Finished) {
            return FinishedOk;
        }
        Stopping = true;
    }
    Wake.notify_all();
    if (Writer.joinable()) {
        Writer.join();
    }
    std::string reason;
    // The writer has been joined, so WrittenBytes no longer changes and nothing else writes the
    // file.
    const bool completed = CompleteHeader(reason);
    std::lock_guard guard(Lock);
    if (!completed) {
        FailLocked(std::move(reason));
    }
    Finished = true;
    FinishedOk = FailureText.empty();
    return FinishedOk;
}

bool RecordingSpool::CompleteHeader(std::string& reason) {
    // A block that failed half-way may have left bytes behind the last whole one.
    const std::uint32_t dataBytes = WrittenBytes;
    const off_t end = static_cast<off_t>(kWavHeaderBytes) + static_cast<off_t>(dataBytes);
    if (::ftruncate(File.Get(), end) != 0) {
        reason = Reason("completing the recording failed");
        return false;
    }
    // Example: 1001 data bytes give a file cut to header plus 1001 bytes, a zero pad byte after
    // them for an even chunk, and a header that records 1001.
    const std::string pad = dataBytes % 2 != 0 ? std::string(1, '\0') : std::string();
    const std::string header = WavHeader(Format, dataBytes);
    if (!WriteAllAt(File.Get(), pad.data(), pad.size(), end) ||
        !WriteAllAt(File.Get(), header.data(), header.size(), 0) ||
        ::fsync(File.Get()) != 0) {
        reason = Reason("completing the recording failed");
        return false;
    }
    return true;
}

bool RecordingSpool::SaveAs(const std::string& path, std::string& error) const {
    std::string target;
    if (!FollowLinks(path, target)) {
        error = Reason(("cannot write " + path).c_str());
        return false;
    }
    std::string temporary;
    UniqueFd out = CreateFreshFileBeside(target, temporary);
    if (!out.Valid()) {
        error = Reason(("cannot create " + path).c_str());
        return false;
    }
    struct stat info {};
    // pread leaves the spool's own offset untouched; the whole file, header included, is copied.
    bool ok = ::fstat(File.Get(), &info) == 0;
    std::vector<std::uint8_t> chunk(kCopyChunk);
    // EINTR retries. An early end of file (n of 0) fails, and a partial read continues from the
    // new offset.
    for (off_t at = 0; ok && at < info.st_size;) {
        const ssize_t n = ::pread(File.Get(), chunk.data(), chunk.size(), at);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        ok = n > 0 && WriteAll(out.Get(), chunk.data(), static_cast<std::size_t>(n));
        at += n > 0 ? n : 0;
    }
    // A file that is replaced keeps its permissions.
    struct stat replaced {};
    // If the target does not exist yet, stat fails and the new file keeps 0666 minus the umask.
    if (ok && ::stat(target.c_str(), &replaced) == 0) {
        ok = ::fchmod(out.Get(), replaced.st_mode & 07777) == 0;
    }
    ok = ok && ::fsync(out.Get()) == 0;
    // Close always runs, and its failure counts even when earlier steps succeeded.
    ok = out.Close() && ok;
    // rename replaces the resolved target atomically, so a link at path stays a link.
    ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        error = Reason(("cannot write " + path).c_str());
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool RecordingSpool::KeepAs(const std::string& name, std::string& error) {
    // RENAME_NOREPLACE fails with EEXIST instead of overwriting. Name changes only on success, so
    // Path and Discard follow the file.
    if (::renameat2(Folder.Get(), Name.c_str(), Folder.Get(), name.c_str(), RENAME_NOREPLACE) !=
        0) {
        error = Reason(("cannot keep the recording as " + FolderPath + "/" + name).c_str());
        return false;
    }
    Name = name;
    return true;
}

void RecordingSpool::Discard() {
    // Only the first call unlinks; an unlink failure is ignored.
    if (!Discarded) {
        Discarded = true;
        ::unlinkat(Folder.Get(), Name.c_str(), 0);
    }
}

std::string RecordingSpool::Error() const {
    std::lock_guard guard(Lock);
    return FailureText;
}

std::string RecordingSpool::Path() const {
    return FolderPath + "/" + Name;
}

// Counts only blocks that were fully written, not those still queued.
std::uint32_t RecordingSpool::DataBytes() const {
    std::lock_guard guard(Lock);
    return WrittenBytes;
}

} // namespace levora
