// The sound device: one looping buffer of 16-bit stereo PCM at 48000 Hz and
// a byte position that can be polled. The backend (SDL2 or headless) is
// chosen by the program at link time.
#pragma once

#include <cstdint>

namespace tolka {

struct AudioDevice;  // defined by the backend

constexpr uint32_t AUDIO_RATE = 48000;
constexpr uint32_t AUDIO_LOOP_BYTES = 65536;

// Opens the default device for 48000 Hz, 16-bit, stereo; null when no
// device can be opened (the failure then shows at audio_queue_loop).
AudioDevice* audio_open();
// Queues `buffer` (AUDIO_LOOP_BYTES bytes, kept by the caller) to loop until
// reset. False when the device is null or refuses the buffer.
bool audio_queue_loop(AudioDevice* device, const void* buffer, uint32_t bytes);
// Bytes played since the buffer was queued; wraps at 2^32.
uint32_t audio_position_bytes(AudioDevice* device);
// Stops playback at once.
void audio_reset(AudioDevice* device);
void audio_close(AudioDevice* device);

}  // namespace tolka
