/*
 * Provides the POSIX recording folder: NewSpool creates a PosixRecordingSpool in path_, and
 * TakeUnsaved renames each file that IsUnsavedRecordingName accepts to its ReportedRecordingName
 * and returns the new paths, so each is reported once. Both go through OpenPrivateFolder, which
 * creates the folder and accepts it only when the effective user owns it and no one else has
 * access.
 */
#include "platform/recording/posix/PosixRecordingFolder.h"

#include "platform/common/posix/ConfigFolder.h"
#include "platform/common/posix/SystemError.h"
#include "platform/recording/posix/PosixRecordingSpool.h"

#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <stdio.h>
#include <sys/stat.h>

namespace levora {

std::string RecordingSpoolFolder() {
    return LevoraCacheFolder() + "/recordings";
}

Result<UniqueFd> OpenPrivateFolder(const std::string& path) {
    if (const Status made = CreatePrivateFolder(path); !made) {
        return Fail("cannot create " + path + ": " + made.error());
    }
    // O_NOFOLLOW together with fstat on the opened descriptor makes the checks apply to the folder
    // actually opened, not to whatever the path names later.
    UniqueFd folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.Valid()) {
        return FailFromErrno("cannot open " + path);
    }
    struct stat info {};
    if (::fstat(folder.Get(), &info) != 0 || info.st_uid != ::geteuid() ||
        (info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        return Fail(path + " is not a folder private to this user");
    }
    return folder;
}

Result<std::unique_ptr<RecordingSpool>>
PosixRecordingFolder::NewSpool(const WaveFormatRecord& format) {
    Result<std::unique_ptr<PosixRecordingSpool>> spool = PosixRecordingSpool::Create(path_, format);
    if (!spool) {
        return Unexpected(std::move(spool).error());
    }
    // The derived pointer is converted to the RecordingSpool interface; a failure from Create
    // passes its error through unchanged.
    return std::unique_ptr<RecordingSpool>(std::move(*spool));
}

std::vector<std::string> PosixRecordingFolder::TakeUnsaved() {
    std::vector<std::string> taken;
    std::error_code missing;
    // This is checked before OpenPrivateFolder, which would create the folder; an error from
    // exists is taken as missing, and every later failure also yields an empty list.
    if (!std::filesystem::exists(path_, missing)) {
        return taken; // never recorded: nothing to create here
    }
    const Result<UniqueFd> dir = OpenPrivateFolder(path_);
    if (!dir) {
        return taken;
    }
    // The listing gets a descriptor of its own, which closedir closes.
    UniqueFd listed(::openat(dir->Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::unique_ptr<DIR, int (*)(DIR*)> listing(
        listed.Valid() ? ::fdopendir(listed.Get()) : nullptr, ::closedir);
    if (listing == nullptr) {
        return taken;
    }
    // fdopendir took over the descriptor, and closedir now closes it, so listed must not close it
    // a second time.
    listed.Release();
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(listing.get())) {
        if (IsUnsavedRecordingName(entry->d_name)) {
            names.emplace_back(entry->d_name);
        }
    }
    // Renaming only after the listing is complete keeps readdir from seeing changed entries; when
    // the reported name already exists, that file is left unreported.
    for (const std::string& name : names) {
        const std::string reported = ReportedRecordingName(name);
        if (::renameat2(dir->Get(), name.c_str(), dir->Get(), reported.c_str(), RENAME_NOREPLACE) ==
            0) {
            taken.push_back(path_ + "/" + reported);
        }
    }
    return taken;
}

} // namespace levora
