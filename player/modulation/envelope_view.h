// The fields of one envelope kind of a channel and its instrument, seen
// together, for the envelope steps of both profiles. Internal to the player.
#pragma once

#include <algorithm>
#include <cstdint>

#include "player/modulation/modulation.h"

namespace tolka {

struct EnvelopeView {
    const EnvelopePoint* points;
    int32_t count;  // bounded to the 12 points the record holds
    uint8_t sustain;
    uint8_t loop_start;
    uint8_t loop_end;
    uint8_t type;
    int32_t& tick;
    int32_t& point;
    int32_t& slope;
    int32_t& fixed;
    int32_t& value;
    uint8_t& done;
    uint8_t update_bit;
};

inline EnvelopeView view_of(Channel& channel, const Instrument& instrument, EnvelopeKind kind) {
    if (kind == EnvelopeKind::volume) {
        return {instrument.volume_points,
                std::min<int32_t>(instrument.volume_point_count, MAX_ENVELOPE_POINTS),
                instrument.volume_sustain,
                instrument.volume_loop_start,
                instrument.volume_loop_end,
                instrument.volume_type,
                channel.envelopes.volume.tick,
                channel.envelopes.volume.point,
                channel.envelopes.volume.slope,
                channel.envelopes.volume.fixed,
                channel.envelopes.volume.value,
                channel.envelopes.volume.done,
                UPDATE_VOLUME};
    }
    return {instrument.panning_points,
            std::min<int32_t>(instrument.panning_point_count, MAX_ENVELOPE_POINTS),
            instrument.panning_sustain,
            instrument.panning_loop_start,
            instrument.panning_loop_end,
            instrument.panning_type,
            channel.envelopes.panning.tick,
            channel.envelopes.panning.point,
            channel.envelopes.panning.slope,
            channel.envelopes.panning.fixed,
            channel.envelopes.panning.value,
            channel.envelopes.panning.done,
            UPDATE_PANNING};
}

// Point values come unclamped from the file (0..65535), so the 16.16 sums can
// leave the signed range; they wrap as two's complement instead of
// overflowing.
inline int32_t wrapping_add(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

inline int32_t to_fixed(uint16_t value) {
    return static_cast<int32_t>(uint32_t{value} << 16);
}

}  // namespace tolka
