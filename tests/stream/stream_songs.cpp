#include "tests/stream/stream_songs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "player/mixing/renderer.h"
#include "player/output/master_volume.h"
#include "tests/support/xm_writer.h"

namespace tolka {

std::vector<uint8_t> tone_song_bytes(const ToneSong& tone) {
    XmSong song;
    song.title = tone.title;
    song.speed = tone.speed;
    song.bpm = tone.bpm;
    song.orders = tone.orders;
    uint8_t last = *std::max_element(tone.orders.begin(), tone.orders.end());
    song.patterns.assign(last + 1u, XmPattern{});
    for (XmPattern& pattern : song.patterns) pattern.rows = tone.rows;
    song.patterns[0].set(0, 0, {49, 1, 0, 0, 0});  // C-4 with instrument 1
    if (tone.jumps_back) song.patterns[0].set(tone.rows - 1, 0, {0, 0, 0, 0x0B, 0});
    XmInstrument& instrument = song.instruments.emplace_back();
    std::vector<int16_t> wave(32, 90);
    std::fill(wave.begin() + 16, wave.end(), int16_t{-90});
    instrument.samples.push_back(XmSample::looped(XmSample::pcm8(wave), LOOP_FORWARD, 0, 32));
    return write_xm(song);
}

std::vector<uint8_t> reference_blocks(const std::vector<uint8_t>& song, uint32_t blocks,
                                      uint32_t master_volume) {
    std::vector<uint8_t> out;
    auto state = load_xm(song);
    if (!state) return out;
    state->master_volume.store(master_volume);
    for (uint32_t b = 0; b < blocks; ++b) {
        int32_t index = state->write_index;
        render_block(*state);
        const auto* bytes = reinterpret_cast<const uint8_t*>(state->output_ring[index]);
        out.insert(out.end(), bytes, bytes + BLOCK_BYTES);
    }
    return out;
}

std::vector<uint8_t> played_once_bytes(const std::vector<uint8_t>& song, uint32_t master_volume) {
    std::vector<uint8_t> out;
    auto state = load_xm(song);
    if (!state) return out;
    state->master_volume.store(master_volume);
    state->no_loop = 1;
    state->on_song_end = [](PlayerState& s) { s.song_ended.store(1); };
    for (int block = 0; block < 100000 && state->song_ended.load() == 0; ++block) {
        int32_t index = state->write_index;
        render_block(*state);
        const size_t frames =
            state->song_ended.load() != 0 ? state->last_block_frames : BLOCK_FRAMES;
        const auto* bytes = reinterpret_cast<const uint8_t*>(state->output_ring[index]);
        out.insert(out.end(), bytes, bytes + 4 * frames);
    }
    return out;
}

std::vector<uint8_t> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace tolka
