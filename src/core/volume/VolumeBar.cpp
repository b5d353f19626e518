/*
 * Clamps the volume to write into the device range and turns a 0..65535 volume into VOLUME bar
 * text.
 */
#include "core/volume/VolumeBar.h"

#include "core/volume/PanelSteps.h"

namespace levora {

int32_t ClampApplyVolume(int32_t volume, int32_t volumeMin, int32_t volumeMax) {
    if (volume < volumeMin + 1) {
        return volumeMin + 1;
    }
    return volume > volumeMax ? volumeMax : volume;
}

std::string VolumeBarText(int32_t volume) {
    return BarText(volume / 4096 + 1);
}

} // namespace levora
