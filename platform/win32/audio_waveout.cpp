// The sound device on the waveform audio interface: the default device,
// one header over the caller's 65536-byte ring that loops until reset, and
// the position polled in bytes.
#include <memory>
#include <new>
#include <string>

#include "platform/audio.h"
#include "platform/audio_failure.h"
#include "platform/win32/windows_api.h"

namespace tolka {

struct AudioDevice {
    HWAVEOUT handle = nullptr;
    WAVEHDR header{};
    bool prepared = false;
};

namespace {

constexpr uint16_t CHANNELS = 2;
constexpr uint16_t BITS = 16;
constexpr uint16_t FRAME_BYTES = CHANNELS * BITS / 8;

WAVEFORMATEX pcm_format() {
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = CHANNELS;
    format.nSamplesPerSec = AUDIO_RATE;
    format.nAvgBytesPerSec = AUDIO_RATE * FRAME_BYTES;
    format.nBlockAlign = FRAME_BYTES;
    format.wBitsPerSample = BITS;
    return format;
}

}  // namespace

AudioDevice* audio_open() {
    std::unique_ptr<AudioDevice> device(new (std::nothrow) AudioDevice());
    if (!device) return nullptr;
    const WAVEFORMATEX format = pcm_format();
    // No callback: the worker polls the position.
    const MMRESULT result = waveOutOpen(&device->handle, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL);
    if (result != MMSYSERR_NOERROR) {
        char text[MAXERRORLENGTH] = {};
        waveOutGetErrorTextA(result, text, MAXERRORLENGTH);
        audio_note_open_failure(text[0] != '\0' ? text
                                                : "the waveform audio device can't be opened");
        return nullptr;
    }
    audio_note_open_success();
    return device.release();
}

bool audio_queue_loop(AudioDevice* device, const void* buffer, uint32_t bytes) {
    if (device == nullptr) return false;
    WAVEHDR& header = device->header;
    header = WAVEHDR{};
    header.lpData = static_cast<LPSTR>(const_cast<void*>(buffer));
    header.dwBufferLength = bytes;
    header.dwFlags = WHDR_BEGINLOOP | WHDR_ENDLOOP;
    header.dwLoops = 0xFFFFFFFF;
    if (waveOutPrepareHeader(device->handle, &header, sizeof(header)) != MMSYSERR_NOERROR) {
        return false;
    }
    device->prepared = true;
    return waveOutWrite(device->handle, &header, sizeof(header)) == MMSYSERR_NOERROR;
}

uint32_t audio_position_bytes(AudioDevice* device) {
    if (device == nullptr) return 0;
    MMTIME time{};
    time.wType = TIME_BYTES;
    if (waveOutGetPosition(device->handle, &time, sizeof(time)) != MMSYSERR_NOERROR) return 0;
    // A device may answer in another unit than the one asked for.
    switch (time.wType) {
        case TIME_BYTES:
            return time.u.cb;
        case TIME_SAMPLES:
            return time.u.sample * FRAME_BYTES;
        default:
            return 0;
    }
}

void audio_reset(AudioDevice* device) {
    if (device != nullptr) waveOutReset(device->handle);
}

void audio_close(AudioDevice* device) {
    if (device == nullptr) return;
    std::unique_ptr<AudioDevice> owned(device);
    // A header may only be released once the device has given it back.
    waveOutReset(owned->handle);
    if (owned->prepared) {
        waveOutUnprepareHeader(owned->handle, &owned->header, sizeof(owned->header));
    }
    waveOutClose(owned->handle);
}

}  // namespace tolka
