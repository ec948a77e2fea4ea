// Multi retrig (Rxy) in the tracker profile: each channel counts the ticks
// since its last retrigger, and the volume column beside R takes part.
#include <cstdint>

#include "player/effects/volume_column.h"
#include "player/rules/tracker/tracker.h"

namespace tolka {

namespace {

// One tick of R: when the count reaches the interval the note starts again
// with its volume changed by x, or set by the column's volume or panning.
void multi_retrig_step(Channel& channel, uint8_t volume_byte) {
    channel.memory.retrig_count = static_cast<uint8_t>(channel.memory.retrig_count + 1);
    if (channel.memory.retrig_count < channel.memory.retrig_interval) return;
    channel.memory.retrig_count = 0;
    const uint8_t op = channel.memory.retrig_volume_op;
    if (op >= 1 && op <= RETRIG_OP_COUNT) {
        channel.volume.value = retrig_volume_table[op - 1](channel.volume.value);
    }
    if (volume_byte >= COLUMN_SET_VOLUME_FIRST && volume_byte <= COLUMN_SET_VOLUME_LAST) {
        channel.volume.value = volume_byte - COLUMN_SET_VOLUME_FIRST;
    } else if (high_nibble(volume_byte) == COLUMN_SET_PANNING) {
        channel.panning.value = low_nibble(volume_byte) * COLUMN_PANNING_STEP;
        channel.flags |= UPDATE_PANNING;
    }
    channel.flags |= UPDATE_TRIGGER | UPDATE_VOLUME;
}

}  // namespace

void tracker_row_multi_retrig(PlayerState&, Channel& channel, const RowEffectArgs& args) {
    // x and y are remembered apart.
    if (args.x != 0) channel.memory.retrig_volume_op = args.x;
    if (args.y != 0) channel.memory.retrig_interval = args.y;
    // Tick 0 counts unless the volume column sets a volume above 0.
    const uint8_t column = args.row.volume_byte;
    if (column <= COLUMN_SET_VOLUME_FIRST || column > COLUMN_SET_VOLUME_LAST) {
        multi_retrig_step(channel, column);
    }
}

void tracker_tick_multi_retrig(PlayerState&, Channel& channel, const TickEffectArgs& args) {
    multi_retrig_step(channel, args.cell.volume);
}

}  // namespace tolka
