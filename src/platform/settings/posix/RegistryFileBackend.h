#pragma once

#include "core/common/Result.h"
#include "core/settings/RegistryBackend.h"

#include <string>

namespace levora {

// Levora's registry tree kept in a file in the Windows registry export
// format. The file is read when the object is made; Store replaces it in one
// atomic step (temporary file in the same folder, fsync, rename, fsync of the
// folder), so a crash leaves the old file or the new one, never a torn one.
// A file that cannot be read is moved aside under a time-stamped name; if
// even that fails, it is left untouched and never written over.
class RegistryFileBackend : public RegistryBackend {
public:
    explicit RegistryFileBackend(std::string path);

    // levora.reg in Levora's configuration folder.
    static std::string DefaultPath();

    RegistryDocument Load(std::vector<StoreIssue>& issues) override;
    bool Store(const RegistryDocument& document, std::vector<StoreIssue>& issues) override;

    const std::string& Path() const { return path_; }

private:
    // Moves the unreadable file aside; `cause` says why it was unreadable.
    void SetAside(StoreIssue issue, const std::string& cause, std::vector<StoreIssue>& issues);
    Status Write(const RegistryDocument& document);

    std::string path_;
    bool leaveAlone_ = false;
};

// Makes every later LoadSettings / SaveSettings use the file at `path`.
void InstallSettingsFile(const std::string& path = RegistryFileBackend::DefaultPath());

} // namespace levora
