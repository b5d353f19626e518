/*
 * Spools one recording into a WAV file inside a private folder while it runs, then completes and
 * exports it. Create writes a header for zero data bytes and places the file offset after it.
 * Append, on the capture thread, moves each block into a bounded queue under Lock. WriterLoop, on
 * the thread the constructor starts, writes queued blocks outside the lock and counts them in
 * WrittenBytes. Finish stops and joins the writer, and CompleteHeader then cuts the file to the
 * counted data and rewrites the header. SaveAs copies the file over a user's path in one step, and
 * KeepAs and Discard act on the name relative to the folder descriptor.
 */
#include "platform/recording/posix/PosixRecordingSpool.h"

#include "platform/common/posix/SystemError.h"
#include "platform/common/posix/WriteAll.h"
#include "platform/recording/posix/PosixRecordingFolder.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <random>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace levora {

namespace {

constexpr std::size_t kCopyChunk = 1 << 16;
// Buffers kept for reuse; enough for the writer to hand back while the capture
// thread fills the next.
constexpr std::size_t kMaxSpareBuffers = 4;

// A name no other spool of this or another run can have.
std::string NewSpoolName() {
    // The process id, a per-process counter and the current second make a collision unlikely;
    // Create still opens with O_EXCL and retries on EEXIST.
    static std::atomic<unsigned> counter{0};
    return "spool-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
           std::to_string(::time(nullptr)) + ".wav";
}

// The file a save writes: `path`, or where the link at `path` leads (through a
// chain of links), so the link stays a link, as an editor's save keeps it.
Result<std::string> FollowLinks(const std::string& path) {
    constexpr int kMaxLinks = 40; // the kernel's own limit on a path's links
    std::string target = path;
    // Each hop replaces target with the link's text; after 40 links the result is ELOOP, as for a
    // loop.
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0) {
            if (errno == ENOENT) {
                return target; // a new file, or a link to one
            }
            return Fail(SystemErrorText(errno));
        }
        if (!S_ISLNK(info.st_mode)) {
            return target;
        }
        std::string link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        // When n equals the buffer size the text may have been cut, so it is refused as too long;
        // an empty link text is refused the same way.
        if (n <= 0 || static_cast<std::size_t>(n) >= link.size()) {
            return Fail(SystemErrorText(n < 0 ? errno : ENAMETOOLONG));
        }
        link.resize(static_cast<std::size_t>(n));
        // A relative link is resolved against the link's own folder, so /m/a.wav pointing to b.wav
        // gives /m/b.wav; a target with no slash takes the link text as it is.
        const std::size_t slash = target.rfind('/');
        target = link.front() == '/' || slash == std::string::npos
                     ? link
                     : target.substr(0, slash + 1) + link;
    }
    return Fail(SystemErrorText(ELOOP));
}

// A new file in the folder of `target`, under a name that nothing had: a save
// never truncates or deletes a file of someone else's that has a likely name.
// Invalid, with errno set, when none can be made.
UniqueFd CreateFreshFileBeside(const std::string& target, std::string& name) {
    const std::size_t slash = target.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string base = target.substr(slash == std::string::npos ? 0 : slash + 1);
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        char suffix[24];
        // Two random 32-bit values give 16 hex digits, so /m/take.wav gets a hidden temporary
        // /m/.take.wav.<16 hex>.levora-part in the same folder as the target.
        std::snprintf(suffix, sizeof suffix, ".%08x%08x", random(), random());
        name = folder + "." + base + suffix + ".levora-part";
        UniqueFd file(
            ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        // Only EEXIST leads to another name; any other error returns at once with errno from open,
        // and after 16 taken names errno is left at EEXIST.
        if (file.Valid() || errno != EEXIST) {
            return file;
        }
    }
    return UniqueFd();
}

} // namespace

