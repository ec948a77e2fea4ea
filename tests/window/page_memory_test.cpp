// The page memory behind the framebuffer and the canvases: zero-filled at
// every size, on both sides of the huge-page threshold and again after a
// block was written and given back, unchanged by mapping its pages in ahead;
// pixel buffers own exactly one block.
#include "platform/page_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/pixel_buffer.h"

namespace tolka {
namespace {

bool all_zero(const PageBlock& block, size_t bytes) {
    const auto* byte = static_cast<const uint8_t*>(block.base);
    for (size_t i = 0; i < bytes; ++i) {
        if (byte[i] != 0) return false;
    }
    return true;
}

TEST(PageMemory, BlocksAreZeroFilledAndWholeAtEverySize) {
    for (const size_t bytes : {size_t{1}, size_t{4096}, size_t{4097}, size_t{256 << 10} - 1,
                               size_t{256 << 10}, size_t{842 * 567 * 4}, size_t{5 << 20} + 3}) {
        for (int round = 0; round < 2; ++round) {  // the second block may reuse the first's pages
            const PageBlock block = page_memory_allocate(bytes);
            ASSERT_NE(block.base, nullptr) << bytes;
            EXPECT_GE(block.bytes, bytes);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block.base) % alignof(std::max_align_t), 0u);
            EXPECT_TRUE(all_zero(block, bytes)) << bytes << " round " << round;
            std::memset(block.base, 0xA5, bytes);
            page_memory_free(block);
        }
    }
    EXPECT_EQ(page_memory_allocate(0).base, nullptr);
    EXPECT_EQ(page_memory_allocate(SIZE_MAX).base, nullptr);
    page_memory_free(PageBlock{});
}

// Mapping pages in ahead of their first touch changes nothing in them,
// from a start inside a page and on to the block's last byte.
TEST(PageMemory, MappingInKeepsWhatTheBlockHolds) {
    const size_t bytes = 842 * 567 * 4;
    const PageBlock block = page_memory_allocate(bytes);
    ASSERT_NE(block.base, nullptr);
    auto* byte = static_cast<uint8_t*>(block.base);
    byte[100] = 0x5A;
    page_memory_map_in(byte + 3, bytes - 3);
    page_memory_map_in(byte, 0);
    EXPECT_EQ(byte[100], 0x5A);
    byte[100] = 0;
    EXPECT_TRUE(all_zero(block, bytes));
    byte[bytes - 1] = 1;
    page_memory_free(block);
}

TEST(PageMemory, PixelBuffersOwnOneBlockAndMoveIt) {
    EXPECT_FALSE(PixelBuffer::make(0));
    EXPECT_FALSE(PixelBuffer::make(SIZE_MAX / 2));
    PixelBuffer first = PixelBuffer::make(650 * 800);
    ASSERT_TRUE(first);
    EXPECT_EQ(first.size(), 650u * 800u);
    first.data()[first.size() - 1] = 0xFFFFFF;
    uint32_t* const pixels = first.data();

    PixelBuffer second = std::move(first);
    EXPECT_FALSE(first);
    EXPECT_EQ(first.size(), 0u);
    EXPECT_EQ(second.data(), pixels);
    second = PixelBuffer::make(16);  // the old block is given back
    ASSERT_TRUE(second);
    EXPECT_EQ(second.data()[15], 0u);
    second.reset();
    EXPECT_FALSE(second);
}

}  // namespace
}  // namespace tolka
