// Controls of the headless sound device for tests and tools: its position is
// moved by the caller instead of a clock, and every byte it "plays" can be
// captured to a WAV file.
#pragma once

#include <cstdint>

namespace tolka {

// When false, audio_open finds no device (default true).
void headless_audio_set_available(bool available);

// The byte count that the next queued buffer starts at (default 0), so that
// a test can start just below 2^32 and watch the count wrap.
void headless_audio_set_start_position(uint32_t bytes);

// Plays `bytes` bytes: the position advances and the bytes are captured.
// After each 4096-byte block the device waits (up to a second of real time)
// until its reader has polled the new position twice, which a player's
// worker does only once it has re-rendered every finished block; so the
// capture holds what a device fed in time would play and is the same on
// every run. Without a queued buffer it "plays" silence into the capture.
void headless_audio_play(uint32_t bytes);

// Starts capturing to a 48000 Hz 16-bit stereo WAV file (replacing any
// capture in progress); false when the file can't be created.
bool headless_audio_capture_to(const char* path);
// Completes the WAV header and closes the capture file; false on a write
// error. Harmless without a capture.
bool headless_audio_end_capture();

// True while a device is open.
bool headless_audio_is_open();

}  // namespace tolka
