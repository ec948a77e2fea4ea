// The player's lifetime: starting a song (load, prefill, device, worker),
// stopping it, and the end of a song played without looping.
#pragma once

#include <cstdint>

#include "player/song/player_state.h"

namespace tolka {

uint32_t stream_start(PlayerState& state, const void* source, uintptr_t size_or_module,
                      uint32_t flags);
void stream_stop(PlayerState& state);

// The song-end hook of the sequencer: marks the song as ended. During the
// prefill the start then fails; on the worker, the device plays what it
// holds (the song's last block included) before the worker releases it.
void stream_mark_song_end(PlayerState& state);

// Releases the device and the song and clears the per-block tables; the
// caller holds lifetime_lock and no other thread renders.
void stream_release(PlayerState& state);

// True while a song is started and not released: until a stop, or until a
// no-loop song has ended and the device has played all of it.
bool stream_is_playing(const PlayerState& state);

// Titles are written only on the controlling thread; this clears the title
// there once a no-loop song has ended on the worker.
const char* stream_title(PlayerState& state);

}  // namespace tolka
