/*
 * Keeps the registry document in the storage that storage_ points to. Load returns a copy of it.
 * Store replaces it and counts the write, or, while failWrites is set, adds a WriteFailed issue
 * and leaves the document unchanged.
 */
#include "core/settings/RegistryBackend.h"

namespace levora {

RegistryDocument MemoryRegistryBackend::Load(std::vector<StoreIssue>& /*issues*/) {
    return storage_->document;
}

bool MemoryRegistryBackend::Store(const RegistryDocument& document,
                                  std::vector<StoreIssue>& issues) {
    if (storage_->failWrites) {
        StoreIssue issue;
        issue.kind = StoreIssue::Kind::WriteFailed;
        issue.location = "memory";
        issue.systemError = "writes refused";
        issues.push_back(std::move(issue));
        return false;
    }
    storage_->document = document;
    ++storage_->writes;
    return true;
}

} // namespace levora
