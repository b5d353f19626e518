/*
 * Keeps the settings tree in one file. Load reads the whole file and parses it; when reading or
 * parsing fails, it moves the file aside under a time-stamped name so the defaults apply. Store
 * formats the tree, writes it to a temporary file in the same folder, syncs it, renames it over
 * the target and syncs the folder. The leaveAlone_ flag links the two: once a bad file could not
 * be moved aside, Store writes nothing. System failures become strerror text inside StoreIssue
 * entries.
 */
#include "platform/settings/RegistryFileBackend.h"

#include "platform/common/ConfigFolder.h"
#include "platform/common/UniqueFd.h"
#include "platform/common/WriteAll.h"
#include "core/settings/RegistryStore.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace levora {

namespace {

// Turns an errno value into the C library's message text for it.
std::string SystemError(int error) {
    return std::strerror(error);
}

// The file's bytes; nullopt with `error` set when it could not be read.
std::optional<std::string> ReadWholeFile(const std::string& path, int& error) {
    // O_CLOEXEC keeps the descriptor out of child processes; UniqueFd closes it on every return
    // path below.
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) {
        error = errno;
        return std::nullopt;
    }
    std::string bytes;
    char buffer[16384];
    // Reads 16 KiB at a time until read returns 0 at end of file. An EINTR interruption is
    // retried, not treated as a failure, and any other error drops what was read so far.
    for (;;) {
        const ssize_t n = ::read(file.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            error = errno;
            return std::nullopt;
        }
        if (n == 0) {
            return bytes;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    // localtime_r fills this caller-owned tm, so no shared static buffer is used.
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    // Year, month and day digits, a dash, then hour, minute and second digits, so the names sort
    // by time; the 15 characters and terminator fit easily in 32 bytes.
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Renames without ever replacing a file that is already there.
std::optional<std::string> MoveToFreeName(const std::string& from, const std::string& base) {
    // Tries base, then base-2 up to base-100. For example, if base and base-2 exist, the file
    // becomes base-3; after 100 taken names it gives up with nullopt.
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const std::string to = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        // RENAME_NOREPLACE makes the check and the rename one step, failing with EEXIST when the
        // name is taken.
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
            return to;
        }
        if (errno == EINVAL || errno == ENOSYS) {
            // A file system without no-replace renames: look first (one Levora runs at a time).
            std::error_code ec;
            if (!std::filesystem::exists(to, ec) && !ec &&
                ::rename(from.c_str(), to.c_str()) == 0) {
                return to;
            }
            // A name that exists, a failed check or a failed rename all count as taken, so the
            // loop moves on to the next suffix.
            errno = EEXIST;
        }
        // Any other error, such as a missing source or no permission, ends the search at once.
        if (errno != EEXIST) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

constexpr std::string_view kTemporaryPrefix = ".levora.reg.";

// A writer that was killed part way leaves its temporary file behind; only
// one Levora runs at a time, so any such file is an orphan.
void RemoveLeftoverTemporaries(const std::string& folder) {
    std::error_code ec;
    // The error_code overloads keep a missing or unlistable folder from throwing: the loop then
    // sees no entries, and a file that cannot be removed is skipped.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().filename().string().starts_with(kTemporaryPrefix)) {
            std::filesystem::remove(entry.path(), ec);
        }
    }
}

} // namespace

// Fixes path_ once, so Load, Store and the names built from it (the folder, the .broken- copy) all
// refer to the same absolute file; on any filesystem error the path is kept as given.
RegistryFileBackend::RegistryFileBackend(std::string path) : path_(std::move(path)) {
    std::error_code ec;
    // A settings file kept as a link (dotfiles) stays a link: the target is replaced.
    if (std::filesystem::is_symlink(path_, ec)) {
        // weakly_canonical follows the link, so the rename in Store replaces the link's target and
        // leaves the link itself in place.
        const auto target = std::filesystem::weakly_canonical(path_, ec);
        if (!ec) {
            path_ = target.string();
        }
    }
    const auto absolute = std::filesystem::absolute(path_, ec);
    if (!ec) {
        // lexically_normal drops . and .. parts, for example /a/./b/../levora.reg becomes
        // /a/levora.reg.
        path_ = absolute.lexically_normal().string();
    }
}

