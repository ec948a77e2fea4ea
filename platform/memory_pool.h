// One memory pool per song: zero-filled blocks, freed only all at once by
// destroying the pool. On Windows it is a private heap.
#pragma once

#include <cstdint>

namespace tolka {

struct MemoryPool;  // defined by the operating-system part

// Null when the pool can't be made.
MemoryPool* memory_pool_create();
// size zero-filled bytes aligned for any record of the player, or null when
// the memory can't be had (or pool is null).
void* memory_pool_allocate(MemoryPool* pool, uint64_t size);
// Frees every block of the pool and the pool itself; harmless for null.
void memory_pool_destroy(MemoryPool* pool);

}  // namespace tolka
