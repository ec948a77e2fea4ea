// The sine tables and the instrument's auto-vibrato.
#include <algorithm>
#include <cstdint>

#include "player/modulation/modulation.h"

namespace tolka {

const uint8_t vibrato_sine_table[32] = {0,   12,  25,  37,  49,  60,  71,  81,  90,  98,  106,
                                        112, 117, 122, 125, 126, 127, 126, 125, 122, 117, 112,
                                        106, 98,  90,  81,  71,  60,  49,  37,  25,  12};

const uint8_t autovib_sine_table[65] = {
    0,  2,  3,  5,  6,  8,  9,  11, 12, 14, 16, 17, 19, 20, 22, 23, 24, 26, 27, 29, 30, 32,
    33, 34, 36, 37, 38, 39, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56,
    56, 57, 58, 59, 59, 60, 60, 61, 61, 62, 62, 62, 63, 63, 63, 64, 64, 64, 64, 64, 64};

int32_t autovibrato_wave(uint8_t vibrato_type, int32_t position) {
    const int32_t q = position & 0xFF;
    switch (vibrato_type) {
        case 0: {
            const int32_t r = q & 0x7F;
            const int32_t w = autovib_sine_table[r <= 64 ? r : 128 - r];
            return q >= 128 ? -w : w;
        }
        case 1:
            return q < 128 ? 64 : -64;
        case 2:
            // Falls from 0 to -64, jumps to 64 and falls back to 0; the shifts
            // round toward minus infinity.
            return q < 128 ? (-q) >> 1 : (256 - q) >> 1;
        default:
            return q <= 128 ? q >> 1 : (q - 256) >> 1;
    }
}

void autovibrato_step(Channel& channel, const Instrument& instrument) {
    int32_t depth = instrument.vibrato_depth *
                    autovibrato_wave(instrument.vibrato_type, channel.envelopes.autovib_pos);
    if (instrument.vibrato_sweep != 0) {
        // The depth grows over vibrato_sweep ticks, from 0 on the first one.
        depth = depth * channel.envelopes.autovib_sweep / instrument.vibrato_sweep;
    }
    channel.pitch.offset += depth >> 6;
    channel.envelopes.autovib_sweep =
        std::min<int32_t>(channel.envelopes.autovib_sweep + 1, instrument.vibrato_sweep);
    channel.envelopes.autovib_pos =
        (channel.envelopes.autovib_pos + instrument.vibrato_rate) & 0xFF;
    channel.flags |= UPDATE_PITCH;
}

}  // namespace tolka
