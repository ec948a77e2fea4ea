// The Amiga periods of MOD notes: the note numbers the song model holds
// (1..96, C-4 = 49 as in XM) and the periods they play at per finetune.
#pragma once

#include <cstdint>

namespace tolka {

// The classic range: C-1..B-3 of the MOD's own octave names, periods 856
// down to 113 at finetune 0. Five octaves are kept (C-0 1712..B-4 57) for
// the multichannel songs that use them.
constexpr uint8_t MOD_FIRST_NOTE = 25;  // C-0 (period 1712)
constexpr int MOD_NOTE_COUNT = 60;
constexpr uint8_t MOD_CLASSIC_FIRST_NOTE = 37;  // C-1 (period 856)
constexpr uint8_t MOD_CLASSIC_LAST_NOTE = 72;   // B-3 (period 113)

// The note number of the finetune-0 period nearest to `period`; 0 for
// period 0 (no note).
uint8_t mod_period_note(uint32_t period);
// The period of a note at a finetune of -8..7 (eighths of a semitone).
int32_t mod_note_period(uint8_t note, int32_t finetune);

}  // namespace tolka
