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
struct EffectTables;  // effects/effects.h

struct RuleSet {
    // --- The loader's quirks ---
    // A pattern header is read as long as its length field says (shorter or
    // longer than 9 bytes) instead of as 9 bytes.
    bool pattern_header_sized_by_field;

    // --- The row step (sequencing/row_processing.cpp) ---
    // What a row that the pattern does not have plays as, before the row runs.
    void (*bound_row)(PlayerState&, const Pattern&);
    // Tick 0 of a row for one channel, and a later tick of it.
    void (*channel_row)(PlayerState&, Channel&, const PatternCell&, bool& jump_in_row);
    void (*channel_tick)(PlayerState&, Channel&, const PatternCell&);
    // The effect tables that the channel steps dispatch through.
    const EffectTables* effects;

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
