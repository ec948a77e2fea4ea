// The SDL2 sound device. SDL pulls audio through a callback on its own
// thread; the callback copies from the looping buffer at the byte position
// and advances the count, which the player's worker polls.
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/audio.h"
#include "platform/audio_failure.h"

namespace tolka {

struct AudioDevice {
    SDL_AudioDeviceID id = 0;
    // Set and cleared with the device locked, so the callback never sees a
    // buffer that is being withdrawn.
    const uint8_t* buffer = nullptr;
    std::atomic<uint32_t> position{0};
};

namespace {

constexpr Uint16 CALLBACK_FRAMES = 1024;

void fill_from_loop(void* userdata, Uint8* stream, int length) {
    auto& device = *static_cast<AudioDevice*>(userdata);
    if (device.buffer == nullptr) {
        std::memset(stream, 0, static_cast<size_t>(length));
        return;
    }
    uint32_t position = device.position.load(std::memory_order_relaxed);
    uint32_t left = static_cast<uint32_t>(length);
    while (left > 0) {
        uint32_t offset = position % AUDIO_LOOP_BYTES;
        uint32_t chunk = AUDIO_LOOP_BYTES - offset < left ? AUDIO_LOOP_BYTES - offset : left;
        std::memcpy(stream, device.buffer + offset, chunk);
        stream += chunk;
        left -= chunk;
        position += chunk;  // unsigned: wraps at 2^32 like the device count
    }
    device.position.store(position, std::memory_order_release);
}

// The sound libraries that SDL loads (ALSA above all) print their own
// complaints on standard error when no device opens, several lines for each
// try. While a device is being opened standard error goes to /dev/null; the
// reason comes back through SDL's error text instead. Opens run on the
// thread that starts a song, while no worker of ours plays.
class QuietStandardError {
  public:
    QuietStandardError() {
        std::fflush(stderr);
        saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        const int null_device = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null_device >= 0) ::dup2(null_device, STDERR_FILENO);
        if (null_device >= 0) ::close(null_device);
    }
    ~QuietStandardError() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

  private:
    int saved_ = -1;
};

AudioDevice* open_default_device(std::string& reason) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
        return nullptr;
    }
    auto device = std::make_unique<AudioDevice>();
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(AUDIO_RATE);
    wanted.format = AUDIO_S16LSB;
    wanted.channels = 2;
    wanted.samples = CALLBACK_FRAMES;
    wanted.callback = fill_from_loop;
    wanted.userdata = device.get();
    SDL_AudioSpec obtained{};
    // No format changes allowed: SDL converts to whatever the hardware takes.
    // The default device of SDL's default driver order: the desktop's sound
    // server (PipeWire, PulseAudio) before raw ALSA.
    device->id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device->id == 0) {
        reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return device.release();
}

}  // namespace

AudioDevice* audio_open() {
    std::string reason;
    AudioDevice* device = nullptr;
    {
        QuietStandardError quiet;
        device = open_default_device(reason);
    }
    if (device == nullptr) {
        audio_note_open_failure(reason.c_str());
    } else {
        audio_note_open_success();
    }
    return device;
}

bool audio_queue_loop(AudioDevice* device, const void* buffer, uint32_t bytes) {
    if (device == nullptr || buffer == nullptr || bytes != AUDIO_LOOP_BYTES) return false;
    SDL_LockAudioDevice(device->id);
    device->buffer = static_cast<const uint8_t*>(buffer);
    device->position.store(0, std::memory_order_relaxed);
    SDL_UnlockAudioDevice(device->id);
    SDL_PauseAudioDevice(device->id, 0);
    return true;
}

uint32_t audio_position_bytes(AudioDevice* device) {
    if (device == nullptr) return 0;
    return device->position.load(std::memory_order_acquire);
}

void audio_reset(AudioDevice* device) {
    if (device == nullptr) return;
    SDL_PauseAudioDevice(device->id, 1);
    SDL_LockAudioDevice(device->id);
    device->buffer = nullptr;
    SDL_UnlockAudioDevice(device->id);
}

void audio_close(AudioDevice* device) {
    if (device == nullptr) return;
    std::unique_ptr<AudioDevice> owned(device);
    SDL_CloseAudioDevice(device->id);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace tolka
