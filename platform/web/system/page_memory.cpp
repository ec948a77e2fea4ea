// The browser build: the big pixel buffers come from the heap, which the
// WebAssembly memory hands out zero-filled and already mapped.
#include "platform/page_memory.h"

#include <cstdint>
#include <cstdlib>

namespace tolka {

PageBlock page_memory_allocate(size_t bytes) {
    if (bytes == 0 || bytes > SIZE_MAX / 2) return {};
    void* base = std::calloc(bytes, 1);
    return base == nullptr ? PageBlock{} : PageBlock{base, bytes};
}

void page_memory_free(const PageBlock& block) {
    std::free(block.base);
}

void page_memory_map_in(void*, size_t) {}

}  // namespace tolka
