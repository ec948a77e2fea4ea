// RuleSet: the operations in which the rule sets (the playback profiles)
// differ, as one record of function pointers and values. A song start
// chooses one (rules/rule_sets.h) and every stage calls through it, so the
// choice is made once per song and a new rule set is a new record beside
// the others.
#pragma once

#include <cstdint>

#include "player/song/records.h"
#include "player/song/song.h"

namespace tolka {

struct PlayerState;
struct EffectTables;    // effects/effects.h
struct TickEffectArgs;  // effects/effects.h

// What the channel step (sequencing/channel_step.cpp) knows of the cell it
// reads: the rule set's read_note fills it, its later hooks read it.
struct CellReading {
    uint8_t note;           // the note as read (the tracker's K00 reads as a key-off)
    bool delayed;           // read on a note delay's tick rather than on tick 0
    bool tone_portamento;   // the note aims a tone portamento instead of starting
    bool plays_note;        // a note that starts or is aimed at
    bool below_range;       // tracker: a note below the range, which restarts the sample
    bool key_off;           // the cell releases the key
    uint8_t effect_param;   // the parameter that the cell's effect sees
    int32_t volume_before;  // the channel's volume before the cell was read
};

struct RuleSet {
    // --- The loader's quirks ---
    // A pattern header is read as long as its length field says (shorter or
    // longer than 9 bytes) instead of as 9 bytes.
    bool pattern_header_sized_by_field;

    // --- The row step (sequencing/row_processing.cpp) ---
    // What a row that the pattern does not have plays as, before the row runs.
    void (*bound_row)(PlayerState&, const Pattern&);
    // The effect tables that the channel step dispatches through.
    const EffectTables* effects;

    // --- The channel step (sequencing/channel_step.cpp) ---
    // It reads a cell in this order, calling the hooks below: read_note, the
    // carry_over from the row before, start_note, take_instrument, the
    // column, the envelopes and fade-out, the effect, finish_step and the
    // voice update. A later tick runs key_off_tick, the envelopes and
    // fade-out, the column, the effect and finish_step.
    //
    // A note delay (EDx) holds the whole cell back to its tick, where it is
    // read as if the row began there; without, the cell is read on tick 0
    // and EDx is one of the effects of the tables.
    bool delay_holds_cell;
    // Reads the cell's note and instrument number: latches what the channel
    // takes of them (latch_instrument, Channel::Note::index) and fills
    // `reading`.
    void (*read_note)(const PlayerState&, Channel&, const PatternCell&, CellReading& reading);
    // What the effect of the row before leaves in the heard volume and pitch
    // before this cell's note: it sets Channel::Volume::offset and
    // Channel::Pitch::offset for tick 0.
    void (*carry_over)(Channel&, const PatternCell&, const CellReading&);
    // How a note starts: its period, or the tone portamento's target, and
    // the trigger. Called for every cell; it checks the reading.
    void (*start_note)(const PlayerState&, Channel&, const PatternCell&, const CellReading&,
                       const Sample&);
    // The cell's instrument number and its key-off, in the rule set's order.
    void (*take_instrument)(Channel&, const PatternCell&, const CellReading&, const Instrument&,
                            const Sample&);
    // The volume column on the cell's tick and on the later ticks.
    void (*column_row)(PlayerState&, Channel&, const PatternCell&, const CellReading&);
    void (*column_tick)(PlayerState&, Channel&, uint8_t volume_byte);
    // One tick of the instrument's envelopes and the update it asks for;
    // the fade-out follows it in the channel step.
    void (*step_envelopes)(Channel&, const Instrument&);
    // K's key-off on its tick, before that tick's envelope step; null: K is
    // one of the tick effects.
    void (*key_off_tick)(PlayerState&, Channel&, const TickEffectArgs&);
    // After the effect on every tick: the bounds the rule set keeps
    // (`volume_before` is the volume at the step's start); may be null.
    void (*finish_step)(PlayerState&, Channel&, const PatternCell&, int32_t volume_before);

    // --- The voice update (modulation/update_voice.cpp) ---
    // The voice's target gains from its volume and panning.
    void (*pan_law)(Voice&);
    // The frequency in Hz heard for a period and period offset.
    uint32_t (*period_frequency)(const PlayerState&, int32_t period, int32_t period_offset);

    // --- The volume ramp (mixing/volume_ramp.h) ---
    // Starts moving the voice's current gains to its targets; runs once per
    // change of targets, never per frame.
    void (*start_ramp)(const PlayerState&, Voice&);
};

}  // namespace tolka
