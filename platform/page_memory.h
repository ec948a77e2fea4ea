// Zero-filled blocks of memory straight from the operating system, for the
// big pixel buffers: the window's framebuffer and the canvases.
//
// The first touch of every small page is a trap into the kernel, and on a
// virtual machine each one costs 10-20 µs: a framebuffer of 842 × 567 pixels
// in small pages takes 5-7 ms to fill the first time, more than everything
// else the viewer does before its first frame. The whole huge pages of a
// block are asked for as huge pages where the system offers them (one trap
// for 2 MiB), a last one that the block nearly fills included; smaller
// blocks, the rest of a block and systems without them get ordinary pages,
// as calloc would give, so that a block never holds much more memory than
// its own size.
#pragma once

#include <cstddef>

namespace tolka {

struct PageBlock {
    void* base = nullptr;  // null when the memory couldn't be had
    size_t bytes = 0;      // what was reserved, at least what was asked for
};

// `bytes` zero-filled bytes, aligned for any record; a null base for 0 bytes or
// when the memory can't be had.
PageBlock page_memory_allocate(size_t bytes);
// Returns a block from page_memory_allocate; harmless for a null base.
void page_memory_free(const PageBlock& block);

// Maps in every page of the writable memory at [base, base + bytes) now, in
// one call, rather than one trap per page at its first touch. Only a hint:
// where the system can't, the pages come in as they are touched.
void page_memory_map_in(void* base, size_t bytes);

}  // namespace tolka
