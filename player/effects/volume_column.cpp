// The volume-column commands, on tick 0 and on the later ticks of a row.
#include "player/effects/volume_column.h"

#include <cstdint>

#include "player/effects/effect_handlers.h"

namespace tolka {

namespace {

constexpr uint8_t PORTA_SPEED_STEP = 16;

// None of the column's slides bounds volume or panning.
void slide_volume(Channel& channel, int64_t change) {
    channel.volume.value = add_unbounded(channel.volume.value, change);
}

void slide_panning(Channel& channel, int64_t change) {
    channel.panning.value = add_unbounded(channel.panning.value, change);
    channel.flags |= UPDATE_PANNING;
}

}  // namespace

void volume_column_row(PlayerState&, Channel& channel, uint8_t volume_byte) {
    if (volume_byte >= COLUMN_SET_VOLUME_FIRST && volume_byte <= COLUMN_SET_VOLUME_LAST) {
        channel.volume.value = volume_byte - COLUMN_SET_VOLUME_FIRST;
        return;
    }
    const uint8_t y = low_nibble(volume_byte);
    switch (high_nibble(volume_byte)) {
        case COLUMN_SLIDE_DOWN:
        case COLUMN_FINE_SLIDE_DOWN:
            slide_volume(channel, -int64_t{y});
            break;
        case COLUMN_SLIDE_UP:
        case COLUMN_FINE_SLIDE_UP:
            slide_volume(channel, y);
            break;
        case COLUMN_VIBRATO_SPEED:
            channel.waves.vibrato_speed = y;
            break;
        case COLUMN_VIBRATO:
            channel.waves.vibrato_depth = static_cast<int8_t>(y);
            break;
        case COLUMN_SET_PANNING:
            channel.panning.value = COLUMN_PANNING_STEP * y;
            channel.flags |= UPDATE_PANNING;
            break;
        case COLUMN_PANNING_LEFT:
            slide_panning(channel, -int64_t{y});
            break;
        case COLUMN_PANNING_RIGHT:
            slide_panning(channel, y);
            break;
        case COLUMN_TONE_PORTAMENTO:
            if (y != 0) channel.pitch.porta_speed = static_cast<uint8_t>(PORTA_SPEED_STEP * y);
            channel.flags &= static_cast<uint8_t>(~UPDATE_TRIGGER);
            channel.pitch.porta_target = channel.pitch.note_period;
            break;
        default:
            break;
    }
}

void volume_column_tick(PlayerState&, Channel& channel, uint8_t volume_byte) {
    const uint8_t y = low_nibble(volume_byte);
    switch (high_nibble(volume_byte)) {
        case COLUMN_SLIDE_DOWN:
            slide_volume(channel, -int64_t{y});
            channel.flags |= UPDATE_VOLUME;
            break;
        case COLUMN_SLIDE_UP:
            slide_volume(channel, y);
            channel.flags |= UPDATE_VOLUME;
            break;
        case COLUMN_VIBRATO:
            channel.waves.vibrato_depth = static_cast<int8_t>(y);
            vibrato_step(channel);
            break;
        case COLUMN_PANNING_LEFT:
            slide_panning(channel, -int64_t{y});
            break;
        case COLUMN_PANNING_RIGHT:
            slide_panning(channel, y);
            break;
        case COLUMN_TONE_PORTAMENTO:
            tone_portamento_step(channel);
            break;
        default:
            break;
    }
}

}  // namespace tolka
