#include "player/song/arena.h"

namespace tolka {

void* SongArena::allocate(uint64_t size) {
    if (size > SONG_ARENA_CEILING || in_use_ + size > SONG_ARENA_CEILING) return nullptr;
    void* memory = memory_pool_allocate(pool_, size);
    if (memory != nullptr) in_use_ += size;
    return memory;
}

}  // namespace tolka
