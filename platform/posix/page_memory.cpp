#include "platform/page_memory.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

#include "platform/posix/page_mapping.h"

namespace tolka {

namespace {

// The address sanitizer checks heap blocks to the byte; pages from the
// system it doesn't check at all, so its builds keep the heap.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool CHECKED_HEAP = true;
#elif defined(__has_feature)
constexpr bool CHECKED_HEAP = __has_feature(address_sanitizer);
#else
constexpr bool CHECKED_HEAP = false;
#endif

constexpr size_t HUGE_PAGE = size_t{2} << 20;
constexpr size_t SMALL_PAGE = 4096;
// A block's last, partial huge page is taken whole where the block fills at
// least 7/8 of it (the framebuffer, 1.9 MB, fills 91 %): then at most 1/7
// more memory than the block is held, for one fault instead of 448.
constexpr size_t FILLED_HUGE_PAGE = HUGE_PAGE / 8 * 7;

size_t round_up(size_t bytes, size_t unit) {
    return (bytes + unit - 1) / unit * unit;
}

void* map_zero_pages(size_t bytes) {
    void* base = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return base == MAP_FAILED ? nullptr : base;
}

// A block that starts on a huge-page boundary: one huge page more is mapped
// and the unaligned ends are given back.
uint8_t* map_aligned_pages(size_t size) {
    auto* mapped = static_cast<uint8_t*>(map_zero_pages(size + HUGE_PAGE));
    if (mapped == nullptr) return nullptr;
    const auto address = reinterpret_cast<uintptr_t>(mapped);
    const size_t head = round_up(address, HUGE_PAGE) - address;
    if (head != 0) munmap(mapped, head);
    munmap(mapped + head + size, HUGE_PAGE - head);  // head < HUGE_PAGE: never empty
    return mapped + head;
}

}  // namespace

PageBlock map_page_block(size_t bytes) {
    if (bytes == 0 || bytes > SIZE_MAX / 2) return {};
    size_t size = round_up(bytes, SMALL_PAGE);
    if (size % HUGE_PAGE >= FILLED_HUGE_PAGE) size = round_up(size, HUGE_PAGE);
    const size_t huge = size / HUGE_PAGE * HUGE_PAGE;
    // A huge page only where the block fills it: one for a smaller block
    // would hold up to 2 MiB for it.
    if (huge == 0) {
        void* base = map_zero_pages(size);
        return base == nullptr ? PageBlock{} : PageBlock{base, size};
    }
    uint8_t* base = map_aligned_pages(size);
    if (base == nullptr) return {};
    // Only advice: where huge pages are off, the block is small pages.
    madvise(base, huge, MADV_HUGEPAGE);
    return PageBlock{base, size};
}

void unmap_page_block(const PageBlock& block) {
    if (block.base != nullptr) munmap(block.base, block.bytes);
}

PageBlock page_memory_allocate(size_t bytes) {
    if constexpr (CHECKED_HEAP) {
        if (bytes == 0 || bytes > SIZE_MAX / 2) return {};
        void* base = std::calloc(bytes, 1);
        return base == nullptr ? PageBlock{} : PageBlock{base, bytes};
    }
    return map_page_block(bytes);
}

void page_memory_free(const PageBlock& block) {
    if constexpr (CHECKED_HEAP) {
        std::free(block.base);
    } else {
        unmap_page_block(block);
    }
}

void page_memory_map_in(void* base, size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    // In pieces: the process's memory map stays locked for one piece at a
    // time, so another thread that maps memory meanwhile isn't held up for
    // the whole block.
    constexpr uintptr_t PIECE = 64 << 10;
    const auto address = reinterpret_cast<uintptr_t>(base);
    const uintptr_t end = address + bytes;
    for (uintptr_t piece = address / SMALL_PAGE * SMALL_PAGE; piece < end; piece += PIECE) {
        const uintptr_t size = end - piece < PIECE ? end - piece : PIECE;
        if (madvise(reinterpret_cast<void*>(piece), size, MADV_POPULATE_WRITE) != 0) return;
    }
#else
    static_cast<void>(base);
    static_cast<void>(bytes);
#endif
}

}  // namespace tolka
