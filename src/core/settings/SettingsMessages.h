#pragma once

#include "core/settings/RegistryBackend.h"

#include <cstdint>
#include <string>
#include <vector>

namespace levora {

// The text that tells the user about `issues`, in Japanese when `language`
// is 0 and in English otherwise; empty when there is nothing to tell.
std::string DescribeStoreIssues(const std::vector<StoreIssue>& issues, std::int32_t language);

} // namespace levora
