#include "core/audio/LoopbackGather.h"

#include "core/audio/LoopbackSamples.h"

namespace levora {

namespace {

// Takes packets until none is waiting; `frames` holds the size of the first one and
// ends as 0. False when a capture call fails or a packet cannot be converted.
bool TakePackets(LoopbackPacketSource& source, const LoopbackFormat& format, std::int32_t& frames,
                 std::vector<std::int16_t>& values) {
    while (frames != 0) {
        LoopbackPacket packet;
        if (!source.GetBuffer(packet)) {
            return false;
        }
        // A packet after a gap is dropped whole, and the next one is taken at once.
        while (packet.Discontinuity && !packet.Silent) {
            if (!source.ReleaseBuffer(packet.Frames) || !source.GetBuffer(packet)) {
                return false;
            }
        }
        if (!AppendPacket(packet.Data, packet.Frames, format.Channels, format.BitsPerSample,
                          packet.Silent, values)) {
            return false;
        }
        if (!source.ReleaseBuffer(packet.Frames) || !source.GetNextPacketSize(frames)) {
            return false;
        }
    }
    return true;
}

} // namespace

GatherResult GatherBlock(LoopbackGatherHost& host, const LoopbackFormat& format,
                         std::int32_t samplesPerBlock, std::vector<std::int16_t>& values) {
    values.clear();
    // A mix format we cannot convert fails every gathering, also in silence.
    if (!IsSupportedSampleDepth(format.BitsPerSample)) {
        return GatherResult::Failed;
    }
    std::int32_t idlePolls = 0;
    while (static_cast<std::int64_t>(values.size()) < samplesPerBlock) {
        LoopbackPacketSource* source = host.Source();
        if (source == nullptr) {
            return GatherResult::Closed;
        }
        std::int32_t frames = 0;
        if (!source->GetNextPacketSize(frames)) {
            return GatherResult::Failed;
        }
        if (frames != 0) {
            if (!TakePackets(*source, format, frames, values)) {
                return GatherResult::Failed;
            }
            idlePolls = 0;
        }
        if (idlePolls >= kIdlePollsBeforeDeviceCheck) {
            if (!host.DeviceCheck()) {
                return GatherResult::Failed;
            }
            // Nothing is playing: a block of silence keeps the analysis at the block rate.
            values.assign(static_cast<std::size_t>(samplesPerBlock), 0);
            return source->ReleaseBuffer(0) ? GatherResult::Silence : GatherResult::Failed;
        }
        host.IdleWait();
        ++idlePolls;
    }
    return GatherResult::Complete;
}

bool IsStillDefaultOutput(const std::string& boundOutput, const std::string& currentDefault,
                          bool boundOutputExists) {
    return boundOutputExists && !boundOutput.empty() && boundOutput == currentDefault;
}

std::string LoopbackFailureText(LoopbackOpenFailure failure) {
    switch (failure) {
    case LoopbackOpenFailure::Server:
        return "IMMDeviceEnumeratorの生成に失敗しました。";
    case LoopbackOpenFailure::DefaultOutput:
        return "既定のオーディオエンドポイントの取得に失敗しました。";
    case LoopbackOpenFailure::Activate:
        return "オーディオデバイスを作動させる事に失敗しました。";
    case LoopbackOpenFailure::MixFormat:
        return "ミックスフォーマットの取得に失敗しました。";
    case LoopbackOpenFailure::Stream:
        return "エンドポイントバッファーのサイズの取得失敗しました。";
    case LoopbackOpenFailure::CaptureClient:
        return "キャプチャークライアントの取得に失敗しました。";
    }
    return {};
}

const char* const kLoopbackStartFailedText =
    "録音は実行中なので、新たに録音を実行する事は出来ません。";
const char* const kLoopbackStopFailedText = "オーディオクライアントの停止に失敗しました。";

} // namespace levora
