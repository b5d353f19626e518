#pragma once

#include "core/settings/LeftAlonePrograms.h"
#include "core/settings/OutputBindings.h"
#include "core/settings/RegistryStore.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace levora {

// One of the five named settings the user switches between.
struct SettingSlot {
    std::string NameJa;
    std::string NameEn;
    bool VolumeControlOn = false;
    bool MuteOn = false;
    std::int32_t MaxAvgVolDb = 0; // target level in dB
    bool StartMinimized = false;
    bool AlwaysOnTop = false;
    std::string MuteShortcut;
    std::int32_t DownSpeed = 0; // 64 minus the window's downward speed
    std::int32_t UpSpeed = 0;   // 512 minus the window's upward speed
    std::int32_t FftWindowType = 0;
    bool AiOn = false;
};

// A slot stores each reaction speed counted down from the top of the range
// the window shows (1..512 up, 1..64 down).
inline constexpr std::int32_t kUpSpeedTop = 512;
inline constexpr std::int32_t kDownSpeedTop = 64;
constexpr std::int32_t WindowUpSpeed(const SettingSlot& slot) {
    return kUpSpeedTop - slot.UpSpeed;
}
constexpr std::int32_t WindowDownSpeed(const SettingSlot& slot) {
    return kDownSpeedTop - slot.DownSpeed;
}

inline constexpr int kSettingSlotCount = 5;
// The longest silent time in seconds that the dialog and the settings file take; 0 is off.
inline constexpr std::int32_t kSilentTimeMax = 9;
inline constexpr int kLoudnessBandCount = 20;

// Everything Levora remembers between runs. Zero and empty until LoadSettings.
struct LevoraSettings {
    std::int32_t Language = 0; // 0 Japanese, otherwise English
    std::int32_t CurrentSetting = 0;
    std::int32_t WindowX = 0;
    std::int32_t WindowY = 0;
    bool GraphVisible = false;
    std::int32_t WaveViewType = 0;
    bool ForceVolCtrl = false;
    std::int32_t ForceVolCtrlDiff = 0;
    bool LogarithmicVolumeDisp = false;
    std::array<std::int32_t, kLoudnessBandCount> Loudness{};
    bool IsVolumeAreaCorrection = false;
    std::int32_t VolumeAreaCorrection = 0;
    std::int32_t SilentAvgVolTime = 0;
    std::string ChangeShortcutStr;
    std::int32_t SoundSourceType = 0; // 0 stereo mixer, otherwise loopback
    std::array<SettingSlot, kSettingSlotCount> Slots{};
    // Settings chosen for output devices, and programs Levora leaves alone:
    // values of their own, absent from files of earlier versions.
    std::vector<OutputBinding> OutputBindings;
    std::vector<std::string> LeftAlonePrograms;
};

// The settings record; touched on the main thread only.
extern LevoraSettings GlobalSettings;

// Reads every value (a missing or unreadable one gives its default). A value
// with a range (current setting, speeds, window types, thresholds, silent time)
// is brought into it, and the user is told which were.
void LoadSettings();

// Writes every value. When that fails the record is kept as it is and the
// next save tries again.
void SaveSettings();

// Receives what the user must be told about the settings store, worded in
// the language in effect. The application shows it in a message box.
using SettingsReporter = std::function<void(const std::string& message)>;
void SetSettingsReporter(SettingsReporter reporter);

} // namespace levora
