// The per-block pipeline: every captured block passes through ProcessBlock.
#include "main/MainFrm.h"

#include "audio/nsAudioDevice.h"
#include "volume/MasterVolume.h"
#include "volume/TVolumeCtrlThread.h"

#include <QCoreApplication>

namespace levora {

void TMainForm::ProcessBlock(nsAudioDevice* sender, int32_t count, ChannelPair channels) {
    // Loopback capture hears the mix before the master volume; bring it to
    // the level that is actually played.
    if (sender->IsLoopback() != 0) {
        uint32_t volume = 0;
        GetMasterVolume(volume);
        ScaleByMasterVolume(count, channels, volume, LoopbackCopy);
        channels = LoopbackCopy.Pair;
    }
    // Pending events (the volume thread's calls among them) run even when a
    // step throws.
    struct ProcessEventsAtEnd {
        ~ProcessEventsAtEnd() { QCoreApplication::processEvents(); }
    } processEventsAtEnd;
    DrawWave(count, channels);
    UpdateVolumeGraph();
    AnalyzeSpectrum(count, channels);
    DrawLevelMeter();
    DecideVolume(count, channels);
}

void TMainForm::DrawWave(int32_t, ChannelPair) {
    if (!VolumeThread->IsReady() || !DisplayActive || InTray) {
        return;
    }
}

void TMainForm::UpdateVolumeGraph() {
    if (!VolumeThread->IsReady() || !DisplayActive || InTray) {
        return;
    }
    VolumeHistory_.Push(CurrentVolume_);
}

void TMainForm::AnalyzeSpectrum(int32_t count, ChannelPair) {
    if (!VolumeThread->IsReady() || count < 1) {
        return;
    }
}

void TMainForm::DrawLevelMeter() {
    if (!VolumeThread->IsReady()) {
        return;
    }
}

void TMainForm::DecideVolume(int32_t, ChannelPair) {
    if (!VolumeThread->IsReady()) {
        return;
    }
}

} // namespace levora
