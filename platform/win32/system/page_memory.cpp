// Committed pages from the system, which arrive zero-filled. Huge pages
// need a privilege that programs don't hold, so these are ordinary pages.
#include "platform/page_memory.h"

#include <windows.h>

namespace tolka {

PageBlock page_memory_allocate(size_t bytes) {
    if (bytes == 0) return {};
    void* base = VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    return base == nullptr ? PageBlock{} : PageBlock{base, bytes};
}

void page_memory_free(const PageBlock& block) {
    if (block.base != nullptr) VirtualFree(block.base, 0, MEM_RELEASE);
}

void page_memory_map_in(void*, size_t) {}

}  // namespace tolka
