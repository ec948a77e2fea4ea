// An owned block of 32-bit pixels, zero-filled when made, from the page
// memory (see page_memory.h). Moves, never copies.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/page_memory.h"

namespace tolka {

class PixelBuffer {
  public:
    PixelBuffer() = default;
    PixelBuffer(PixelBuffer&& other) noexcept;
    PixelBuffer& operator=(PixelBuffer&& other) noexcept;
    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;
    ~PixelBuffer();

    // `count` black pixels; an empty buffer for 0 or when the memory can't
    // be had.
    static PixelBuffer make(size_t count);

    uint32_t* data() const { return static_cast<uint32_t*>(block_.base); }
    size_t size() const { return count_; }
    explicit operator bool() const { return block_.base != nullptr; }
    void reset();

  private:
    PageBlock block_;
    size_t count_ = 0;
};

}  // namespace tolka
