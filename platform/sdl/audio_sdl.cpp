// The SDL2 sound device. SDL pulls audio through a callback on its own
// thread; the callback copies from the looping buffer at the byte position
// and advances the count, which the player's worker polls.
#include <SDL.h>

#include <atomic>
#include <cstring>
#include <memory>

#include "platform/audio.h"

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

}  // namespace

AudioDevice* audio_open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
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
    device->id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device->id == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return device.release();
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
