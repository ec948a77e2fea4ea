// The per-song arena: zero-filled blocks that are freed only all at once,
// with a fixed ceiling so that a file declaring huge samples fails to load
// instead of exhausting the machine.
#pragma once

#include <cstdint>

#include "platform/memory_pool.h"

namespace tolka {

constexpr uint64_t SONG_ARENA_CEILING = 256ull * 1024 * 1024;

class SongArena {
  public:
    SongArena() : pool_(memory_pool_create()) {}
    ~SongArena() { memory_pool_destroy(pool_); }
    SongArena(const SongArena&) = delete;
    SongArena& operator=(const SongArena&) = delete;

    // size bytes of zero-filled memory aligned for any record, or null when
    // the block would take the arena past its ceiling or the memory can't be
    // had.
    void* allocate(uint64_t size);
    uint64_t bytes_in_use() const { return in_use_; }

  private:
    MemoryPool* pool_;  // the song's private pool (a private heap on Windows)
    uint64_t in_use_ = 0;
};

}  // namespace tolka
