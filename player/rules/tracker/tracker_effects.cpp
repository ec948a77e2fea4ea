// The effect handlers of the tracker profile that differ from the classic
// ones: portamento memories and direction, glissando, vibrato and tremolo
// waves, arpeggio order, tremor counting, sample offsets and fine volume
// slides.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "player/modulation/modulation.h"
#include "player/rules/tracker/tracker.h"

namespace tolka {

namespace {

// The tracker's search for the semitone of a period finds none above note
// 95 (0-based); an arpeggio reaching 95 with a finetune of 15 steps or more
// (16 steps a semitone) plays note 96, untuned.
constexpr int32_t HIGHEST_SEARCHED_NOTE = 95;
constexpr int32_t FINETUNE_STEPS = 16;
constexpr int32_t ARPEGGIO_CEILING_STEP = 95 * FINETUNE_STEPS + 15;
constexpr int32_t ARPEGGIO_CEILING_NOTE = 96;
constexpr uint8_t DECREASING = 1;  // porta_direction: the period falls to the target
constexpr uint8_t INCREASING = 2;
// The arpeggio's step for a tick counted down from the row's end: a table of
// 16 steps; counts beyond it read past the table, where only 16 gives 0.
constexpr int ARPEGGIO_TABLE_STEPS = 16;

// round(255 sin(i pi / 32)), i = 0..31: half a wave of vibrato and tremolo.
constexpr uint8_t WAVE_HALF[32] = {0,   25,  50,  74,  98,  120, 142, 162, 180, 197, 212,
                                   225, 236, 244, 250, 254, 255, 254, 250, 244, 236, 225,
                                   212, 197, 180, 162, 142, 120, 98,  74,  50,  25};

bool linear(const PlayerState& state) {
    return (state.song.flags & LINEAR_PERIODS) != 0;
}

// The magnitude of a wave at position 0..63 (the sign comes from the half);
// the ramp falls in the half given by `ramp_half_position`.
int32_t wave_magnitude(uint8_t position, uint8_t waveform, uint8_t ramp_half_position) {
    const int32_t step = position & 31;
    switch (waveform & 3) {
        case 0:
            return WAVE_HALF[step];
        case 1:
            return ramp_half_position >= 32 ? 255 - step * 8 : step * 8;
        default:
            return 255;
    }
}

// The semitone nearest to `period` for a finetune. A period half-way
// between two semitones belongs to the lower one: the tracker's search takes
// a note only when the period lies strictly above the midpoint below it.
int32_t nearest_semitone_note(const PlayerState& state, int32_t period, int32_t finetune) {
    if (linear(state)) {
        const int32_t above = LINEAR_PERIOD_TOP - finetune / 2 - period;
        const int32_t ties_down = LINEAR_PERIOD_SEMITONE / 2 - 1;
        return std::clamp((above + ties_down) / LINEAR_PERIOD_SEMITONE, 0, HIGHEST_SEARCHED_NOTE);
    }
    int32_t best = 0;
    for (int32_t n = 1; n <= HIGHEST_SEARCHED_NOTE; ++n) {
        if (std::abs(amiga_period(n, finetune) - period) <
            std::abs(amiga_period(best, finetune) - period)) {
            best = n;
        }
    }
    return best;
}

// The offset that makes a channel at `period` sound at `target`: the linear
// offset enters with the opposite sign (modulation.h).
int32_t offset_to(const PlayerState& state, int32_t period, int32_t target) {
    return linear(state) ? period - target : target - period;
}

}  // namespace

int32_t tracker_note_period(const PlayerState& state, int32_t n, int32_t finetune) {
    Sample tuned{};
    // The tracker's tables know finetunes in steps of 8 only.
    tuned.finetune = static_cast<int8_t>((finetune >> 3) * 8);
    return note_period(state, n, tuned);
}

void tracker_key_off(Channel& channel, const Instrument& instrument) {
    channel.envelopes.key_off = 1;
    tracker_release_volume_envelope(channel, instrument);
    if (!(instrument.volume_type & ENVELOPE_ON)) {
        channel.volume.value = 0;
        channel.flags |= UPDATE_VOLUME | UPDATE_QUICK_RAMP;
    }
}

void tracker_set_portamento_target(Channel& channel, int32_t target) {
    channel.pitch.porta_target = target;
    channel.pitch.porta_direction = channel.pitch.period > target ? DECREASING : INCREASING;
}

void tracker_tone_portamento_step(const PlayerState& state, Channel& channel) {
    channel.flags |= UPDATE_PITCH;
    const int64_t speed = 4 * int64_t{channel.pitch.porta_speed};
    if (channel.pitch.porta_direction == DECREASING) {
        const int64_t slid = int64_t{channel.pitch.period} - speed;
        if (slid <= channel.pitch.porta_target) {
            // Reached from the lower pitch: the direction turns, so that a
            // later slide without a new target from a period above the
            // target lands on it at once.
            channel.pitch.period = channel.pitch.porta_target;
            channel.pitch.porta_direction = INCREASING;
        } else {
            channel.pitch.period = static_cast<int32_t>(slid);
        }
    } else if (channel.pitch.porta_direction == INCREASING) {
        channel.pitch.period = static_cast<int32_t>(
            std::min<int64_t>(int64_t{channel.pitch.period} + speed, channel.pitch.porta_target));
    }
    round_to_semitone(state, channel);
}

void round_to_semitone(const PlayerState& state, Channel& channel) {
    if (channel.pitch.glissando == 0) return;
    const int32_t note = nearest_semitone_note(state, channel.pitch.period, channel.note.finetune);
    const int32_t rounded = tracker_note_period(state, note, channel.note.finetune);
    channel.pitch.offset = offset_to(state, channel.pitch.period, rounded);
}

void tracker_vibrato_step(const PlayerState& state, Channel& channel) {
    const uint8_t position = channel.waves.vibrato_pos & 63;
    const uint8_t waveform = channel.waves.control & 0x0F;
    const int32_t magnitude = wave_magnitude(position, waveform, position);
    const int32_t swing = magnitude * channel.waves.vibrato_depth / 32;
    // The first half of the wave raises the period (lowers the pitch), for
    // the ramp as for the sine and the square.
    const bool rises = position < 32;
    const int32_t period_change = rises ? swing : -swing;
    channel.pitch.offset = linear(state) ? -period_change : period_change;
    channel.waves.vibrato_pos = static_cast<uint8_t>((position + channel.waves.vibrato_speed) & 63);
    channel.flags |= UPDATE_PITCH;
}

void tracker_tremolo_step(Channel& channel) {
    const uint8_t position = channel.waves.tremolo_pos & 63;
    // The ramp's direction follows the vibrato's position, not the tremolo's.
    const int32_t magnitude =
        wave_magnitude(position, channel.waves.control >> 4, channel.waves.vibrato_pos & 63);
    const int32_t swing = magnitude * channel.waves.tremolo_depth / 64;
    channel.volume.offset = position < 32 ? swing : -swing;
    channel.waves.tremolo_pos = static_cast<uint8_t>((position + channel.waves.tremolo_speed) & 63);
    channel.flags |= UPDATE_VOLUME;
}

void tracker_row_portamento_up(PlayerState&, Channel& channel, const RowEffectArgs& args) {
    remember(channel.memory.porta, args.param);
}

void tracker_row_portamento_down(PlayerState&, Channel& channel, const RowEffectArgs& args) {
    remember(channel.memory.porta_down, args.param);
}

void tracker_tick_portamento_down(PlayerState&, Channel& channel, const TickEffectArgs&) {
    channel.pitch.period =
        add_unbounded(channel.pitch.period, 4 * int64_t{channel.memory.porta_down});
    channel.flags |= UPDATE_PITCH;
}

void tracker_row_tone_portamento(PlayerState& state, Channel& channel, const RowEffectArgs& args) {
    remember(channel.pitch.porta_speed, args.param);
    round_to_semitone(state, channel);  // tick 0 is heard rounded too
}

void tracker_tick_tone_portamento(PlayerState& state, Channel& channel, const TickEffectArgs&) {
    tracker_tone_portamento_step(state, channel);
}

void tracker_row_tone_portamento_volume_slide(PlayerState& state, Channel& channel,
                                              const RowEffectArgs& args) {
    remember(channel.memory.volume_slide, args.param);
    round_to_semitone(state, channel);
}

void tracker_tick_tone_portamento_volume_slide(PlayerState& state, Channel& channel,
                                               const TickEffectArgs&) {
    tracker_tone_portamento_step(state, channel);
    volume_slide_from_memory(channel);
}

void tracker_row_vibrato(PlayerState&, Channel& channel, const RowEffectArgs& args) {
    remember(channel.waves.vibrato_speed, args.x);
    if (args.y != 0) channel.waves.vibrato_depth = static_cast<int8_t>(args.y);
}

void tracker_tick_vibrato(PlayerState& state, Channel& channel, const TickEffectArgs&) {
    tracker_vibrato_step(state, channel);
}

void tracker_row_vibrato_volume_slide(PlayerState&, Channel& channel, const RowEffectArgs& args) {
    remember(channel.memory.volume_slide, args.param);
}

void tracker_tick_vibrato_volume_slide(PlayerState& state, Channel& channel,
                                       const TickEffectArgs&) {
    tracker_vibrato_step(state, channel);
    volume_slide_from_memory(channel);
}

void tracker_tick_tremolo(PlayerState&, Channel& channel, const TickEffectArgs&) {
    tracker_tremolo_step(channel);
}

void tracker_tick_arpeggio(PlayerState& state, Channel& channel, const TickEffectArgs& args) {
    if (args.cell.param == 0) return;
    const int32_t speed = std::max(state.speed, 1);
    const int32_t count = speed - state.tick % speed;
    int32_t semitones = 0;
    if (count < ARPEGGIO_TABLE_STEPS) {
        const int32_t step = count % 3;
        semitones = step == 1 ? args.x : step == 2 ? args.y : 0;
    } else if (count > ARPEGGIO_TABLE_STEPS) {
        semitones = args.y;
    }
    channel.flags |= UPDATE_PITCH;
    if (semitones == 0) {
        // The step without a note plays the (maybe slid) period as it is.
        channel.pitch.offset = 0;
        return;
    }
    // Else from the semitone nearest to the period, clamped below the
    // ceiling in finetune steps.
    const int32_t note =
        nearest_semitone_note(state, channel.pitch.period, channel.note.finetune) + semitones;
    const int32_t fine_step = note * FINETUNE_STEPS + (channel.note.finetune >> 3);
    const int32_t target = fine_step >= ARPEGGIO_CEILING_STEP
                               ? tracker_note_period(state, ARPEGGIO_CEILING_NOTE, 0)
                               : tracker_note_period(state, note, channel.note.finetune);
    channel.pitch.offset = offset_to(state, channel.pitch.period, target);
}

void tracker_tick_extended(PlayerState& state, Channel& channel, const TickEffectArgs& args) {
    // ED is not here: the tick step reads the delayed cell on its tick.
    if (args.x == SUB_RETRIGGER) tick_retrigger(state, channel, args.y);
    if (args.x == SUB_NOTE_CUT) {
        tick_note_cut(state, channel, args.y);
        if (state.tick == args.y) channel.flags |= UPDATE_QUICK_RAMP;  // the cut sets volume 0
    }
}

void tracker_tick_key_off(PlayerState& state, Channel& channel, const TickEffectArgs& args) {
    if (state.tick == args.cell.param) tracker_key_off(channel, args.instrument);
}

void tracker_row_sample_offset(PlayerState&, Channel& channel, const RowEffectArgs& args) {
    // Only a note started on this row takes an offset (not one held by a
    // tone portamento), and only then is the parameter remembered.
    if (!(channel.flags & UPDATE_TRIGGER)) return;
    if (args.param != 0) channel.memory.sample_offset = args.param * 256u;
    if (channel.memory.sample_offset < loop_end(args.sample)) {
        channel.voice->start_offset = static_cast<int32_t>(channel.memory.sample_offset);
        return;
    }
    // At or past the loop's end (the sample's end without a loop): the
    // channel stops.
    channel.flags &= static_cast<uint8_t>(~UPDATE_TRIGGER);
    channel.voice->sample = nullptr;
    channel.voice->start_offset = 0;
}

void tracker_row_tremor(PlayerState&, Channel& channel, const RowEffectArgs& args) {
    if (args.param != 0) {
        channel.waves.tremor_on = args.x;
        channel.waves.tremor_off = args.y;
    }
    // Tick 0 does not count.
}

void hold_tremor_mute(Channel& channel, int32_t volume_before) {
    if (!(channel.waves.tremor_count & TREMOR_MUTED)) return;
    if (channel.volume.value != volume_before) {
        channel.waves.tremor_count &= static_cast<uint8_t>(~TREMOR_MUTED);
        return;
    }
    channel.volume.offset = saturate_int32(-int64_t{channel.volume.value});
    channel.flags |= UPDATE_VOLUME;
}

void tracker_tick_tremor(PlayerState&, Channel& channel, const TickEffectArgs&) {
    bool on = (channel.waves.tremor_count & TREMOR_ON) != 0;
    int32_t left = (channel.waves.tremor_count & TREMOR_TICKS) - 1;
    if (left < 0) {
        // A phase lasts its parameter plus one tick.
        on = !on;
        left = on ? channel.waves.tremor_on : channel.waves.tremor_off;
    }
    channel.waves.tremor_count =
        static_cast<uint8_t>((on ? TREMOR_ON : TREMOR_MUTED) | (left & TREMOR_TICKS));
    if (!on) channel.volume.offset = saturate_int32(-int64_t{channel.volume.value});
    // Tremor sets what is heard: its cuts and returns are not ramped over the tick.
    channel.flags |= UPDATE_VOLUME | UPDATE_QUICK_RAMP;
}

void tracker_row_retrigger(PlayerState&, Channel& channel, const RowEffectArgs& args) {
    // E90 has no memory: it starts the note again on tick 0, also without
    // a note in the cell. E9y with y > 0 retriggers on later ticks only.
    if (args.y == 0) channel.flags |= UPDATE_PITCH | UPDATE_VOLUME | UPDATE_TRIGGER;
}

void tracker_row_set_volume(PlayerState& state, Channel& channel, const RowEffectArgs& args) {
    row_set_volume(state, channel, args);
    channel.flags |= UPDATE_QUICK_RAMP;
}

void tracker_row_glissando(PlayerState&, Channel& channel, const RowEffectArgs& args) {
    channel.pitch.glissando = args.y;
}

void tracker_row_fine_volume_slide_up(PlayerState&, Channel& channel, const RowEffectArgs& args) {
    remember(channel.memory.fine_volume_slide_up, args.y);
    channel.volume.value = add_unbounded(channel.volume.value, channel.memory.fine_volume_slide_up);
}

void tracker_row_fine_volume_slide_down(PlayerState&, Channel& channel, const RowEffectArgs& args) {
    remember(channel.memory.fine_volume_slide_down, args.y);
    channel.volume.value =
        add_unbounded(channel.volume.value, -int64_t{channel.memory.fine_volume_slide_down});
}

}  // namespace tolka
