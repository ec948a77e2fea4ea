// MOD songs: 4-channel "M.K." songs and their relatives (up to 32 channels
// by their tag), and the 15-sample songs from before the tag.
#pragma once

#include <cstdint>

#include "player/song/loader.h"
#include "player/song/player_state.h"

namespace tolka {

constexpr uint32_t MOD_MAX_CHANNELS = 32;
constexpr uint32_t MOD_TAG_OFFSET = 1080;  // after 31 sample headers and the order list
constexpr int MOD_ROWS = 64;

// What a tag at MOD_TAG_OFFSET says: the channel count and the program it
// comes from. channels 0: no known tag.
struct ModTag {
    uint32_t channels;
    const char* tracker;
    // The 8-channel layout of one program: each pattern is stored as two
    // 4-channel halves, and the order list counts the halves.
    bool split_patterns;
};
ModTag read_mod_tag(const uint8_t* tag);

// Whether a song's first bytes carry a known tag at MOD_TAG_OFFSET.
bool detect_tagged_mod(const uint8_t* start);
// Whether a song's first bytes read as a 15-sample MOD's header: plausible
// sample volumes and finetunes, a song length of 1..128 and an order list
// of pattern numbers below 64.
bool detect_untagged_mod(const uint8_t* start);

// The panning heard for a panning the song sets, narrowed by the stereo
// separation (PlayerState::separation_cut).
int32_t separated_panning(const PlayerState& state, int32_t panning);
// The Amiga's channel sides, left, right, right, left, repeated, narrowed
// by the separation.
int32_t amiga_channel_panning(const PlayerState& state, uint32_t channel);

// Reads a MOD from the open source, at its start.
LoadError load_mod(PlayerState& state);

}  // namespace tolka
