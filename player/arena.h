// The per-song arena: zero-filled blocks that are freed only all at once,
// with a fixed ceiling so that a file declaring huge samples fails to load
// instead of exhausting the machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace tolka {

constexpr uint64_t SONG_ARENA_CEILING = 256ull * 1024 * 1024;

class SongArena {
  public:
    // size bytes of zero-filled memory aligned for any record, or null when
    // the block would take the arena past its ceiling.
    void* allocate(uint64_t size);
    uint64_t bytes_in_use() const { return in_use_; }

  private:
    // One unit of storage: aligned for any record and made only of bytes, so
    // that value-initialisation zeroes all of it (padding included).
    struct alignas(std::max_align_t) Unit {
        std::byte bytes[alignof(std::max_align_t)];
    };
    std::vector<std::unique_ptr<Unit[]>> blocks_;
    uint64_t in_use_ = 0;
};

}  // namespace tolka
