// render_block: one block of 1024 stereo frames into the output ring, cut at
// tick boundaries, with the block's level and position words.
#include <algorithm>
#include <cstdint>

#include "player/mixing/renderer.h"
#include "player/mixing/sample_conversion.h"
#include "player/sequencing/sequencer.h"

namespace tolka {

namespace {

// 960 output frames are 20 ms at 48000 Hz.
constexpr uint32_t MS_PER_TICK_UNIT = 20;
constexpr uint32_t FRAMES_PER_TICK_UNIT = 960;

// The frames of the current tick that go into this block: up to the tick's
// end, the block's end or the end that frames_to_end sets.
int32_t frames_to_mix(const PlayerState& state, int32_t frame) {
    const int32_t frames = std::min(state.samples_left, BLOCK_FRAMES - frame);
    if (state.frames_to_end == 0) return frames;
    return static_cast<int32_t>(
        std::min<uint64_t>(static_cast<uint64_t>(frames), state.frames_to_end));
}

// Counts the mixed frames against frames_to_end; true when they reach it.
bool reached_frames_to_end(PlayerState& state, int32_t frames) {
    if (state.frames_to_end == 0) return false;
    state.frames_to_end -= static_cast<uint64_t>(frames);
    return state.frames_to_end == 0;
}

// Mixes the whole block, running the sequencer whenever a tick is due. When
// a no-loop song ends in it (by itself or at frames_to_end), the rest of the
// block stays silent and last_block_frames counts the frames that hold the
// song.
void mix_block(PlayerState& state) {
    int32_t frame = 0;
    while (frame < BLOCK_FRAMES) {
        if (state.samples_left == 0) {
            if (!sequencer_step(state)) {
                state.last_block_frames = frame;
                return;
            }
            // A tempo change made by this tick already sets its length.
            state.samples_left = state.samples_per_tick;
        }
        const int32_t frames = frames_to_mix(state, frame);
        mix_voices(state, frame, frames);
        state.elapsed_ms.fetch_add(
            static_cast<uint32_t>(frames) * MS_PER_TICK_UNIT / FRAMES_PER_TICK_UNIT,
            std::memory_order_relaxed);
        state.samples_left -= frames;
        frame += frames;
        if (reached_frames_to_end(state, frames)) {
            state.last_block_frames = frame;
            if (state.on_song_end != nullptr) state.on_song_end(state);
            return;
        }
    }
}

// Converts the block's sums into the ring; returns the level word.
uint32_t convert_block(PlayerState& state, int16_t* out) {
    const MagnitudeSums sums =
        convert_frames(state.mix_buffer, out, BLOCK_FRAMES, state.master_volume);
    return ((sums.left >> 10) << 16) | (sums.right >> 10);
}

uint32_t position_word(const PlayerState& state) {
    return (static_cast<uint32_t>(state.order) << 16) |
           (static_cast<uint32_t>(state.row) & 0xFFFFu);
}

}  // namespace

void render_block(PlayerState& state) {
    std::fill(std::begin(state.mix_buffer), std::end(state.mix_buffer), 0);
    BlockInfo& info = state.block_info[state.write_index];
    // A paused block is silence and leaves the song and its position alone.
    if (state.paused.load(std::memory_order_relaxed) == 0) {
        mix_block(state);
        info.position.store(position_word(state), std::memory_order_relaxed);
    }
    const uint32_t level = convert_block(state, state.output_ring[state.write_index]);
    info.level.store(level, std::memory_order_relaxed);
    state.write_index = (state.write_index + 1) % RING_BLOCKS;
}

}  // namespace tolka
