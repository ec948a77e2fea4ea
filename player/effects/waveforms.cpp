// The vibrato and tremolo waveforms and the two steps that use them.
#include <cstdint>

#include "player/effects/effect_handlers.h"
#include "player/modulation/modulation.h"

namespace tolka {

namespace {

constexpr int WAVE_POSITIONS = 64;

int32_t wave_shape(uint8_t position, uint8_t waveform) {
    const int32_t p = position % WAVE_POSITIONS;
    switch (waveform & 3) {
        case 0:
            return p < 32 ? vibrato_sine_table[p] : -int32_t{vibrato_sine_table[p - 32]};
        case 1:
            // Ramp down: 127 at position 0 to -127 at position 63 along the
            // straight line between them, rounded up to the next integer
            // (127 - floor(254p / 63)), so it falls by 4 or 5 per position.
            return 127 - (254 * p) / 63;
        default:
            return p < 32 ? 127 : -127;
    }
}

}  // namespace

int32_t waveform_value(uint8_t& position, uint8_t speed, int32_t depth, uint8_t waveform) {
    const int32_t shape = wave_shape(position, waveform);
    position = static_cast<uint8_t>((position + speed) % WAVE_POSITIONS);
    // Arithmetic shift: rounds toward minus infinity, also for negative waves.
    return (shape * depth) >> 5;
}

void vibrato_step(Channel& channel) {
    const uint8_t waveform = low_nibble(channel.waves.control);
    const int32_t value = waveform_value(channel.waves.vibrato_pos, channel.waves.vibrato_speed,
                                         channel.waves.vibrato_depth, waveform);
    // Replaces rather than adds, so a second vibrato in the same tick wins.
    channel.pitch.offset = value >> 1;
    channel.flags |= UPDATE_PITCH;
}

void tremolo_step(Channel& channel) {
    const uint8_t waveform = high_nibble(channel.waves.control);
    channel.volume.offset = waveform_value(channel.waves.tremolo_pos, channel.waves.tremolo_speed,
                                           channel.waves.tremolo_depth, waveform);
    channel.flags |= UPDATE_VOLUME;
}

}  // namespace tolka
