#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace levora {

// A setting chosen for one output device: when that device becomes the default
// output, its setting is selected as if its button were pressed.
struct OutputBinding {
    std::string Sink;        // the sound server's name of the device
    std::string Description; // what the user sees
    std::int32_t Setting = 0;
    bool operator==(const OutputBinding&) const = default;
};

// The setting bound to `sink`; none for a device without a binding.
std::optional<std::int32_t> BoundSetting(const std::vector<OutputBinding>& bindings,
                                         std::string_view sink);

// The menu's check mark per setting: choosing the setting a device is bound to
// again removes the binding; choosing another one moves it. A device has one
// setting at most.
void ToggleBinding(std::vector<OutputBinding>& bindings, std::string_view sink,
                   std::string_view description, std::int32_t setting);

} // namespace levora
