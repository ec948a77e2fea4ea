// The envelopes of the tracker profile. The tracker counts an envelope's
// ticks and acts only where the count meets the tick of the point it heads
// for: there it takes the point's value, jumps back at the loop's end and
// stops at the sustain point; between points it adds the segment's slope.
// The count goes on while the envelope holds, so what releases a held
// point is the key-off setting the count back in front of it (the volume
// envelope's only; a panning envelope held before its key-off stays).
//
// The channel's envelope fields keep the tracker's meaning here: `tick` is
// the count the next step reaches (0 after a note start: no tick has been
// counted yet), `point` the point it heads for.
#include <cstdint>

#include "player/modulation/envelope_view.h"
#include "player/rules/tracker/tracker.h"

namespace tolka {

namespace {

bool flag(const EnvelopeView& envelope, uint8_t bit) {
    return (envelope.type & bit) != 0;
}

// The tracker's slope: none where the points' ticks do not rise.
int32_t tracker_slope(const EnvelopePoint& from, const EnvelopePoint& to) {
    if (to.tick <= from.tick) return 0;
    return static_cast<int32_t>((int64_t{to.value} - from.value) * 65536 / (to.tick - from.tick));
}

// The count has met the point the envelope heads for.
void meet_point(EnvelopeView& envelope, uint8_t key_off) {
    int32_t reached = envelope.point;
    envelope.fixed = to_fixed(envelope.points[reached].value);
    // At the loop's end the envelope jumps back, unless that end is also a
    // sustain point whose key has been released.
    const bool released_sustain =
        flag(envelope, ENVELOPE_SUSTAIN) && reached == envelope.sustain && key_off != 0;
    if (flag(envelope, ENVELOPE_LOOP) && reached == envelope.loop_end && !released_sustain &&
        envelope.loop_start < envelope.count) {
        reached = envelope.loop_start;
        envelope.tick = wrapping_add(envelope.points[reached].tick, 1);
        envelope.fixed = to_fixed(envelope.points[reached].value);
    }
    envelope.slope = 0;
    const int32_t next = reached + 1;
    if (next >= envelope.count) return;  // the last point: its value stays
    // Holding at the sustain point, the envelope keeps heading for the
    // point it had met (after a loop, the loop's end).
    if (flag(envelope, ENVELOPE_SUSTAIN) && reached == envelope.sustain && key_off == 0) return;
    envelope.point = next;
    envelope.slope = tracker_slope(envelope.points[reached], envelope.points[next]);
}

void step(Channel& channel, const Instrument& instrument, EnvelopeKind kind) {
    EnvelopeView envelope = view_of(channel, instrument, kind);
    channel.flags |= envelope.update_bit;
    const int32_t count = envelope.tick;
    envelope.tick = wrapping_add(envelope.tick, 1);
    const bool heads_for_point = envelope.point >= 0 && envelope.point < envelope.count;
    if (heads_for_point && count == envelope.points[envelope.point].tick) {
        meet_point(envelope, channel.envelopes.key_off);
    } else {
        envelope.fixed = wrapping_add(envelope.fixed, envelope.slope);
    }
    envelope.value = envelope.fixed >> 16;
}

// Lxx: the envelope is heard at `position` now. On a point it meets that
// point on the next step (which may hold or loop there); between points it
// heads for the next one from the value at `position`.
void place(Channel& channel, const Instrument& instrument, EnvelopeKind kind, int32_t position) {
    EnvelopeView envelope = view_of(channel, instrument, kind);
    channel.flags |= envelope.update_bit;
    if (envelope.count <= 0) return;
    int32_t k = 0;
    while (k < envelope.count - 1 && envelope.points[k].tick < position) ++k;
    const EnvelopePoint& target = envelope.points[k];
    envelope.point = k;
    envelope.slope = 0;
    if (target.tick <= position || k == 0) {
        // On the point, or past the last one (whose value then stays).
        envelope.tick = target.tick == position ? position : wrapping_add(position, 1);
        envelope.fixed = to_fixed(target.value);
    } else {
        const EnvelopePoint& from = envelope.points[k - 1];
        envelope.slope = tracker_slope(from, target);
        envelope.tick = wrapping_add(position, 1);
        envelope.fixed = static_cast<int32_t>(
            static_cast<uint32_t>(to_fixed(from.value)) +
            static_cast<uint32_t>(int64_t{position - from.tick} * envelope.slope));
    }
    envelope.value = envelope.fixed >> 16;
}

}  // namespace

void tracker_step_envelopes(Channel& channel, const Instrument& instrument) {
    if (instrument.volume_type & ENVELOPE_ON) step(channel, instrument, EnvelopeKind::volume);
    if (instrument.panning_type & ENVELOPE_ON) step(channel, instrument, EnvelopeKind::panning);
    // Global volume is heard from every channel's next tick on.
    channel.flags |= UPDATE_VOLUME;
}

void tracker_release_volume_envelope(Channel& channel, const Instrument& instrument) {
    if (!(instrument.volume_type & ENVELOPE_ON)) return;
    EnvelopeView envelope = view_of(channel, instrument, EnvelopeKind::volume);
    if (envelope.point < 0 || envelope.point >= envelope.count) return;
    // A count that has reached the point (holding there) is set back so
    // that the next step meets it again, now released.
    const int32_t point_tick = envelope.points[envelope.point].tick;
    if (envelope.tick > point_tick) envelope.tick = point_tick;
}

void tracker_row_set_envelope_position(PlayerState&, Channel& channel, const RowEffectArgs& args) {
    const Instrument& instrument = args.instrument;
    if (instrument.volume_type & ENVELOPE_ON) {
        place(channel, instrument, EnvelopeKind::volume, args.param);
    }
    // The tracker moves the panning envelope only when the volume
    // envelope's sustain flag is set.
    if ((instrument.panning_type & ENVELOPE_ON) && (instrument.volume_type & ENVELOPE_SUSTAIN)) {
        place(channel, instrument, EnvelopeKind::panning, args.param);
    }
}

}  // namespace tolka