Result<std::unique_ptr<PosixRecordingSpool>>
PosixRecordingSpool::Create(const std::string& folder, const WaveFormatRecord& format) {
    Result<UniqueFd> dir = OpenPrivateFolder(folder);
    if (!dir) {
        return Unexpected(std::move(dir).error());
    }
    std::string name;
    UniqueFd file;
    // Any error other than EEXIST ends the loop at once, so errno still describes it for
    // FailFromErrno.
    for (int attempt = 0; attempt < 16 && !file.Valid(); ++attempt) {
        name = NewSpoolName();
        file = UniqueFd(::openat(dir->Get(), name.c_str(),
                                 O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!file.Valid() && errno != EEXIST) {
            break;
        }
    }
    if (!file.Valid()) {
        return FailFromErrno("cannot create a recording file in " + folder);
    }
    const std::string header = WavHeader(format, 0);
    Status written = WriteAllAt(file.Get(), header.data(), header.size(), 0);
    // WriteAllAt writes at offset 0 without moving the file offset, so the seek places it after
    // the header, and WriteBlock's plain writes then land right behind it.
    if (written && ::lseek(file.Get(), static_cast<off_t>(header.size()), SEEK_SET) < 0) {
        written = Fail(SystemErrorText(errno));
    }
    if (!written) {
        ::unlinkat(dir->Get(), name.c_str(), 0);
        return Fail("cannot write to " + folder + ": " + written.error());
    }
    return std::unique_ptr<PosixRecordingSpool>(
        new PosixRecordingSpool(std::move(*dir), folder, std::move(name), std::move(file), format));
}

// Writer is the last member, so every other member, Lock and Queue included, exists before the
// thread starts running WriterLoop.
PosixRecordingSpool::PosixRecordingSpool(UniqueFd folder, std::string folderPath, std::string name,
                                         UniqueFd file, const WaveFormatRecord& format)
    : Folder(std::move(folder)), FolderPath(std::move(folderPath)), Name(std::move(name)),
      File(std::move(file)), Format(format), Writer([this] { WriterLoop(); }) {}

PosixRecordingSpool::~PosixRecordingSpool() {
    {
        std::lock_guard guard(Lock);
        // The writer still writes any queued blocks before it returns; the header is not completed
        // here, so without Finish the file keeps the header Create wrote.
        Stopping = true;
    }
    Wake.notify_all();
    if (Writer.joinable()) {
        Writer.join();
    }
}

bool PosixRecordingSpool::Append(const std::uint8_t* bytes, std::size_t count) {
    std::unique_lock guard(Lock);
    // Once stopped or failed, every further block is refused, so a recording never resumes after a
    // gap.
    if (Stopping || !FailureText.empty()) {
        return false;
    }
    // With 64 blocks already waiting, the writer is judged too slow: the queue is dropped and the
    // recording ends at what was already written.
    if (Queue.size() >= kMaxQueuedBlocks) {
        FailLocked("the disk did not keep up with the recording");
        return false;
    }
    // The sum is computed in 64 bits and cannot wrap; a block that would pass the limit fails the
    // spool rather than being cut short.
    if (WrittenBytes + QueuedBytes + count > kWavMaxDataBytes) {
        FailLocked("the recording reached the 4 GB limit of a WAV file");
        return false;
    }
    std::vector<std::uint8_t> block;
    if (!Spare.empty()) {
        block = std::move(Spare.back());
        Spare.pop_back();
    }
    // assign reuses the capacity of a buffer the writer gave back, so steady block sizes need no
    // allocation here.
    block.assign(bytes, bytes + count);
    QueuedBytes += count;
    Queue.push_back(std::move(block));
    guard.unlock();
    Wake.notify_one();
    return true;
}

void PosixRecordingSpool::FailLocked(std::string reason) {
    if (FailureText.empty()) {
        FailureText = std::move(reason);
    }
    // Blocks queued after a failure are dropped rather than written, since WrittenBytes would not
    // count them.
    QueuedBytes = 0;
    Queue.clear();
}

void PosixRecordingSpool::WriterLoop() {
    std::unique_lock guard(Lock);
    for (;;) {
        // The wait also returns on Stopping with an empty queue, but blocks still queued are
        // always written first, so Finish and the destructor lose none of them.
        Wake.wait(guard, [this] { return Stopping || !Queue.empty(); });
        if (Queue.empty()) {
            return; // stopping, and everything is written
        }
        std::vector<std::uint8_t> block = std::move(Queue.front());
        Queue.pop_front();
        // The disk write happens without the lock, so Append on the capture thread never waits for
        // it.
        guard.unlock();
        Status written = WriteBlock(block);
        guard.lock();
        // min keeps QueuedBytes from wrapping when FailLocked already set it to zero while this
        // block was being written.
        QueuedBytes -= std::min<std::uint64_t>(QueuedBytes, block.size());
        // A block that finishes after another thread failed the spool is not counted, so
        // CompleteHeader truncates it away.
        if (written && FailureText.empty()) {
            WrittenBytes += static_cast<std::uint32_t>(block.size());
        } else if (!written) {
            FailLocked(std::move(written).error());
        }
        // At most four buffers are kept; any further one is freed when block goes out of scope.
        if (Spare.size() < kMaxSpareBuffers) {
            Spare.push_back(std::move(block));
        }
    }
}

Status PosixRecordingSpool::WriteBlock(const std::vector<std::uint8_t>& block) const {
    if (const Status written = WriteAll(File.Get(), block.data(), block.size()); !written) {
        return Fail("writing the recording failed: " + written.error());
    }
    return {};
}

Status PosixRecordingSpool::Finish() {
    {
        std::lock_guard guard(Lock);
        // A repeated call returns the first call's result without touching the file again.
        if (Finished) {
            return Outcome();
        }
        Stopping = true;
    }
    Wake.notify_all();
    if (Writer.joinable()) {
        Writer.join();
    }
    // With the writer joined, CompleteHeader can use File and WrittenBytes without the lock; it
    // runs after a failure too, so the written part still forms a valid WAV file.
    Status completed = CompleteHeader();
    std::lock_guard guard(Lock);
    if (!completed) {
        FailLocked(std::move(completed).error());
    }
    Finished = true;
    return Outcome();
}

Status PosixRecordingSpool::Outcome() const {
    if (FailureText.empty()) {
        return {};
    }
    return Fail(FailureText);
}

Status PosixRecordingSpool::CompleteHeader() {
    // A block that failed half-way may have left bytes behind the last whole one.
    const std::uint32_t dataBytes = WrittenBytes;
    // Example: with 1001 data bytes the file is cut to kWavHeaderBytes + 1001, one zero byte is
    // added at that end so the data chunk has an even length, and the header is rewritten with
    // 1001 as its data size.
    const off_t end = static_cast<off_t>(kWavHeaderBytes) + static_cast<off_t>(dataBytes);
    if (::ftruncate(File.Get(), end) != 0) {
        return FailFromErrno("completing the recording failed");
    }
    const std::string pad = dataBytes % 2 != 0 ? std::string(1, '\0') : std::string();
    const std::string header = WavHeader(Format, dataBytes);
    Status written = WriteAllAt(File.Get(), pad.data(), pad.size(), end);
    if (written) {
        written = WriteAllAt(File.Get(), header.data(), header.size(), 0);
    }
    // fsync makes the data and the completed header durable before Finish reports success.
    if (written && ::fsync(File.Get()) != 0) {
        written = Fail(SystemErrorText(errno));
    }
    if (!written) {
        return Fail("completing the recording failed: " + written.error());
    }
    return {};
}

Status PosixRecordingSpool::SaveAs(const std::string& path) const {
    // Saving through a link writes its final target, so the link itself stays in place.
    const Result<std::string> target = FollowLinks(path);
    if (!target) {
        return Fail("cannot write " + path + ": " + target.error());
    }
    std::string temporary;
    UniqueFd out = CreateFreshFileBeside(*target, temporary);
    if (!out.Valid()) {
        return FailFromErrno("cannot create " + path);
    }
    Status copied = CopyTo(out.Get());
    // A file that is replaced keeps its permissions.
    struct stat replaced {};
    // Only a file that already exists at the target passes on its mode bits; a new file keeps the
    // 0666 it was created with, less the umask.
    if (copied && ::stat(target->c_str(), &replaced) == 0 &&
        ::fchmod(out.Get(), replaced.st_mode & 07777) != 0) {
        copied = Fail(SystemErrorText(errno));
    }
    if (copied && ::fsync(out.Get()) != 0) {
        copied = Fail(SystemErrorText(errno));
    }
    // A failed close counts as a failure too, since close can report a write that did not reach
    // the disk.
    if (Status closed = out.Close(); copied && !closed) {
        copied = std::move(closed);
    }
    // rename replaces the target in one step, so readers see either the old file or the complete
    // copy, never a partial one.
    if (copied && ::rename(temporary.c_str(), target->c_str()) != 0) {
        copied = Fail(SystemErrorText(errno));
    }
    // On any failure the temporary is removed and the file at the target stays as it was.
    if (!copied) {
        ::unlink(temporary.c_str());
        return Fail("cannot write " + path + ": " + copied.error());
    }
    return {};
}

Status PosixRecordingSpool::CopyTo(int out) const {
    struct stat info {};
    if (::fstat(File.Get(), &info) != 0) {
        return Fail(SystemErrorText(errno));
    }
    std::vector<std::uint8_t> chunk(kCopyChunk);
    // The size is read once at the start, so the copy holds the header and data as they stood
    // then.
    for (off_t at = 0; at < info.st_size;) {
        const ssize_t n = ::pread(File.Get(), chunk.data(), chunk.size(), at);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A read of zero bytes before that size is reached ends the copy with EIO.
        if (n <= 0) {
            return Fail(SystemErrorText(n == 0 ? EIO : errno));
        }
        if (Status written = WriteAll(out, chunk.data(), static_cast<std::size_t>(n)); !written) {
            return written;
        }
        at += n;
    }
    return {};
}

Status PosixRecordingSpool::KeepAs(const std::string& name) {
    // RENAME_NOREPLACE refuses a name that exists instead of overwriting it; name is taken
    // relative to the folder descriptor, not as a path.
    if (::renameat2(Folder.Get(), Name.c_str(), Folder.Get(), name.c_str(), RENAME_NOREPLACE) !=
        0) {
        return FailFromErrno("cannot keep the recording as " + FolderPath + "/" + name);
    }
    // Name changes only on success, so Path and Discard keep following the file.
    Name = name;
    return {};
}

void PosixRecordingSpool::Discard() {
    // The flag makes a second Discard do nothing, so it cannot remove a file that later took the
    // same name.
    if (!Discarded) {
        Discarded = true;
        ::unlinkat(Folder.Get(), Name.c_str(), 0);
    }
}

std::string PosixRecordingSpool::Path() const {
    return FolderPath + "/" + Name;
}

} // namespace levora
