// The real songs of the heroes-sound-tracks package, stepped under the
// sanitizers: every bounded channel, voice and sequencer field stays within
// the range its record gives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "player/player.h"
#include "player/sequencing/sequencer.h"
#include "player/song/loader.h"

namespace tolka {
namespace {

constexpr const char* SONG_FOLDER = HEROES_SONG_FOLDER;
constexpr int TICKS = 500;

std::vector<std::string> real_songs() {
    std::vector<std::string> paths;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(SONG_FOLDER, error)) {
        if (entry.path().extension() == ".xm") paths.push_back(entry.path().string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Names the first field outside its range, or gives back an empty text.
class RangeCheck {
  public:
    template <typename T>
    void within(const char* field, T value, int64_t low, int64_t high) {
        if (!first_.empty()) return;
        const auto v = static_cast<int64_t>(value);
        if (v < low || v > high) {
            std::ostringstream text;
            text << where_ << field << " = " << v << ", not in " << low << ".." << high;
            first_ = text.str();
        }
    }
    void at(std::string where) { where_ = std::move(where); }
    const std::string& first() const { return first_; }

  private:
    std::string where_;
    std::string first_;
};

void check_channel(RangeCheck& check, const PlayerState& state, uint32_t c) {
    const Channel& ch = state.channel_states[c];
    check.at("channel " + std::to_string(c) + ": ");
    check.within("note", ch.note.index, 0, 95);
    check.within("instrument", ch.note.instrument, 0, 127);
    check.within("flags", ch.flags, 0, 15);
    check.within("voice of the pair", ch.voice - state.voices, 2 * c, 2 * c + 1);
    check.within("vol_env_value", ch.envelopes.volume.value, 0, 64);
    check.within("pan_env_value", ch.envelopes.panning.value, 0, 64);
    check.within("vol_env_point", ch.envelopes.volume.point, 0, MAX_ENVELOPE_POINTS);
    check.within("pan_env_point", ch.envelopes.panning.point, 0, MAX_ENVELOPE_POINTS);
    check.within("fadeout_volume", ch.volume.fadeout, 0, 65536);
    check.within("autovib_pos", ch.envelopes.autovib_pos, 0, 255);
    check.within("autovib_sweep_pos", ch.envelopes.autovib_sweep, 0, 255);
    check.within("key_off", ch.envelopes.key_off, 0, 1);
    check.within("vol_env_done", ch.envelopes.volume.done, 0, 1);
    check.within("pan_env_done", ch.envelopes.panning.done, 0, 1);
    check.within("vibrato_pos", ch.waves.vibrato_pos, 0, 63);
    check.within("tremolo_pos", ch.waves.tremolo_pos, 0, 63);
    check.within("vibrato_depth", ch.waves.vibrato_depth, 0, 15);
    check.within("tremolo_depth", ch.waves.tremolo_depth, 0, 15);
    check.within("loop_count", ch.memory.loop_count, 0, 15);
    for (const Voice* voice : {&state.voices[2 * c], &state.voices[2 * c + 1]}) {
        check.within("voice volume", voice->volume, 0, 127);
        check.within("voice panning", voice->panning, 0, 255);
        check.within("voice target_right", voice->target_right, 0, 127);
        check.within("voice target_left", voice->target_left, 0, 127);
    }
}

void check_sequencer(RangeCheck& check, const PlayerState& state) {
    const Song& song = state.song;
    check.at("sequencer: ");
    check.within("order", state.order, 0, song.song_length - 1);
    const Pattern& pattern = song.pattern_table[song.order_table[state.order]];
    check.within("row", state.row, 0, pattern.rows - 1);
    check.within("tick", state.tick, 0, std::max(0, state.speed + state.pattern_delay_ticks - 1));
    check.within("next_order", state.next_order.load(), -1, song.song_length - 1);
    check.within("next_row", state.next_row.load(), -1, 255);
    check.within("samples_left", state.samples_left, 1, 120000);
}

TEST(RealSongs, FiveHundredTicksKeepEveryBoundedFieldInRange) {
    const std::vector<std::string> songs = real_songs();
    if (songs.empty()) GTEST_SKIP() << "no songs in " << SONG_FOLDER;
    for (const std::string& path : songs) {
        auto state = make_player_state();
        ASSERT_EQ(open_song(*state, path.c_str(), 0, SOURCE_FILE), LoadError::none) << path;
        RangeCheck check;
        for (int t = 0; t < TICKS && check.first().empty(); ++t) {
            ASSERT_TRUE(sequencer_step(*state)) << path;
            check_sequencer(check, *state);
            for (uint32_t c = 0; c < state->song.channel_count; ++c)
                check_channel(check, *state, c);
            if (!check.first().empty())
                ADD_FAILURE() << path << " tick " << t << ": " << check.first();
        }
        release_song(*state);
    }
}

}  // namespace
}  // namespace tolka
