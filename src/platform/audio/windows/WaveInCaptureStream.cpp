/*
 * Records 44100 Hz 16-bit stereo from the wave mapper into two fixed buffers and hands each filled
 * one to the caller's handler on a thread of its own. Open stops any earlier capture, opens the
 * device with an auto-reset event as its callback, prepares and queues both buffers, starts the
 * delivery thread and only then starts recording. Deliver waits on the event, passes every done
 * buffer to the handler and queues it again. Stop wakes and joins that thread before Close resets,
 * unprepares and closes the device.
 */
#include "platform/audio/windows/WaveInCaptureStream.h"

#include "platform/common/LogCategories.h"

#include <string>

namespace levora {

namespace {
std::string WaveInErrorText(MMRESULT result) {
    wchar_t text[MAXERRORLENGTH] = {};
    // Characters outside ASCII become '?' and the numeric code is appended; without any text only
    // the code is given.
    if (waveInGetErrorTextW(result, text, MAXERRORLENGTH) != MMSYSERR_NOERROR) {
        return "waveIn error " + std::to_string(result);
    }
    std::string narrow;
    for (const wchar_t* c = text; *c != L'\0'; ++c) {
        narrow += *c < 0x80 ? static_cast<char>(*c) : '?';
    }
    return narrow + " (" + std::to_string(result) + ")";
}

Status Check(MMRESULT result, const char* step) {
    if (result != MMSYSERR_NOERROR) {
        return Fail(std::string(step) + ": " + WaveInErrorText(result));
    }
    return {};
}
} // namespace

WaveInCaptureStream::~WaveInCaptureStream() {
    Stop();
}

Status WaveInCaptureStream::Open(std::int32_t bufferBytes, BufferHandler onBuffer) {
    Stop();
    filled_ = UniqueHandle(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    if (!filled_) {
        return Fail("cannot create the capture event");
    }
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = 44100;
    format.wBitsPerSample = 16;
    // Two channels of 2 bytes make a 4-byte frame, and 44100 × 4 = 176400 bytes per second.
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = 44100 * 4;
    Status opened = Check(waveInOpen(&waveIn_, WAVE_MAPPER, &format,
                                     reinterpret_cast<DWORD_PTR>(filled_.Get()), 0, CALLBACK_EVENT),
                          "cannot open the default recording device");
    if (!opened) {
        waveIn_ = nullptr;
        return opened;
    }
    onBuffer_ = std::move(onBuffer);
    // Rounded down to whole 4-byte frames: 1002 becomes 1000.
    const auto bytes = static_cast<std::size_t>(bufferBytes / 4 * 4);
    for (std::size_t i = 0; i < headers_.size(); ++i) {
        buffers_[i].assign(bytes, 0);
        headers_[i] = WAVEHDR{};
        headers_[i].lpData = buffers_[i].data();
        headers_[i].dwBufferLength = static_cast<DWORD>(bytes);
        Status queued = Check(waveInPrepareHeader(waveIn_, &headers_[i], sizeof(WAVEHDR)),
                              "cannot prepare a capture buffer");
        if (queued) {
            queued = Check(waveInAddBuffer(waveIn_, &headers_[i], sizeof(WAVEHDR)),
                           "cannot queue a capture buffer");
        }
        if (!queued) {
            // Close unprepares only the headers that were prepared, so a failure on the second
            // buffer still leaves the device closed.
            Close();
            return queued;
        }
    }
    // A previous Stop left the flag true; without this reset Deliver would end at its first wake.
    stopping_ = false;
    thread_ = std::thread([this] { Deliver(); });
    if (Status started = Check(waveInStart(waveIn_), "cannot start the capture"); !started) {
        Stop();
        return started;
    }
    return {};
}

void WaveInCaptureStream::Deliver() {
    // The event is auto-reset and one signal may stand for both buffers, so each wake checks every
    // header for WHDR_DONE.
    while (WaitForSingleObject(filled_.Get(), INFINITE) == WAIT_OBJECT_0 && !stopping_) {
        for (WAVEHDR& header : headers_) {
            if ((header.dwFlags & WHDR_DONE) == 0 || stopping_) {
                continue;
            }
            // The buffer is queued again right after the handler returns, so the handler must be
            // done with the bytes by then.
            onBuffer_(reinterpret_cast<const std::uint8_t*>(header.lpData),
                      static_cast<std::int32_t>(header.dwBytesRecorded));
            header.dwBytesRecorded = 0;
            const MMRESULT queued = waveInAddBuffer(waveIn_, &header, sizeof(WAVEHDR));
            if (queued != MMSYSERR_NOERROR) {
                // The buffer stays out; the capture watch sees the missing blocks.
                qCWarning(levoraAudio, "cannot queue a capture buffer again: %s",
                          WaveInErrorText(queued).c_str());
            }
        }
    }
}

void WaveInCaptureStream::Stop() {
    if (!waveIn_) {
        return;
    }
    // The flag is set before the event so the woken thread leaves its loop, and the thread is
    // joined before Close so it never queues a buffer on a closed device.
    stopping_ = true;
    if (thread_.joinable()) {
        SetEvent(filled_.Get());
        thread_.join();
    }
    Close();
}

void WaveInCaptureStream::Close() {
    // Reset hands every queued buffer back, so they can be unprepared.
    if (const MMRESULT reset = waveInReset(waveIn_); reset != MMSYSERR_NOERROR) {
        qCWarning(levoraAudio, "cannot reset the capture: %s", WaveInErrorText(reset).c_str());
    }
    for (WAVEHDR& header : headers_) {
        if ((header.dwFlags & WHDR_PREPARED) != 0) {
            waveInUnprepareHeader(waveIn_, &header, sizeof(WAVEHDR));
        }
    }
    if (const MMRESULT closed = waveInClose(waveIn_); closed != MMSYSERR_NOERROR) {
        qCWarning(levoraAudio, "cannot close the capture: %s", WaveInErrorText(closed).c_str());
    }
    waveIn_ = nullptr;
    onBuffer_ = nullptr;
}

CaptureStreamFactory WaveInCaptureStreamFactory() {
    return [] { return std::make_unique<WaveInCaptureStream>(); };
}

} // namespace levora
