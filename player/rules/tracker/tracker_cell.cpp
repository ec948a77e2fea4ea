// How the tracker rule set reads a cell: its hooks of the channel step
// (sequencing/channel_step.cpp). The tracker reads a cell in one go
// (key-off, instrument, note, volume column, effect) and a note delay holds
// the whole cell back until its tick, where the cell is read as if the row
// began there.
#include <algorithm>
#include <cstdint>

#include "player/effects/volume_column.h"
#include "player/modulation/modulation.h"
#include "player/rules/tracker/tracker.h"
#include "player/song/channel_lookup.h"

namespace tolka {

namespace {

constexpr int32_t HIGHEST_NOTE_INDEX = 118;  // note plus relative note, 0-based
constexpr int32_t MAX_VOLUME = 64;
constexpr int32_t MAX_PANNING = 255;
constexpr uint32_t PERIOD_MASK = 0xFFFF;

bool is_extended(const PatternCell& cell, uint8_t sub) {
    return cell.effect == EFFECT_EXTENDED && (cell.param >> 4) == sub;
}

bool has_tone_portamento(const PatternCell& cell) {
    return cell.effect == EFFECT_TONE_PORTAMENTO ||
           cell.effect == EFFECT_TONE_PORTAMENTO_VOLSLIDE ||
           (cell.volume >> 4) == COLUMN_TONE_PORTAMENTO;
}

// An instrument number picks the channel's instrument. Beside a key-off it
// picks only the instrument whose samples the next note plays: that note
// keeps the old instrument's settings (envelopes, fade-out, auto-vibrato),
// and until then the playing sample stays. Beside a tone portamento or K00
// it picks nothing.
void take_instrument_number(Channel& channel, const PatternCell& cell, uint8_t note,
                            bool tone_portamento) {
    if (cell.instrument < 1 || cell.instrument > 128 || tone_portamento) return;
    const uint8_t index = cell.instrument - 1;
    if (note == KEY_OFF_NOTE) {
        // K00 forgets the number beside it.
        if (cell.note == KEY_OFF_NOTE) channel.note.next_sample_instrument = index;
        return;
    }
    latch_instrument(channel, index);
}

// Where a note's real note (with the relative note of the sample it
// selects) lies against the tracker's range.
enum class NoteRange : uint8_t { inside, below, above };

// Takes a note inside the range as the channel's note. One outside it is
// dropped and the channel keeps its note; the instrument stays.
NoteRange take_note(const PlayerState& state, Channel& channel, uint8_t note) {
    const uint8_t kept = channel.note.index;
    channel.note.index = note - 1;
    const Instrument& chooser = instrument_at(state, channel.note.next_sample_instrument);
    const Sample& sample = channel_sample(state, channel, chooser);
    const int32_t real = note - 1 + sample.relative_note;
    if (real >= 0 && real <= HIGHEST_NOTE_INDEX) {
        channel.note.sample_instrument = channel.note.next_sample_instrument;
        return NoteRange::inside;
    }
    channel.note.index = kept;
    return real < 0 ? NoteRange::below : NoteRange::above;
}

// A note below the range still starts the sample again, at the pitch the
// channel had: on a channel that no note has tuned yet (period 0) the
// sample's first frame is held.
void restart_at_old_pitch(Channel& channel) {
    channel.flags |= UPDATE_TRIGGER;
}

// A note's finetune: the sample's, or E5y's beside the note. A tone
// portamento's note keeps the finetune the channel had.
void take_finetune(Channel& channel, const PatternCell& cell, const Sample& sample,
                   bool tone_portamento) {
    if (!tone_portamento) channel.note.finetune = sample.finetune;
    if (is_extended(cell, SUB_SET_FINETUNE)) {
        channel.note.finetune = finetune_of_parameter(cell.param & 0x0F);
    }
}

void start_or_aim_note(const PlayerState& state, Channel& channel, uint8_t note,
                       const Sample& sample, bool tone_portamento) {
    const int32_t n = note - 1 + sample.relative_note;
    const int32_t period = tracker_note_period(state, n, channel.note.finetune);
    channel.note.effective = static_cast<uint8_t>(n);
    channel.pitch.note_period = period;
    if (tone_portamento) {
        tracker_set_portamento_target(channel, period);
        return;
    }
    channel.pitch.period = period;
    channel.flags |= UPDATE_TRIGGER;
}

void column_row(PlayerState& state, Channel& channel, uint8_t volume_byte) {
    // Every byte of the set-volume commands' nibbles, 0x51..0x5F too.
    const uint8_t command = high_nibble(volume_byte);
    if (command >= high_nibble(COLUMN_SET_VOLUME_FIRST) &&
        command <= high_nibble(COLUMN_SET_VOLUME_LAST)) {
        channel.flags |= UPDATE_QUICK_RAMP;
    }
    switch (command) {
        case COLUMN_SLIDE_DOWN:
        case COLUMN_SLIDE_UP:
        case COLUMN_PANNING_LEFT:
        case COLUMN_PANNING_RIGHT:
            return;  // later ticks only
        case COLUMN_VIBRATO:
            if ((volume_byte & 0x0F) != 0) channel.waves.vibrato_depth = volume_byte & 0x0F;
            return;
        case COLUMN_TONE_PORTAMENTO:
            if ((volume_byte & 0x0F) != 0) channel.pitch.porta_speed = (volume_byte & 0x0F) * 16;
            return;
        default:
            volume_column_row(state, channel, volume_byte);
    }
}

}  // namespace

void tracker_column_tick(PlayerState& state, Channel& channel, uint8_t volume_byte) {
    switch (volume_byte >> 4) {
        case COLUMN_VIBRATO:
            tracker_vibrato_step(state, channel);
            channel.waves.held_vibrato = channel.pitch.offset;
            return;
        case COLUMN_TONE_PORTAMENTO:
            tracker_tone_portamento_step(state, channel);
            return;
        case COLUMN_PANNING_LEFT:
            // Without a parameter it sends the panning hard left.
            if ((volume_byte & 0x0F) == 0) {
                channel.panning.value = 0;
                channel.flags |= UPDATE_PANNING;
                return;
            }
            break;
        default:
            break;
    }
    volume_column_tick(state, channel, volume_byte);
}

namespace {

// The tracker keeps every volume within 0..64 and the panning within 0..255:
// a slide stops at the ends and a larger set volume is 64.
void bound_volumes(PlayerState& state, Channel& channel) {
    channel.volume.value = std::clamp(channel.volume.value, 0, MAX_VOLUME);
    channel.panning.value = std::clamp(channel.panning.value, 0, MAX_PANNING);
    state.global_volume = std::clamp(state.global_volume, 0, MAX_VOLUME);
}

// The tracker keeps the period in 16 bits: a slide down past 65535 wraps
// around to the highest pitches. (Below 0 nothing wraps: the slides up stop
// at 1, and the fine ones are left as the classic ones play them.)
void wrap_period(Channel& channel) {
    if (channel.pitch.period > static_cast<int32_t>(PERIOD_MASK)) {
        channel.pitch.period =
            static_cast<int32_t>(static_cast<uint32_t>(channel.pitch.period) & PERIOD_MASK);
    }
}

// Tremolo changes only what is heard, and what is heard changes only when
// something sets it: tick 0 of a tremolo row that goes on keeps the last
// tick's tremolo, and where tremolo rows end the volume stays where the
// tremolo left it.
void hold_tremolo(Channel& channel, const PatternCell& cell, bool plays_note) {
    const bool was_tremolo = channel.last_effect == EFFECT_TREMOLO;
    const bool is_tremolo = cell.effect == EFFECT_TREMOLO;
    if (was_tremolo && is_tremolo && !plays_note && cell.instrument == 0) return;
    if (was_tremolo && !is_tremolo) {
        channel.volume.value =
            std::clamp(channel.volume.value + channel.volume.offset, 0, MAX_VOLUME);
    }
    channel.volume.offset = 0;
}

bool is_vibrato(uint8_t effect) {
    return effect == EFFECT_VIBRATO || effect == EFFECT_VIBRATO_VOLSLIDE;
}

// Vibrato, as tremolo, changes only what is heard: tick 0 of a vibrato row
// that goes on without a note keeps the last tick's pitch. Elsewhere tick 0
// is heard at the period, moved only by the column's held vibrato.
void hold_vibrato(Channel& channel, const PatternCell& cell, bool plays_note) {
    if (is_vibrato(channel.last_effect) && is_vibrato(cell.effect) && !plays_note) return;
    channel.pitch.offset = channel.waves.held_vibrato;
}

void restart_envelopes(Channel& channel) {
    channel.envelopes.volume.tick = 0;
    channel.envelopes.volume.point = 0;
    channel.envelopes.volume.slope = 0;
    channel.envelopes.volume.done = 0;
    channel.envelopes.panning.tick = 0;
    channel.envelopes.panning.point = 0;
    channel.envelopes.panning.slope = 0;
    channel.envelopes.panning.done = 0;
}

// The column's vibrato leaves the pitch where it was until something else
// sets the pitch: a note, or an effect that slides or modulates it.
void release_held_vibrato(Channel& channel, const PatternCell& cell, bool plays_note) {
    const bool sets_pitch = plays_note || (cell.volume >> 4) == COLUMN_TONE_PORTAMENTO ||
                            (cell.effect == 0 && cell.param != 0) ||
                            (cell.effect >= 1 && cell.effect <= EFFECT_VIBRATO_VOLSLIDE) ||
                            is_extended(cell, SUB_FINE_PORTAMENTO_UP) ||
                            is_extended(cell, SUB_FINE_PORTAMENTO_DOWN) ||
                            cell.effect == EFFECT_EXTRA_FINE_PORTAMENTO;
    if (sets_pitch) channel.waves.held_vibrato = 0;
}

// A key-off beside an instrument number: the sample's volume and panning,
// and the auto-vibrato and tremor start again; the envelopes and the
// fade-out go on as the key-off left them.
void recall_sample_settings(Channel& channel, const Sample& sample) {
    channel.volume.value = sample.volume;
    channel.panning.value = sample.panning;
    channel.envelopes.autovib_sweep = 0;
    channel.envelopes.autovib_pos = 0;
    channel.waves.tremor_count = 0;
    channel.flags |= UPDATE_VOLUME | UPDATE_PANNING;
}

// A key-off on a note delay's tick restarts the envelopes and releases
// nothing; without a volume envelope it silences the note without a fade.
void delayed_key_off(Channel& channel, const Instrument& instrument) {
    if (!(instrument.volume_type & ENVELOPE_ON)) {
        channel.volume.value = 0;
        channel.flags |= UPDATE_QUICK_RAMP;
        return;
    }
    restart_envelopes(channel);
}

// The note a cell plays: K00 is a key-off in place of the cell's note, and
// a delayed cell without a note plays the channel's last note again.
uint8_t cell_note(const Channel& channel, const PatternCell& cell, bool delayed) {
    if (cell.effect == EFFECT_KEY_OFF && cell.param == 0) return KEY_OFF_NOTE;
    if (delayed && cell.note == 0) return static_cast<uint8_t>(channel.note.index + 1);
    return cell.note;
}

}  // namespace

void tracker_read_note(const PlayerState& state, Channel& channel, const PatternCell& cell,
                       CellReading& reading) {
    const uint8_t note = cell_note(channel, cell, reading.delayed);
    reading.note = note;
    // On a note delay's tick the column's tone portamento is not read: the
    // note starts, and the portamento of the other ticks keeps its old
    // speed and target.
    reading.tone_portamento = !reading.delayed && has_tone_portamento(cell);
    reading.key_off = note == KEY_OFF_NOTE;
    // Beside the column's tone portamento a 3xx keeps the column's speed
    // (both slide on the later ticks, so the column's speed counts twice).
    if (cell.effect == EFFECT_TONE_PORTAMENTO && (cell.volume >> 4) == COLUMN_TONE_PORTAMENTO) {
        reading.effect_param = 0;
    }
    // Beside a tone portamento or a key-off the instrument number recalls
    // the playing sample's settings but does not change the instrument.
    take_instrument_number(channel, cell, note, reading.tone_portamento);
    const NoteRange range = is_note(note) && !reading.tone_portamento
                                ? take_note(state, channel, note)
                                : NoteRange::inside;
    reading.plays_note = is_note(note) && range == NoteRange::inside;
    reading.below_range = range == NoteRange::below;
}

void tracker_carry_over(Channel& channel, const PatternCell& cell, const CellReading& reading) {
    hold_tremolo(channel, cell, reading.plays_note);
    release_held_vibrato(channel, cell, reading.plays_note);
    hold_vibrato(channel, cell, reading.plays_note);
}

void tracker_start_note(const PlayerState& state, Channel& channel, const PatternCell& cell,
                        const CellReading& reading, const Sample& sample) {
    if (reading.plays_note) {
        take_finetune(channel, cell, sample, reading.tone_portamento);
        start_or_aim_note(state, channel, reading.note, sample, reading.tone_portamento);
    }
    if (reading.below_range) restart_at_old_pitch(channel);
    // A delayed note restarts the envelopes, with or without an instrument.
    if (reading.delayed && reading.plays_note) restart_envelopes(channel);
}

void tracker_take_instrument(Channel& channel, const PatternCell& cell, const CellReading& reading,
                             const Instrument& instrument, const Sample& sample) {
    const bool tremor_muted_before = (channel.waves.tremor_count & TREMOR_MUTED) != 0;
    if (reading.key_off) {
        if (reading.delayed) {
            delayed_key_off(channel, instrument);
        } else {
            tracker_key_off(channel, instrument);
        }
    }
    if (cell.instrument == 0) return;
    if (reading.key_off) {
        recall_sample_settings(channel, sample);
    } else {
        instrument_reset(channel, recalled_sample(channel, sample));
        channel.waves.tremor_count = 0;
        // An instrument number starts Rxy's count afresh, unless beside a
        // key-off; a note alone does not.
        channel.memory.retrig_count = 0;
    }
    // The sample's volume is set, not slid to, and so is the end of a
    // tremor's mute that the instrument number brings; its panning alone is
    // moved across the tick, as every panning is.
    const bool tremor_unmuted = tremor_muted_before && !(channel.waves.tremor_count & TREMOR_MUTED);
    if (channel.volume.value != reading.volume_before || tremor_unmuted) {
        channel.flags |= UPDATE_QUICK_RAMP;
    }
}

void tracker_column_row(PlayerState& state, Channel& channel, const PatternCell& cell,
                        const CellReading& reading) {
    // A delayed cell ignores the column's tone portamento, a delayed key-off
    // its set panning.
    const uint8_t column = cell.volume >> 4;
    const bool ignored = reading.delayed && (column == COLUMN_TONE_PORTAMENTO ||
                                             (reading.key_off && column == COLUMN_SET_PANNING));
    if (!ignored) column_row(state, channel, cell.volume);
}

void tracker_finish_step(PlayerState& state, Channel& channel, const PatternCell& cell,
                         int32_t volume_before) {
    bound_volumes(state, channel);
    wrap_period(channel);
    // On its later ticks a tremor sets the mute itself.
    if (state.tick == 0 || cell.effect != EFFECT_TREMOR) hold_tremor_mute(channel, volume_before);
}

}  // namespace tolka
