// The volume-column commands, on tick 0 and on the later ticks of a row.
#include <cstdint>

#include "player/effects/effect_handlers.h"

namespace tolka {

namespace {

constexpr uint8_t SET_VOLUME_FIRST = 0x10;
constexpr uint8_t SET_VOLUME_LAST = 0x50;
constexpr uint8_t PANNING_STEP = 16;
constexpr uint8_t PORTA_SPEED_STEP = 16;

enum VolumeCommand : uint8_t {
    SLIDE_DOWN = 0x6,
    SLIDE_UP = 0x7,
    FINE_SLIDE_DOWN = 0x8,
    FINE_SLIDE_UP = 0x9,
    VIBRATO_SPEED = 0xA,
    VIBRATO = 0xB,
    SET_PANNING = 0xC,
    PANNING_LEFT = 0xD,
    PANNING_RIGHT = 0xE,
    TONE_PORTAMENTO = 0xF,
};

// None of the column's slides bounds volume or panning.
void slide_volume(Channel& channel, int64_t change) {
    channel.volume = add_unbounded(channel.volume, change);
}

void slide_panning(Channel& channel, int64_t change) {
    channel.panning = add_unbounded(channel.panning, change);
    channel.flags |= UPDATE_PANNING;
}

}  // namespace

void volume_column_row(PlayerState&, Channel& channel, uint8_t volume_byte) {
    if (volume_byte >= SET_VOLUME_FIRST && volume_byte <= SET_VOLUME_LAST) {
        channel.volume = volume_byte - SET_VOLUME_FIRST;
        return;
    }
    const uint8_t y = low_nibble(volume_byte);
    switch (high_nibble(volume_byte)) {
        case SLIDE_DOWN:
        case FINE_SLIDE_DOWN:
            slide_volume(channel, -int64_t{y});
            break;
        case SLIDE_UP:
        case FINE_SLIDE_UP:
            slide_volume(channel, y);
            break;
        case VIBRATO_SPEED:
            channel.vibrato_speed = y;
            break;
        case VIBRATO:
            channel.vibrato_depth = static_cast<int8_t>(y);
            break;
        case SET_PANNING:
            channel.panning = PANNING_STEP * y;
            channel.flags |= UPDATE_PANNING;
            break;
        case PANNING_LEFT:
            slide_panning(channel, -int64_t{y});
            break;
        case PANNING_RIGHT:
            slide_panning(channel, y);
            break;
        case TONE_PORTAMENTO:
            if (y != 0) channel.porta_speed = static_cast<uint8_t>(PORTA_SPEED_STEP * y);
            channel.flags &= static_cast<uint8_t>(~UPDATE_TRIGGER);
            channel.porta_target = channel.last_note_period;
            break;
        default:
            break;
    }
}

void volume_column_tick(PlayerState&, Channel& channel, uint8_t volume_byte) {
    const uint8_t y = low_nibble(volume_byte);
    switch (high_nibble(volume_byte)) {
        case SLIDE_DOWN:
            slide_volume(channel, -int64_t{y});
            channel.flags |= UPDATE_VOLUME;
            break;
        case SLIDE_UP:
            slide_volume(channel, y);
            channel.flags |= UPDATE_VOLUME;
            break;
        case VIBRATO:
            channel.vibrato_depth = static_cast<int8_t>(y);
            vibrato_step(channel);
            break;
        case PANNING_LEFT:
            slide_panning(channel, -int64_t{y});
            break;
        case PANNING_RIGHT:
            slide_panning(channel, y);
            break;
        case TONE_PORTAMENTO:
            tone_portamento_step(channel);
            break;
        default:
            break;
    }
}

}  // namespace tolka
