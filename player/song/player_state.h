// PlayerState: the player's one record. Functions of the player take it by
// reference so that tests can build one for a small song; the operations of
// player.h work on the process-wide instance.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "player/song/arena.h"
#include "player/song/profile.h"
#include "player/song/records.h"
#include "player/song/rule_set.h"
#include "player/song/song.h"

namespace tolka {

struct AudioDevice;
struct PlayerState;
struct FileHandle;

constexpr int MAX_CHANNELS = 64;
constexpr int BLOCK_FRAMES = 1024;
constexpr int RING_BLOCKS = 16;
constexpr int READ_CACHE_BYTES = 8192;

using SourceOpenFn = void (*)(PlayerState&);
using SourceReadFn = void (*)(PlayerState&, void* destination, uint32_t count);
using SourceCloseFn = void (*)(PlayerState&);
using SongEndFn = void (*)(PlayerState&);

struct BlockInfo {
    std::atomic<uint32_t> level;     // (left mean << 16) | right mean
    std::atomic<uint32_t> position;  // (order << 16) | row
};

struct PlayerState {
    // --- Song source (active only while player_start loads) ---
    SourceOpenFn source_open;
    SourceReadFn source_read;
    SourceCloseFn source_close;
    uint32_t source_size;
    int32_t source_pos;
    uintptr_t source_base;  // memory/resource: address; file: cache_start
    uintptr_t source_arg;   // the caller's source argument (path, address, name or id)
    FileHandle* file_handle;
    // The ReadCache (loading) and the MixBuffer (rendering) share storage.
    union {
        uint8_t read_cache[READ_CACHE_BYTES];
        int32_t mix_buffer[BLOCK_FRAMES * 2];  // {left, right} per frame
    };

    // --- Song model and title ---
    Song song;
    char title[21];
    // What the file says of the program that wrote it (XM: its tracker name
    // field; MOD: what its tag tells).
    char tracker_name[32];
    Voice* voices;                    // 2 x channel_count
    Channel* channel_states;          // channel_count
    std::unique_ptr<SongArena> heap;  // the song's arena; null while idle

    // --- Sequencer ---
    int32_t samples_left;
    int32_t global_volume;
    int32_t tick;
    int32_t speed;
    int32_t order;
    int32_t row;
    int32_t pattern_delay_ticks;
    std::atomic<int32_t> next_order;
    std::atomic<int32_t> next_row;
    int32_t samples_per_tick;
    int32_t global_volslide_memory;
    // Tracker profile: the row at which the next pattern starts when this one
    // plays out (the row of the last pattern loop that jumped); any change of
    // pattern sets it back to 0. The classic profile never sets it.
    int32_t pattern_start_row;
    uint8_t no_loop;
    // Percent taken off the full stereo separation of formats whose songs
    // pan hard left and right (MOD): 0, the default, keeps hard panning;
    // 100 plays them mono. Set before the song starts; the tools' option
    // --separation gives 100 minus it.
    uint8_t separation_cut;
    PlaybackProfile profile;  // chosen by the song start, fixed while it plays
    const RuleSet* rules;     // the profile's rule set (rules/rule_sets.h)
    // Called by sequencer_step when a no-loop song has played its last row;
    // null ends the render only.
    SongEndFn on_song_end;

    // --- Block renderer ---
    int16_t output_ring[RING_BLOCKS][BLOCK_FRAMES * 2];
    int32_t write_index;
    // Frames of the song in the block in which a no-loop song ended (0..1023;
    // the rest of that block is silence). Set with on_song_end's call.
    int32_t last_block_frames;
    // Frames the song still plays before it ends as a no-loop song ends
    // (PLAY_END_AT_REPEAT); 0: no such bound.
    uint64_t frames_to_end;
    BlockInfo block_info[RING_BLOCKS];
    std::atomic<uint32_t> elapsed_ms;
    std::atomic<uint32_t> master_volume;
    std::atomic<uint8_t> paused;

    // --- Output stream ---
    AudioDevice* wave_out;
    std::thread worker;
    std::atomic<uint32_t> stop_request;
    // Set when a no-loop song has run off its end; the thread that rendered
    // that block releases the song, and a worker ends itself on it whatever
    // stop_request says by then.
    std::atomic<uint8_t> song_ended;
    // 1 from a successful start until the song is released: by a stop, or
    // once a no-loop song has ended and the device has played its last block.
    std::atomic<uint8_t> playing;
    std::atomic<uint8_t> play_index;
    std::mutex lifetime_lock;  // serialises start, stop and the end of a no-loop song
};

// Fixed-size pieces of the record are zero at program start, as the
// process-wide instance is; build test instances with make_player_state().
std::unique_ptr<PlayerState> make_player_state();

}  // namespace tolka
