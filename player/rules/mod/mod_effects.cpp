// The effect handlers in which MOD differs from the XM tracker: slides
// without memory that stop at the Amiga's period limits, volume slides
// without memory, the speed/tempo rule with F00 ignored, and panning only
// in songs of more than four channels.
#include <algorithm>
#include <cstdint>

#include "player/rules/mod/mod_rules.h"
#include "player/rules/tracker/tracker.h"
#include "player/sequencing/sequencer.h"
#include "player/song/tempo.h"

namespace tolka {

namespace {

// Periods are kept at four times the Amiga's (the XM tracker's scale); the
// Amiga tracker's slides stop at B-3 (113) and C-1 (856).
constexpr int32_t HIGHEST_PITCH_PERIOD = 4 * 113;
constexpr int32_t LOWEST_PITCH_PERIOD = 4 * 856;
constexpr uint8_t LAST_SPEED_PARAM = 0x1F;
constexpr uint32_t AMIGA_CHANNELS = 4;
constexpr int32_t PANNING_STEP = 17;  // E8x: x * 17 spans 0..255

void slide_within_limits(Channel& channel, int64_t change) {
    const int64_t slid = int64_t{channel.pitch.period} + change;
    channel.pitch.period =
        static_cast<int32_t>(std::clamp<int64_t>(slid, HIGHEST_PITCH_PERIOD, LOWEST_PITCH_PERIOD));
    channel.flags |= UPDATE_PITCH;
}

// 1xx, 2xx, E1x, E2x: the parameter as given, 0 included.
void mod_row_portamento_up(PlayerState&, Channel& channel, const RowEffectArgs& args) {
    channel.memory.porta = args.param;
}

void mod_row_portamento_down(PlayerState&, Channel& channel, const RowEffectArgs& args) {
    channel.memory.porta_down = args.param;
}

void mod_tick_portamento_up(PlayerState&, Channel& channel, const TickEffectArgs&) {
    slide_within_limits(channel, -4 * int64_t{channel.memory.porta});
}

void mod_tick_portamento_down(PlayerState&, Channel& channel, const TickEffectArgs&) {
    slide_within_limits(channel, 4 * int64_t{channel.memory.porta_down});
}

void mod_row_fine_portamento_up(PlayerState&, Channel& channel, const RowEffectArgs& args) {
    slide_within_limits(channel, -4 * int64_t{args.y});
}

void mod_row_fine_portamento_down(PlayerState&, Channel& channel, const RowEffectArgs& args) {
    slide_within_limits(channel, 4 * int64_t{args.y});
}

// Axy, 5xy, 6xy: the volume slide of the cell, 0 included.
void mod_row_volume_slide(PlayerState&, Channel& channel, const RowEffectArgs& args) {
    channel.memory.volume_slide = args.param;
}

void mod_row_tone_portamento_volume_slide(PlayerState& state, Channel& channel,
                                          const RowEffectArgs& args) {
    channel.memory.volume_slide = args.param;
    tracker_row_tone_portamento_volume_slide(state, channel, args);
}

void mod_row_vibrato_volume_slide(PlayerState& state, Channel& channel, const RowEffectArgs& args) {
    channel.memory.volume_slide = args.param;
    tracker_row_vibrato_volume_slide(state, channel, args);
}

// EAx, EBx: the cell's step, 0 included.
void mod_row_fine_volume_slide_up(PlayerState& state, Channel& channel, const RowEffectArgs& args) {
    channel.memory.fine_volume_slide_up = args.y;
    tracker_row_fine_volume_slide_up(state, channel, args);
}

void mod_row_fine_volume_slide_down(PlayerState& state, Channel& channel,
                                    const RowEffectArgs& args) {
    channel.memory.fine_volume_slide_down = args.y;
    tracker_row_fine_volume_slide_down(state, channel, args);
}

// Fxx: 01..1F the speed, 20..FF the tempo; F00 is left alone.
void mod_row_set_speed(PlayerState& state, Channel&, const RowEffectArgs& args) {
    if (args.param == 0) return;
    if (args.param <= LAST_SPEED_PARAM) {
        state.speed = args.param;
    } else {
        set_tempo(state, args.param);
    }
}

// 8xx and E8x: the 4-channel Amiga tracker had no panning commands; the
// multichannel trackers pan with them.
void set_multichannel_panning(PlayerState& state, Channel& channel, int32_t panning) {
    if (state.song.channel_count <= AMIGA_CHANNELS) return;
    channel.panning.value = separated_panning(state, panning);
    channel.flags |= UPDATE_PANNING;
}

void mod_row_set_panning(PlayerState& state, Channel& channel, const RowEffectArgs& args) {
    set_multichannel_panning(state, channel, args.param);
}

void mod_row_set_panning_coarse(PlayerState& state, Channel& channel, const RowEffectArgs& args) {
    set_multichannel_panning(state, channel, PANNING_STEP * args.y);
}

}  // namespace

// Made from the shared tables with the tracker's rows, then MOD's: never
// from the tracker's tables, which start-up may not have made yet.
const RowEffectTable mod_row_effect_table =
    with_rows(with_rows(row_effect_table, ROW_EFFECT_FIRST, tracker_row_rows), ROW_EFFECT_FIRST,
              {
                  {0x01, mod_row_portamento_up},                 // no memory
                  {0x02, mod_row_portamento_down},               // no memory
                  {0x05, mod_row_tone_portamento_volume_slide},  // the slide has no memory
                  {0x06, mod_row_vibrato_volume_slide},          // the slide has no memory
                  {0x08, mod_row_set_panning},                   // multichannel songs only
                  {0x0A, mod_row_volume_slide},                  // no memory
                  {0x0F, mod_row_set_speed},                     // F00 ignored
              });

const TickEffectTable mod_tick_effect_table =
    with_rows(with_rows(tick_effect_table, 0, tracker_tick_rows), 0,
              {
                  {0x01, mod_tick_portamento_up},    // stops at period 113
                  {0x02, mod_tick_portamento_down},  // stops at period 856
              });

const ExtendedEffectTable mod_extended_effect_table =
    with_rows(with_rows(extended_effect_table, 1, tracker_extended_rows), 1,
              {
                  {0x1, mod_row_fine_portamento_up},      // no memory, period limits
                  {0x2, mod_row_fine_portamento_down},    // no memory, period limits
                  {0x8, mod_row_set_panning_coarse},      // multichannel songs only
                  {0xA, mod_row_fine_volume_slide_up},    // no memory
                  {0xB, mod_row_fine_volume_slide_down},  // no memory
              });

}  // namespace tolka
