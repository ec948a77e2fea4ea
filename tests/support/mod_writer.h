// Builds MOD files in memory for tests. The defaults give a small valid
// 4-channel "M.K." song with one empty pattern, so a test sets only what it
// is about:
//
//   ModSong song;
//   song.samples.push_back(ModSample::looped({0, 60, 0, -60}, 0, 4));
//   song.patterns[0].set(0, 0, {MOD_C2, 1, 0xC, 0x20});  // C-2, sample 1, C20
//   auto state = load_mod_bytes(write_mod(song));
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "player/song/loader.h"
#include "player/song/player_state.h"

namespace tolka {

// Note numbers as the song model holds them: the MOD's C-2 (period 428) is
// note 49, C-4 of XM.
constexpr uint8_t MOD_C1 = 37;
constexpr uint8_t MOD_C2 = 49;
constexpr uint8_t MOD_C3 = 61;

struct ModCell {
    uint8_t note = 0;  // 0 none, else a note number (written as its finetune-0 period)
    uint8_t sample = 0;
    uint8_t effect = 0;
    uint8_t param = 0;
    std::optional<uint16_t> period = std::nullopt;  // override: the period written
};

struct ModPattern {
    std::map<std::pair<uint8_t, uint8_t>, ModCell> cells;  // (row, channel); others empty

    ModPattern& set(uint8_t row, uint8_t channel, ModCell cell) {
        cells[{row, channel}] = cell;
        return *this;
    }
};

struct ModSample {
    std::vector<int8_t> values;  // an odd count is padded with a 0 (lengths are in words)
    uint8_t volume = 64;
    int8_t finetune = 0;       // -8..7
    uint32_t loop_start = 0;   // frames, even
    uint32_t loop_length = 0;  // frames, even; 0 or 2: no loop
    std::string name;
    std::optional<uint16_t> length_words;      // override of the header's length
    std::optional<uint16_t> loop_start_words;  // override

    static ModSample looped(std::vector<int8_t> values, uint32_t start, uint32_t length);
};

struct ModSong {
    std::string title = "test song";
    std::string tag = "M.K.";  // "": the 15-sample layout without a tag
    uint32_t channels = 4;     // cells written per row (the tag tells the loader)
    std::vector<uint8_t> orders = {0};
    std::optional<uint8_t> song_length;  // override: orders.size()
    uint8_t restart = 127;
    std::vector<ModPattern> patterns = {ModPattern{}};
    std::vector<ModSample> samples;  // at most 31 (15 without a tag); the rest are empty
};

std::vector<uint8_t> write_mod(const ModSong& song);

// The finetune-0 period the writer stores for a note number.
uint16_t mod_writer_period(uint8_t note);

// Loads the bytes into a fresh PlayerState through the memory source;
// load_mod_bytes records a test failure when the song is refused.
std::unique_ptr<PlayerState> try_load_mod_bytes(const std::vector<uint8_t>& bytes,
                                                LoadError& error);
std::unique_ptr<PlayerState> load_mod_bytes(const std::vector<uint8_t>& bytes);

}  // namespace tolka
