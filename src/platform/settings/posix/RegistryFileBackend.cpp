/*
 * Stores the settings tree in a single file on POSIX systems, carrying failures as Result and
 * Status values that hold error text. Load reads and parses the file and logs each outcome. A file
 * that cannot be read or parsed goes to SetAside, which renames it to a free time-stamped name; if
 * that fails, SetAside sets leaveAlone_ so Store never writes over the file. Store hands the
 * atomic replacement to Write (temporary file, fsync, close, rename, folder fsync) and turns a
 * failed Status into a warning and a WriteFailed issue.
 */
#include "platform/settings/posix/RegistryFileBackend.h"

#include "platform/common/LogCategories.h"
#include "platform/common/posix/ConfigFolder.h"
#include "platform/common/posix/SystemError.h"
#include "platform/common/posix/UniqueFd.h"
#include "platform/common/posix/WriteAll.h"
#include "core/settings/RegistryStore.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace levora {

namespace {

// The file's bytes, or nullopt when there is no such file.
Result<std::optional<std::string>> ReadWholeFile(const std::string& path) {
    // A missing file (ENOENT, or ENOTDIR when a path part is not a folder) is a success holding
    // nullopt, so Load can tell a first run from a real failure.
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            return std::optional<std::string>();
        }
        return Fail(SystemErrorText(errno));
    }
    std::string bytes;
    char buffer[16384];
    // Loops until read returns 0. EINTR is retried; any other error drops the partial bytes and
    // fails with its text.
    for (;;) {
        const ssize_t n = ::read(file.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return Fail(SystemErrorText(errno));
        }
        if (n == 0) {
            // An empty file is still a success with an empty string, not nullopt: the file exists.
            return std::optional<std::string>(std::move(bytes));
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    // Digits for year, month and day, a dash, then digits for hour, minute and second: 15
    // characters, well within the 32-byte buffer.
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Renames without ever replacing a file that is already there; gives the new name.
Result<std::string> MoveToFreeName(const std::string& from, const std::string& base) {
    // The names tried are base, base-2 and so on up to base-100; the first free one is returned so
    // SetAside can log where the file went.
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const std::string to = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
            return to;
        }
        // EINVAL or ENOSYS mean the no-replace flag is not supported here; the fallback checks for
        // the name, then renames.
        if (errno == EINVAL || errno == ENOSYS) {
            // A file system without no-replace renames: look first (one Levora runs at a time).
            std::error_code ec;
            if (!std::filesystem::exists(to, ec) && !ec &&
                ::rename(from.c_str(), to.c_str()) == 0) {
                return to;
            }
            // Any fallback outcome that did not return counts as a taken name, so the loop goes on
            // to the next suffix.
            errno = EEXIST;
        }
        if (errno != EEXIST) {
            return Fail(SystemErrorText(errno));
        }
    }
    // Reached only when all 100 names were taken.
    return Fail("every free name is taken");
}

constexpr std::string_view kTemporaryPrefix = ".levora.reg.";

// A writer that was killed part way leaves its temporary file behind; only
// one Levora runs at a time, so any such file is an orphan.
void RemoveLeftoverTemporaries(const std::string& folder) {
    std::error_code ec;
    // With the error_code overloads, a folder that cannot be listed yields no entries and a failed
    // remove is skipped; nothing throws.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().filename().string().starts_with(kTemporaryPrefix)) {
            std::filesystem::remove(entry.path(), ec);
        }
    }
}

} // namespace

// Settles path_ to one absolute, normalized file, so Load, SetAside and Write all address the same
// file; a failing filesystem call keeps the path as it was.
RegistryFileBackend::RegistryFileBackend(std::string path) : path_(std::move(path)) {
    std::error_code ec;
    // A settings file kept as a link (dotfiles) stays a link: the target is replaced.
    if (std::filesystem::is_symlink(path_, ec)) {
        // Resolving the link makes Write rename onto the target, so the link stays in place.
        const auto target = std::filesystem::weakly_canonical(path_, ec);
        if (!ec) {
            path_ = target.string();
        }
    }
    const auto absolute = std::filesystem::absolute(path_, ec);
    if (!ec) {
        path_ = absolute.lexically_normal().string();
    }
}

std::string RegistryFileBackend::DefaultPath() {
    return LevoraConfigFolder() + "/levora.reg";
}

