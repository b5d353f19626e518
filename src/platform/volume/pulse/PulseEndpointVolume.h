#pragma once

#include "platform/pulse/PulseConnection.h"
#include "platform/pulse/PulseRequests.h"
#include "core/volume/MasterVolume.h"

#include <pulse/volume.h>

#include <pulse/introspect.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace levora {

// The volume and mute of one PulseAudio sink: the server's default at the time of
// binding; a later change of default needs a new binding. Reads come from a copy
// that the connection's sink watch keeps current, so they cost no round trip;
// writes go to the server at once and report its answer, or (Send) are checked
// when it comes. When the server or the sink goes away every call reports failure.
// Every call holds the connection's lock, so the main thread and the volume thread
// may both call it; the volume thread's reads and sent writes never wait for the server.
class PulseEndpointVolume : public EndpointVolume {
public:
    // Fails with the cause when there is no server or no default sink.
    static Result<std::unique_ptr<PulseEndpointVolume>> BindDefaultSink();
    ~PulseEndpointVolume() override;
    PulseEndpointVolume(const PulseEndpointVolume&) = delete;
    PulseEndpointVolume& operator=(const PulseEndpointVolume&) = delete;

    bool GetMasterVolumeLevelScalar(double& level) override;
    bool SetMasterVolumeLevelScalar(double level) override;
    bool SendMasterVolumeLevelScalar(double level) override;
    bool GetMute(bool& muted) override;
    bool SetMute(bool muted) override;
    bool GetChannelVolumes(std::vector<std::uint32_t>& channels) override;
    bool SetChannelVolumes(const std::vector<std::uint32_t>& channels) override;
    bool ReportsChanges() const override { return true; }
    bool SameDeviceStep(double a, double b) const override;

    const std::string& SinkName() const { return sink_; }
    std::uint32_t SinkIndex() const { return sinkIndex_; }

private:
    explicit PulseEndpointVolume(std::shared_ptr<PulseConnection> connection)
        : connection_(std::move(connection)) {}
    // These require the lock.
    Status Usable() const;
    enum class Answer { Await, Later };
    Status WriteVolume(const pa_cvolume& volume, Answer answer);
    bool WriteLevel(double level, Answer answer);
    // Logs the first refused write and the first one after it that goes through;
    // returns whether `written` went through.
    bool Note(const Status& written);
    static void OnLaterAnswer(pa_context* context, int success, void* userdata);
    void OnSinkEvent(pa_subscription_event_type_t event, std::uint32_t index);
    static void OnSinkInfo(pa_context* context, const pa_sink_info* info, int eol,
                           void* userdata);
    void Take(const pa_cvolume& volume, bool muted);

    std::shared_ptr<PulseConnection> connection_;
    std::string sink_;
    std::uint32_t sinkIndex_ = PA_INVALID_INDEX;
    bool sinkExists_ = true;
    // The sink as the server last told us, or as we last wrote it.
    pa_cvolume volume_{};
    bool muted_ = false;
    // The sink's loudest channel as we last wrote it, and the level we wrote:
    // reading it again gives exactly that level, although PulseAudio's cubic
    // volume steps would otherwise round it away (and the program, which adopts
    // any volume that differs from its own, would then creep down).
    pa_volume_t written_ = PA_VOLUME_INVALID;
    double writtenLevel_ = 0.0;
    int subscription_ = -1;
    int following_ = -1;
    bool writesRefused_ = false;
    // Writes whose answer comes later; cancelled before this object goes.
    PulseRequests writes_;
};

EndpointVolumeFactory PulseEndpointVolumeFactory();

} // namespace levora
