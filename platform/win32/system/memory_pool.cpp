// The song's pool as a private heap: zero-filled allocations that skip the
// heap's own lock (only the loading thread allocates), all freed at once by
// destroying the heap.
#include "platform/memory_pool.h"

#include <windows.h>

#include <cstdint>

namespace tolka {

MemoryPool* memory_pool_create() {
    return reinterpret_cast<MemoryPool*>(HeapCreate(0, 0, 0));
}

void* memory_pool_allocate(MemoryPool* pool, uint64_t size) {
    if (pool == nullptr || size > SIZE_MAX) return nullptr;
    return HeapAlloc(reinterpret_cast<HANDLE>(pool), HEAP_ZERO_MEMORY | HEAP_NO_SERIALIZE,
                     static_cast<SIZE_T>(size));
}

void memory_pool_destroy(MemoryPool* pool) {
    if (pool != nullptr) HeapDestroy(reinterpret_cast<HANDLE>(pool));
}

}  // namespace tolka
