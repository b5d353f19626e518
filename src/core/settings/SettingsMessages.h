#pragma once

#include "core/settings/RegistryBackend.h"

#include <string>
#include <vector>

namespace levora {

// The text that tells the user about `issues`, in the language of the
// installed text translator; empty when there is nothing to tell.
std::string DescribeStoreIssues(const std::vector<StoreIssue>& issues);

} // namespace levora
