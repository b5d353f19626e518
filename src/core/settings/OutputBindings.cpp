/*
 * Keeps sink-to-setting bindings in a vector searched linearly by exact sink name; FindSink serves
 * both the const and the mutable vector.
 */
#include "core/settings/OutputBindings.h"

#include <algorithm>

namespace levora {

namespace {

template <typename Bindings>
auto FindSink(Bindings& bindings, std::string_view sink) {
    // Only the first binding whose Sink equals the name is found.
    return std::ranges::find(bindings, sink, &OutputBinding::Sink);
}

} // namespace

std::optional<std::int32_t> BoundSetting(const std::vector<OutputBinding>& bindings,
                                         std::string_view sink) {
    const auto found = FindSink(bindings, sink);
    if (found == bindings.end()) {
        return std::nullopt;
    }
    return found->Setting;
}

void ToggleBinding(std::vector<OutputBinding>& bindings, std::string_view sink,
                   std::string_view description, std::int32_t setting) {
    // Example: with sink A bound to 2, toggling A with 2 removes it, and toggling with 3 rebinds
    // it to 3 with the new description; an unbound sink B is appended.
    const auto found = FindSink(bindings, sink);
    if (found == bindings.end()) {
        bindings.push_back({std::string(sink), std::string(description), setting});
    } else if (found->Setting == setting) {
        bindings.erase(found);
    } else {
        found->Setting = setting;
        found->Description = description;
    }
}

} // namespace levora
