// The headless sound device: no clock of its own; the caller plays bytes
// with headless_audio_play, and the device's reader (the player's worker)
// sees the position move. Backend state is one record whose members are all
// trivially destructible, so that a device closed during the program's exit
// never meets a destroyed backend.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/audio.h"
#include "platform/audio_failure.h"
#include "platform/headless/headless_audio.h"

namespace tolka {

struct AudioDevice {
    const uint8_t* buffer = nullptr;  // the queued loop; null while not queued
    uint32_t position = 0;            // bytes played since queueing, wrapping
    uint32_t polls = 0;               // position queries since the last block change
};

namespace {

constexpr uint32_t BLOCK_BYTES = 4096;
constexpr uint32_t WAV_HEADER_BYTES = 44;
constexpr auto CATCH_UP_LIMIT = std::chrono::seconds(1);

struct HeadlessAudio {
    std::mutex lock;
    bool unavailable = false;
    uint32_t start_position = 0;
    AudioDevice* current = nullptr;  // the device opened last, until closed
    uint32_t generation = 0;         // counts opens, so a wait can tell devices apart
    std::FILE* capture = nullptr;
    uint32_t captured_bytes = 0;
    bool capture_failed = false;
};

// Never destroyed: the process-wide player may close its device from a
// static destructor at exit, after this file's objects would be gone. (Not
// constinit: std::mutex has no constant constructor on every platform.)
union NeverDestroyed {
    HeadlessAudio audio;
    NeverDestroyed() : audio() {}
    ~NeverDestroyed() {}
};
NeverDestroyed backend_storage;
HeadlessAudio& backend = backend_storage.audio;

void put_u16(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

void put_u32(uint8_t* at, uint32_t value) {
    put_u16(at, static_cast<uint16_t>(value));
    put_u16(at + 2, static_cast<uint16_t>(value >> 16));
}

void wav_header(uint8_t (&header)[WAV_HEADER_BYTES], uint32_t data_bytes) {
    std::memcpy(header, "RIFF\0\0\0\0WAVEfmt ", 16);
    put_u32(header + 4, WAV_HEADER_BYTES - 8 + data_bytes);
    put_u32(header + 16, 16);
    put_u16(header + 20, 1);  // linear PCM
    put_u16(header + 22, 2);
    put_u32(header + 24, AUDIO_RATE);
    put_u32(header + 28, AUDIO_RATE * 4);
    put_u16(header + 32, 4);
    put_u16(header + 34, 16);
    std::memcpy(header + 36, "data", 4);
    put_u32(header + 40, data_bytes);
}

void capture_bytes(const uint8_t* bytes, uint32_t count) {
    if (backend.capture == nullptr) return;
    static const uint8_t silence[BLOCK_BYTES] = {};
    if (std::fwrite(bytes ? bytes : silence, 1, count, backend.capture) != count) {
        backend.capture_failed = true;
    }
    backend.captured_bytes += count;
}

// Plays at most up to the next block boundary; true when a boundary of a
// queued buffer was reached (the reader then has blocks to refill).
bool play_chunk(uint32_t& bytes, uint32_t& generation) {
    std::lock_guard guard(backend.lock);
    AudioDevice* device = backend.current;
    if (device == nullptr || device->buffer == nullptr) {
        uint32_t chunk = bytes < BLOCK_BYTES ? bytes : BLOCK_BYTES;
        capture_bytes(nullptr, chunk);
        bytes -= chunk;
        return false;
    }
    uint32_t to_boundary = BLOCK_BYTES - device->position % BLOCK_BYTES;
    uint32_t chunk = bytes < to_boundary ? bytes : to_boundary;
    capture_bytes(device->buffer + device->position % AUDIO_LOOP_BYTES, chunk);
    device->position += chunk;
    bytes -= chunk;
    if (chunk != to_boundary) return false;
    device->polls = 0;
    generation = backend.generation;
    return true;
}

bool reader_caught_up(uint32_t generation) {
    std::lock_guard guard(backend.lock);
    const AudioDevice* device = backend.current;
    return generation != backend.generation || device == nullptr || device->buffer == nullptr ||
           device->polls >= 2;
}

void wait_for_reader(uint32_t generation) {
    auto give_up = std::chrono::steady_clock::now() + CATCH_UP_LIMIT;
    while (!reader_caught_up(generation) && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

}  // namespace

AudioDevice* audio_open() {
    std::lock_guard guard(backend.lock);
    if (backend.unavailable) {
        audio_note_open_failure("no sound device (headless backend set unavailable)");
        return nullptr;
    }
    backend.current = std::make_unique<AudioDevice>().release();
    ++backend.generation;
    audio_note_open_success();
    return backend.current;
}

bool audio_queue_loop(AudioDevice* device, const void* buffer, uint32_t bytes) {
    if (device == nullptr || buffer == nullptr || bytes != AUDIO_LOOP_BYTES) return false;
    std::lock_guard guard(backend.lock);
    device->buffer = static_cast<const uint8_t*>(buffer);
    device->position = backend.start_position;
    device->polls = 0;
    return true;
}

uint32_t audio_position_bytes(AudioDevice* device) {
    if (device == nullptr) return 0;
    std::lock_guard guard(backend.lock);
    ++device->polls;
    return device->position;
}

void audio_reset(AudioDevice* device) {
    if (device == nullptr) return;
    std::lock_guard guard(backend.lock);
    device->buffer = nullptr;
}

void audio_close(AudioDevice* device) {
    if (device == nullptr) return;
    {
        std::lock_guard guard(backend.lock);
        if (backend.current == device) backend.current = nullptr;
    }
    std::unique_ptr<AudioDevice> owned(device);
}

void headless_audio_set_available(bool available) {
    std::lock_guard guard(backend.lock);
    backend.unavailable = !available;
}

void headless_audio_set_start_position(uint32_t bytes) {
    std::lock_guard guard(backend.lock);
    backend.start_position = bytes;
}

void headless_audio_play(uint32_t bytes) {
    while (bytes > 0) {
        uint32_t generation = 0;
        if (play_chunk(bytes, generation)) wait_for_reader(generation);
    }
}

bool headless_audio_capture_to(const char* path) {
    headless_audio_end_capture();
    std::lock_guard guard(backend.lock);
    backend.capture = std::fopen(path, "wb");
    if (backend.capture == nullptr) return false;
    uint8_t header[WAV_HEADER_BYTES];
    wav_header(header, 0);
    backend.captured_bytes = 0;
    backend.capture_failed =
        std::fwrite(header, 1, sizeof header, backend.capture) != sizeof header;
    return !backend.capture_failed;
}

bool headless_audio_end_capture() {
    std::lock_guard guard(backend.lock);
    if (backend.capture == nullptr) return true;
    uint8_t header[WAV_HEADER_BYTES];
    wav_header(header, backend.captured_bytes);
    bool ok = !backend.capture_failed && std::fseek(backend.capture, 0, SEEK_SET) == 0 &&
              std::fwrite(header, 1, sizeof header, backend.capture) == sizeof header;
    ok = std::fclose(backend.capture) == 0 && ok;
    backend.capture = nullptr;
    return ok;
}

bool headless_audio_is_open() {
    std::lock_guard guard(backend.lock);
    return backend.current != nullptr;
}

}  // namespace tolka
