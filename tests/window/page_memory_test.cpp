// The page memory behind the framebuffer and the canvases: zero-filled at
// every size, on both sides of the huge-page threshold and again after a
// block was written and given back, unchanged by mapping its pages in ahead;
// pixel buffers own exactly one block. The mapping itself is tested apart,
// since the sanitizer builds give heap blocks.
#include "platform/page_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "platform/pixel_buffer.h"
#include "platform/posix/page_mapping.h"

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

// Whether the mapping that holds `address` is advised as huge pages, read
// from the process's memory map (VmFlags "hg"); nullopt when the map can't
// be read.
std::optional<bool> advised_huge_at(const void* address) {
    std::ifstream smaps("/proc/self/smaps");
    const auto at = reinterpret_cast<uintptr_t>(address);
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        uintptr_t start = 0, end = 0;
        char dash = 0;
        std::istringstream fields(line);
        if (fields >> std::hex >> start >> dash >> end && dash == '-') {
            inside = start <= at && at < end;
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            return line.find(" hg") != std::string::npos;
        }
    }
    return std::nullopt;
}

// The system pages behind every block outside the sanitizer builds: zero,
// writable, rounded up to a small page or to a huge page that it fills to
// 7/8, and huge pages advised over the block's whole huge pages only.
TEST(PageMemory, MappedBlocksTakeHugePagesOnlyWhereTheyFillThem) {
    constexpr size_t MIB = size_t{1} << 20;
    const struct {
        size_t bytes;
        size_t reserved;
        size_t huge;  // from the block's start
    } cases[] = {
        {1, 4096, 0},
        {256 << 10, 256 << 10, 0},  // the panel's size: was a whole 2 MiB page
        {MIB + MIB / 2, MIB + MIB / 2, 0},
        {842 * 567 * 4, 2 * MIB, 2 * MIB},  // the framebuffer fills 91 % of it
        {2 * MIB, 2 * MIB, 2 * MIB},
        {5 * MIB + 3, 5 * MIB + 4096, 4 * MIB},
        {6 * MIB - 200000, 6 * MIB, 6 * MIB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const PageBlock block = map_page_block(c.bytes);
        ASSERT_NE(block.base, nullptr);
        EXPECT_EQ(block.bytes, c.reserved);
        EXPECT_TRUE(all_zero(block, block.bytes));
        std::memset(block.base, 0xA5, block.bytes);
        auto* byte = static_cast<uint8_t*>(block.base);
        if (c.huge != 0) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block.base) % (2 * MIB), 0u);
        }
        const std::optional<bool> huge_at_start = advised_huge_at(byte);
        if (!huge_at_start) GTEST_SKIP() << "no VmFlags in /proc/self/smaps";
        EXPECT_EQ(*huge_at_start, c.huge != 0);
        if (c.huge != 0 && c.huge < c.reserved) {
            EXPECT_EQ(advised_huge_at(byte + c.huge), false) << "the rest is small pages";
        }
        unmap_page_block(block);
    }
    EXPECT_EQ(map_page_block(0).base, nullptr);
    EXPECT_EQ(map_page_block(SIZE_MAX).base, nullptr);
    unmap_page_block(PageBlock{});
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
