// The numbers of the volume column, for every rule set that reads it: a
// byte from COLUMN_SET_VOLUME_FIRST to COLUMN_SET_VOLUME_LAST sets the
// volume (0..64); otherwise its high nibble is a command and its low nibble
// the command's parameter.
#pragma once

#include <cstdint>

namespace tolka {

constexpr uint8_t COLUMN_SET_VOLUME_FIRST = 0x10;
constexpr uint8_t COLUMN_SET_VOLUME_LAST = 0x50;
// A set panning's parameter steps.
constexpr uint8_t COLUMN_PANNING_STEP = 16;

enum ColumnCommand : uint8_t {
    COLUMN_SLIDE_DOWN = 0x6,
    COLUMN_SLIDE_UP = 0x7,
    COLUMN_FINE_SLIDE_DOWN = 0x8,
    COLUMN_FINE_SLIDE_UP = 0x9,
    COLUMN_VIBRATO_SPEED = 0xA,
    COLUMN_VIBRATO = 0xB,
    COLUMN_SET_PANNING = 0xC,
    COLUMN_PANNING_LEFT = 0xD,
    COLUMN_PANNING_RIGHT = 0xE,
    COLUMN_TONE_PORTAMENTO = 0xF,
};

}  // namespace tolka
