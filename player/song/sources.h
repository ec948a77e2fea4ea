// Song sources: memory, resource and file (through the 8 KiB read cache),
// with one shared seek.
#pragma once

#include <cstdint>

#include "player/song/player_state.h"

namespace tolka {

struct SourceTriple {
    SourceOpenFn open;
    SourceReadFn read;
    SourceCloseFn close;
};

// In storage order: resource, memory, file.
extern const SourceTriple source_table[3];

// Picks the triple from the start flags (bit 0 memory, else bit 1 file,
// else resource) and sets source_pos, source_size and source_base.
void select_source(PlayerState& state, const void* source, uintptr_t size_or_module,
                   uint32_t flags);
void source_seek(PlayerState& state, int32_t offset, bool relative);

}  // namespace tolka
