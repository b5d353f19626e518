/*
 * Locates the recordings folder inside the cache folder, opens it only when it is private to the
 * current user, and hands over recordings left under the unsaved- prefix. TakeUnsavedRecordings
 * opens the folder through OpenPrivateFolder, lists it, and renames each unsaved-<stamp>.wav to
 * recording-<stamp>.wav, so a later call does not find the same file again.
 */
#include "platform/recording/SpoolFolder.h"

#include "platform/common/ConfigFolder.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <stdio.h>
#include <sys/stat.h>

namespace levora {

namespace {
constexpr const char* kUnsavedPrefix = "unsaved-";
constexpr const char* kAnnouncedPrefix = "recording-";
} // namespace

std::string RecordingSpoolFolder() {
    return LevoraCacheFolder() + "/recordings";
}

UniqueFd OpenPrivateFolder(const std::string& path, std::string& error) {
    if (const std::error_code ec = CreatePrivateFolder(path); ec) {
        error = "cannot create " + path + ": " + ec.message();
        return {};
    }
    // O_NOFOLLOW refuses a symbolic link in the last place of the path, and the checks below call
    // fstat on this descriptor, so they test the very folder that was opened.
    UniqueFd folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.Valid()) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return {};
    }
    struct stat info {};
    // An owner other than the effective user, or any group or other permission bit, refuses the
    // folder.
    if (::fstat(folder.Get(), &info) != 0 || info.st_uid != ::geteuid() ||
        (info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        error = path + " is not a folder private to this user";
        return {};
    }
    return folder;
}

std::string UnsavedRecordingName(const std::string& stamp) {
    return kUnsavedPrefix + stamp + ".wav";
}

std::vector<std::string> TakeUnsavedRecordings(const std::string& folder) {
    std::vector<std::string> taken;
    std::error_code missing;
    // This is checked first because OpenPrivateFolder would create the folder; an error from
    // exists also counts as missing.
    if (!std::filesystem::exists(folder, missing)) {
        return taken; // never recorded: nothing to create here
    }
    std::string error;
    const UniqueFd dir = OpenPrivateFolder(folder, error);
    if (!dir.Valid()) {
        return taken;
    }
    // The listing gets a descriptor of its own, which closedir closes.
    UniqueFd listed(::openat(dir.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::unique_ptr<DIR, int (*)(DIR*)> listing(
        listed.Valid() ? ::fdopendir(listed.Get()) : nullptr, ::closedir);
    if (listing == nullptr) {
        return taken;
    }
    // fdopendir now owns the descriptor and closedir closes it, so UniqueFd must let go; when
    // fdopendir fails, listed still owns it and closes it.
    listed.Release();
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string name = entry->d_name;
        if (name.starts_with(kUnsavedPrefix) && name.ends_with(".wav")) {
            names.push_back(name);
        }
    }
    // Names are gathered before any rename so the listing does not change while it is read; with
    // RENAME_NOREPLACE, an unsaved file whose recording- name already exists stays where it is and
    // is not returned.
    for (const std::string& name : names) {
        const std::string announced = kAnnouncedPrefix + name.substr(std::strlen(kUnsavedPrefix));
        if (::renameat2(dir.Get(), name.c_str(), dir.Get(), announced.c_str(), RENAME_NOREPLACE) ==
            0) {
            taken.push_back(folder + "/" + announced);
        }
    }
    return taken;
}

} // namespace levora
