#include "platform/memory_pool.h"

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace tolka {

namespace {

// One unit of storage: aligned for any record and made only of bytes, so
// that value-initialisation zeroes all of it (padding included).
struct alignas(std::max_align_t) Unit {
    std::byte bytes[alignof(std::max_align_t)];
};

}  // namespace

struct MemoryPool {
    std::vector<std::unique_ptr<Unit[]>> blocks;
};

MemoryPool* memory_pool_create() {
    // Owned by the caller until memory_pool_destroy.
    return std::unique_ptr<MemoryPool>(new (std::nothrow) MemoryPool()).release();
}

void* memory_pool_allocate(MemoryPool* pool, uint64_t size) {
    if (pool == nullptr) return nullptr;
    const uint64_t units = (size + sizeof(Unit) - 1) / sizeof(Unit);
    if (units > SIZE_MAX / sizeof(Unit)) return nullptr;
    std::unique_ptr<Unit[]> block(new (std::nothrow) Unit[units == 0 ? 1 : units]());
    if (!block) return nullptr;
    void* memory = block.get();
    pool->blocks.push_back(std::move(block));
    return memory;
}

void memory_pool_destroy(MemoryPool* pool) {
    std::unique_ptr<MemoryPool> owned(pool);
}

}  // namespace tolka
