#include "core/tray/TrayStatus.h"

#include <utility>

namespace levora {

namespace {

// Length in bytes of the UTF-8 sequence that starts with `lead`.
size_t Utf8SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) {
        return 4;
    }
    if (lead >= 0xE0) {
        return 3;
    }
    if (lead >= 0xC0) {
        return 2;
    }
    return 1;
}

// The longest prefix of `text` that fits in `limit` UTF-16 code units.
std::string CutToUtf16Units(std::string text, size_t limit) {
    size_t units = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t length = Utf8SequenceLength(static_cast<unsigned char>(text[at]));
        const size_t needed = length == 4 ? 2 : 1; // beyond the BMP: a surrogate pair
        if (units + needed > limit || at + length > text.size()) {
            text.resize(at);
            break;
        }
        units += needed;
        at += length;
    }
    return text;
}

} // namespace

std::uint32_t TrayPercent(std::uint32_t volume, std::uint32_t volumeMax) {
    if (volumeMax == 0) {
        return 0;
    }
    return volume * 100U / volumeMax;
}

int TrayIconIndex(std::uint32_t percent) {
    if (percent > 99) {
        return kTrayIconCount - 1;
    }
    return static_cast<int>(percent / 10) + 1;
}

std::string TrayTip(std::string_view settingName, std::uint32_t percent, std::string_view note) {
    std::string tip = "Levora (";
    tip += settingName;
    tip += ")(" + std::to_string(percent) + "%)";
    if (!note.empty()) {
        tip += '\n';
        tip += note;
    }
    return CutToUtf16Units(std::move(tip), kTrayTipLimit);
}

} // namespace levora