RegistryDocument RegistryFileBackend::Load(std::vector<StoreIssue>& issues) {
    StoreIssue issue;
    issue.location = path_;
    // Three outcomes: an error (the file cannot be read), success with nullopt (no file yet), or
    // success with bytes, which are then parsed.
    const Result<std::optional<std::string>> bytes = ReadWholeFile(path_);
    if (!bytes) {
        issue.systemError = bytes.error();
        // The error text goes into the issue and also into the cause that SetAside logs.
        SetAside(std::move(issue), "cannot be read: " + bytes.error(), issues);
        return {};
    }
    if (!*bytes) {
        qCInfo(levoraSettings, "no settings file at %s yet: the defaults apply", path_.c_str());
        return {};
    }
    // The first dereference unwraps the Result and the second unwraps the optional.
    RegParseResult parsed = ParseRegFile(**bytes);
    if (!parsed.document) {
        issue.parse = parsed.error;
        const std::string where =
            parsed.error.line > 0 ? " at line " + std::to_string(parsed.error.line) : "";
        SetAside(std::move(issue), "cannot be understood" + where, issues);
        return {};
    }
    qCDebug(levoraSettings, "settings read from %s", path_.c_str());
    return std::move(*parsed.document);
}

void RegistryFileBackend::SetAside(StoreIssue issue, const std::string& cause,
                                   std::vector<StoreIssue>& issues) {
    if (const Result<std::string> movedTo =
            MoveToFreeName(path_, path_ + ".broken-" + TimeStamp())) {
        issue.kind = StoreIssue::Kind::SetAside;
        issue.movedTo = *movedTo;
        qCWarning(levoraSettings, "the settings file %s %s; kept as %s, the defaults apply",
                  path_.c_str(), cause.c_str(), movedTo->c_str());
    } else {
        issue.kind = StoreIssue::Kind::Unreadable;
        // Once set, every Store returns false without writing, so the unreadable file stays as it
        // is.
        leaveAlone_ = true;
        qCWarning(levoraSettings,
                  "the settings file %s %s and cannot be moved aside (%s): it is left alone and "
                  "nothing is saved",
                  path_.c_str(), cause.c_str(), movedTo.error().c_str());
    }
    issues.push_back(std::move(issue));
}

bool RegistryFileBackend::Store(const RegistryDocument& document, std::vector<StoreIssue>& issues) {
    if (leaveAlone_) {
        return false; // the Unreadable issue already says that nothing is saved
    }
    // Write does the work; Store only turns a failed Status into a log line and a WriteFailed
    // issue.
    if (Status written = Write(document); !written) {
        qCWarning(levoraSettings, "the settings were not saved to %s: %s", path_.c_str(),
                  written.error().c_str());
        StoreIssue issue;
        issue.kind = StoreIssue::Kind::WriteFailed;
        issue.location = path_;
        // The error text is moved out of the Status, which is not used after this.
        issue.systemError = std::move(written).error();
        issues.push_back(std::move(issue));
        return false;
    }
    qCDebug(levoraSettings, "settings saved to %s", path_.c_str());
    return true;
}

Status RegistryFileBackend::Write(const RegistryDocument& document) {
    const std::string folder = std::filesystem::path(path_).parent_path().string();
    if (Status made = CreatePrivateFolder(folder); !made) {
        return made;
    }
    // Orphans are cleared before the new temporary exists, so the new one is never among those
    // removed.
    RemoveLeftoverTemporaries(folder);
    std::string temporary = folder + "/" + std::string(kTemporaryPrefix) + "XXXXXX";
    // mkostemp fills in the XXXXXX inside the string's own buffer and creates the file
    // exclusively, so temporary then names the real file for rename and unlink.
    UniqueFd file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (file.Get() < 0) {
        return Fail(SystemErrorText(errno));
    }
    const std::string bytes = FormatRegFile(document);
    // Each later step runs only while written still holds success, so written ends up holding the
    // first failure among write, fsync, close and rename.
    Status written = WriteAll(file.Get(), bytes.data(), bytes.size());
    if (written && ::fsync(file.Get()) != 0) {
        written = Fail(SystemErrorText(errno));
    }
    if (written) {
        // Closing is checked because close can report a write error that the earlier calls did
        // not.
        written = file.Close();
    }
    if (written && ::rename(temporary.c_str(), path_.c_str()) != 0) {
        written = Fail(SystemErrorText(errno));
    }
    if (!written) {
        ::unlink(temporary.c_str());
        return written;
    }
    // The rename itself must reach the disk before the store counts as written.
    UniqueFd directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.Get() < 0 || ::fsync(directory.Get()) != 0) {
        return Fail(SystemErrorText(errno));
    }
    // An empty Status is success, which Store treats as written.
    return {};
}

void InstallSettingsFile(const std::string& path) {
    // path is captured by value, so each backend made later uses this file.
    InstallRegistryBackend([path] { return std::make_unique<RegistryFileBackend>(path); });
}

} // namespace levora
