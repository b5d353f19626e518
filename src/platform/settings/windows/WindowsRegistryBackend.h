#pragma once

#include "core/settings/RegistryBackend.h"

#include <string>

namespace levora {

// Levora's settings in the user's own registry: every key under `root`
// (HKEY_CURRENT_USER\Software\Brightfen\Levora and its subkeys) read whole, and
// written value by value. Values of types Levora does not know are kept as
// they are.
class WindowsRegistryBackend : public RegistryBackend {
public:
    static constexpr const char* kRoot = "HKEY_CURRENT_USER\\Software\\Brightfen\\Levora";

    RegistryDocument Load(std::vector<StoreIssue>& issues) override;
    bool Store(const RegistryDocument& document, std::vector<StoreIssue>& issues) override;

private:
    bool leaveAlone_ = false;
};

// Makes every later LoadSettings / SaveSettings use the registry.
void InstallRegistrySettings();

} // namespace levora
