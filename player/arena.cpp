#include "player/arena.h"

namespace tolka {

void* SongArena::allocate(uint64_t size) {
    if (size > SONG_ARENA_CEILING || in_use_ + size > SONG_ARENA_CEILING) return nullptr;
    const uint64_t units = (size + sizeof(Unit) - 1) / sizeof(Unit);
    auto block = std::make_unique<Unit[]>(units == 0 ? 1 : units);
    void* memory = block.get();
    blocks_.push_back(std::move(block));
    in_use_ += size;
    return memory;
}

}  // namespace tolka
