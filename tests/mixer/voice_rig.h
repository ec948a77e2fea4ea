// A PlayerState with hand-built samples and voices for mixing tests: no song
// is loaded, only the voices and the MixBuffer are used.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "player/rules/rule_sets.h"
#include "player/song/player_state.h"
#include "player/song/records.h"
#include "player/song/song.h"

namespace tolka {

// A sample whose data is allocated exactly as the loader lays it out:
// length frames and three guard frames, so reads beyond them show under ASan.
struct TestSample {
    Sample sample{};
    std::vector<int16_t> frames;

    TestSample(std::vector<int16_t> values, uint8_t loop_type = LOOP_NONE, uint32_t loop_start = 0,
               uint32_t loop_length = 0) {
        sample.length = static_cast<uint32_t>(values.size());
        sample.loop_type = loop_type;
        sample.loop_start = loop_start;
        sample.loop_length = loop_type == LOOP_NONE ? sample.length : loop_length;
        frames = std::move(values);
        const int16_t guard = frames.empty() ? 0 : frames.back();
        frames.resize(frames.size() + 3, guard);
        sample.data = frames.data();
    }
    TestSample(const TestSample&) = delete;
    TestSample& operator=(const TestSample&) = delete;
};

inline TestSample constant_sample(uint32_t length, int16_t value, uint8_t loop_type = LOOP_NONE,
                                  uint32_t loop_start = 0, uint32_t loop_length = 0) {
    return TestSample(std::vector<int16_t>(length, value), loop_type, loop_start, loop_length);
}

struct VoiceRig {
    std::unique_ptr<PlayerState> state = make_player_state();
    std::vector<Voice> voices;

    explicit VoiceRig(uint32_t channels = 1) : voices(2 * channels) {
        choose_rule_set(*state, PlaybackProfile::classic);
        state->voices = voices.data();
        state->song.channel_count = channels;
    }

    // A voice already at full steady gain: current = 128 x target, no ramp.
    Voice& steady(int index, const Sample& sample, int32_t target_left, int32_t target_right,
                  uint64_t step = uint64_t{1} << 32) {
        Voice& voice = voices[index];
        voice = Voice{};
        voice.sample = &sample;
        voice.target_left = target_left;
        voice.target_right = target_right;
        voice.current_left = 128 * target_left;
        voice.current_right = 128 * target_right;
        voice.step_int = static_cast<uint32_t>(step >> 32);
        voice.step_frac = static_cast<uint32_t>(step);
        return voice;
    }

    Voice& steady(int index, const TestSample& sample, int32_t target_left, int32_t target_right,
                  uint64_t step = uint64_t{1} << 32) {
        return steady(index, sample.sample, target_left, target_right, step);
    }

    int32_t left(int frame) const { return state->mix_buffer[2 * frame]; }
    int32_t right(int frame) const { return state->mix_buffer[2 * frame + 1]; }
    void clear() { std::fill(std::begin(state->mix_buffer), std::end(state->mix_buffer), 0); }
};

constexpr uint64_t frames_fixed(double frames) {
    return static_cast<uint64_t>(frames * 4294967296.0);
}

}  // namespace tolka
