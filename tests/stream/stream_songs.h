// Small songs for the output stream tests, and the reference rendering the
// device output is compared with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "player/output/master_volume.h"

namespace tolka {

constexpr uint32_t BLOCK_BYTES = 4096;

struct ToneSong {
    std::string title = "stream tone";
    uint16_t rows = 64;                 // rows of every pattern
    std::vector<uint8_t> orders = {0};  // patterns 0..max(orders) exist
    uint16_t speed = 6;                 // 6 ticks of 960 frames: 5760 frames a row
    uint16_t bpm = 125;                 // a tick is 120000 / bpm frames
    bool jumps_back = false;            // pattern 0's last row jumps to order 0 (B00)
};

// One channel playing a looped square wave from order 0, row 0.
std::vector<uint8_t> tone_song_bytes(const ToneSong& song);

// The first `blocks` blocks the renderer makes of the song at a master volume
// gain (unity unless given), looping, as 16-bit stereo bytes.
std::vector<uint8_t> reference_blocks(const std::vector<uint8_t>& song, uint32_t blocks,
                                      uint32_t master_volume = MASTER_VOLUME_UNITY);

// The whole song played once (no loop) at a master volume gain (unity
// unless given), to its last frame.
std::vector<uint8_t> played_once_bytes(const std::vector<uint8_t>& song,
                                       uint32_t master_volume = MASTER_VOLUME_UNITY);

// Bytes of a file; empty when it can't be read.
std::vector<uint8_t> read_file(const std::string& path);

}  // namespace tolka
