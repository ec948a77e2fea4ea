// Volume and panning envelopes (16.16 fixed point, one step per tick) and the
// fade-out after key-off.
#include <algorithm>
#include <cstdint>

#include "player/modulation/envelope_view.h"
#include "player/modulation/modulation.h"

namespace tolka {

namespace {

int32_t segment_slope(const EnvelopePoint& from, const EnvelopePoint& to) {
    const int64_t ticks = int64_t{to.tick} - from.tick;
    if (ticks == 0) return 0;
    const int64_t rise = (int64_t{to.value} - from.value) * 65536;
    return static_cast<int32_t>(rise / ticks);
}

// Step 5 of the envelope step: the envelope has reached point i. False when
// it stops there (done or holding at the sustain point).
bool reach_point(EnvelopeView& envelope, int32_t i, uint8_t key_off) {
    if ((envelope.type & ENVELOPE_LOOP) && i == envelope.loop_end &&
        envelope.loop_start < envelope.count) {
        i = envelope.loop_start;
        envelope.tick = envelope.points[i].tick;
    }
    envelope.value = envelope.points[i].value;
    if (i == envelope.count - 1) {
        envelope.done = 1;
        return false;
    }
    if ((envelope.type & ENVELOPE_SUSTAIN) && i == envelope.sustain && key_off == 0) {
        return false;
    }
    envelope.point = i + 1;
    envelope.fixed = to_fixed(envelope.points[i].value);
    envelope.slope = segment_slope(envelope.points[i], envelope.points[i + 1]);
    return true;
}

}  // namespace

void envelope_step(Channel& channel, const Instrument& instrument, EnvelopeKind kind) {
    EnvelopeView envelope = view_of(channel, instrument, kind);
    channel.flags |= envelope.update_bit;
    if (envelope.done) return;
    const int32_t i = envelope.point;
    if (i >= 0 && i < envelope.count) {
        if (envelope.tick != envelope.points[i].tick) {
            envelope.fixed = wrapping_add(envelope.fixed, envelope.slope);
        } else if (!reach_point(envelope, i, channel.envelopes.key_off)) {
            return;
        }
    }
    envelope.tick = wrapping_add(envelope.tick, 1);
    envelope.value = envelope.fixed >> 16;
}

void step_enabled_envelopes(Channel& channel, const Instrument& instrument) {
    if (instrument.volume_type & ENVELOPE_ON) {
        envelope_step(channel, instrument, EnvelopeKind::volume);
    }
    if (instrument.panning_type & ENVELOPE_ON) {
        envelope_step(channel, instrument, EnvelopeKind::panning);
    }
}

void set_envelope_position(Channel& channel, const Instrument& instrument, uint32_t position) {
    if (!(instrument.volume_type & ENVELOPE_ON)) return;
    const int32_t count = std::min<int32_t>(instrument.volume_point_count, MAX_ENVELOPE_POINTS);
    const EnvelopePoint* points = instrument.volume_points;
    int32_t k = 0;
    while (k <= count - 2 && position > points[k + 1].tick) ++k;
    if (k >= count - 1) {
        channel.envelopes.volume.point = std::max(count - 1, 0);
        channel.envelopes.volume.done = 1;
        if (count > 0) channel.envelopes.volume.value = points[count - 1].value;
        return;
    }
    const int32_t slope = segment_slope(points[k], points[k + 1]);
    const int64_t into_segment = int64_t{position} - points[k].tick;
    channel.envelopes.volume.done = 0;
    channel.envelopes.volume.tick = static_cast<int32_t>(position);
    channel.envelopes.volume.slope = slope;
    channel.envelopes.volume.fixed =
        static_cast<int32_t>(static_cast<uint32_t>(to_fixed(points[k].value)) +
                             static_cast<uint32_t>(into_segment * slope));
    channel.envelopes.volume.value = channel.envelopes.volume.fixed >> 16;
    channel.envelopes.volume.point = k + 1;
}

void fadeout_step(Channel& channel, const Instrument& instrument) {
    if (channel.envelopes.key_off == 0) return;
    channel.volume.fadeout = std::max<int32_t>(channel.volume.fadeout - instrument.fadeout, 0);
}

}  // namespace tolka