std::string RegistryFileBackend::DefaultPath() {
    return LevoraConfigFolder() + "/levora.reg";
}

// Returns an empty document both on a first run and after a failure; only a failure adds an issue,
// and it moves the file aside first so a later Store does not silently overwrite it.
RegistryDocument RegistryFileBackend::Load(std::vector<StoreIssue>& issues) {
    StoreIssue issue;
    issue.location = path_;
    int error = 0;
    const auto bytes = ReadWholeFile(path_, error);
    if (!bytes) {
        // ENOTDIR counts as missing too: a part of the path is a plain file, so no settings file
        // can be there.
        if (error == ENOENT || error == ENOTDIR) {
            return {}; // no file yet: a first run
        }
        issue.systemError = SystemError(error);
        SetAside(std::move(issue), issues);
        return {};
    }
    RegParseResult parsed = ParseRegFile(*bytes);
    if (!parsed.document) {
        issue.parse = parsed.error;
        SetAside(std::move(issue), issues);
        return {};
    }
    return std::move(*parsed.document);
}

void RegistryFileBackend::SetAside(StoreIssue issue, std::vector<StoreIssue>& issues) {
    // The new name is path_ followed by .broken- and the time stamp, with -2, -3 and so on added
    // while that name is taken.
    if (const auto movedTo = MoveToFreeName(path_, path_ + ".broken-" + TimeStamp())) {
        issue.kind = StoreIssue::Kind::SetAside;
        issue.movedTo = *movedTo;
    } else {
        issue.kind = StoreIssue::Kind::Unreadable;
        // From here on Store refuses to write, so the unreadable file is never replaced by
        // defaults.
        leaveAlone_ = true;
    }
    issues.push_back(std::move(issue));
}

bool RegistryFileBackend::Store(const RegistryDocument& document, std::vector<StoreIssue>& issues) {
    if (leaveAlone_) {
        return false; // the Unreadable issue already says that nothing is saved
    }
    // Records a WriteFailed issue for the given errno and returns false, so each failure below is
    // a single return.
    const auto fail = [&](int error) {
        StoreIssue issue;
        issue.kind = StoreIssue::Kind::WriteFailed;
        issue.location = path_;
        issue.systemError = SystemError(error);
        issues.push_back(std::move(issue));
        return false;
    };
    const std::string folder = std::filesystem::path(path_).parent_path().string();
    if (const std::error_code ec = CreatePrivateFolder(folder)) {
        return fail(ec.value());
    }
    // Done before mkostemp, so the new temporary is never among those removed.
    RemoveLeftoverTemporaries(folder);
    std::string temporary = folder + "/" + std::string(kTemporaryPrefix) + "XXXXXX";
    // mkostemp fills in the XXXXXX inside the string's own buffer and creates the file
    // exclusively, leaving temporary holding the real name for rename and unlink.
    UniqueFd file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (file.Get() < 0) {
        return fail(errno);
    }
    const std::string bytes = FormatRegFile(document);
    // The steps stop at the first failure, in order: all bytes written, data flushed to disk,
    // descriptor closed (close can report a late write error), then the rename that swaps the new
    // file in.
    if (!WriteAll(file.Get(), bytes.data(), bytes.size()) || ::fsync(file.Get()) != 0 || !file.Close() ||
        ::rename(temporary.c_str(), path_.c_str()) != 0) {
        // errno is saved before unlink can change it; removing the temporary leaves the old
        // settings file untouched.
        const int error = errno;
        ::unlink(temporary.c_str());
        return fail(error);
    }
    // The rename itself must reach the disk before the store counts as written.
    UniqueFd directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.Get() < 0 || ::fsync(directory.Get()) != 0) {
        return fail(errno);
    }
    return true;
}

void InstallSettingsFile(const std::string& path) {
    // path is captured by value, so every backend the factory makes uses this file even after the
    // caller's string is gone.
    InstallRegistryBackend([path] { return std::make_unique<RegistryFileBackend>(path); });
}

} // namespace levora
