#include "platform/pixel_buffer.h"

#include <utility>

namespace tolka {

PixelBuffer::PixelBuffer(PixelBuffer&& other) noexcept
    : block_(std::exchange(other.block_, PageBlock{})), count_(std::exchange(other.count_, 0)) {}

PixelBuffer& PixelBuffer::operator=(PixelBuffer&& other) noexcept {
    if (this != &other) {
        reset();
        block_ = std::exchange(other.block_, PageBlock{});
        count_ = std::exchange(other.count_, 0);
    }
    return *this;
}

PixelBuffer::~PixelBuffer() {
    reset();
}

PixelBuffer PixelBuffer::make(size_t count) {
    PixelBuffer buffer;
    if (count == 0 || count > SIZE_MAX / sizeof(uint32_t)) return buffer;
    buffer.block_ = page_memory_allocate(count * sizeof(uint32_t));
    if (buffer.block_.base != nullptr) buffer.count_ = count;
    return buffer;
}

void PixelBuffer::reset() {
    page_memory_free(block_);
    block_ = PageBlock{};
    count_ = 0;
}

}  // namespace tolka
