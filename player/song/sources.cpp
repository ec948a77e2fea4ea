// The three song sources. Every read fills its whole destination: bytes the
// source doesn't hold arrive as zeros, so a missing or cut-off song shows up
// in the loader's checks instead of as bytes left from an earlier read.
#include "player/song/sources.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/file.h"
#include "platform/resources.h"

namespace tolka {

namespace {

constexpr uint32_t FILE_SIZE_UNKNOWN = 0xFFFFFFFF;
constexpr int64_t CACHE_BYTES = READ_CACHE_BYTES;
constexpr int64_t POSITION_MAX = std::numeric_limits<int32_t>::max();
// The cache start of an empty cache: above every position, so no position
// falls inside its window and the first read always fills it.
constexpr uintptr_t CACHE_EMPTY = uintptr_t{1} << 31;

// Moves the position by count; it can run past the end of the data but never
// past what a 32-bit signed position holds.
void advance(PlayerState& state, int64_t count) {
    state.source_pos =
        static_cast<int32_t>(std::min(int64_t{state.source_pos} + count, POSITION_MAX));
}

void open_nothing(PlayerState&) {}
void close_nothing(PlayerState&) {}

void read_memory(PlayerState& state, void* destination, uint32_t count) {
    const int64_t position = state.source_pos;
    const int64_t size = state.source_size;
    const int64_t available = position + count < size ? int64_t{count} : size - position;
    if (available <= 0) {
        std::memset(destination, 0, count);
        return;
    }
    const auto* base = reinterpret_cast<const uint8_t*>(state.source_base);
    std::memcpy(destination, base + position, static_cast<size_t>(available));
    std::memset(static_cast<uint8_t*>(destination) + available, 0,
                static_cast<size_t>(count - available));
    // The full count, also when fewer bytes were left: later reads then copy nothing.
    advance(state, count);
}

void open_resource(PlayerState& state) {
    // Until the open, source_base holds the module handle (see select_source).
    const auto module = reinterpret_cast<ModuleHandle>(state.source_base);
    const ResourceData found =
        resource_find(module, reinterpret_cast<const void*>(state.source_arg));
    state.source_size = found.bytes == nullptr ? 0 : found.size;
    state.source_base = reinterpret_cast<uintptr_t>(found.bytes);
    state.source_pos = 0;
}

void open_file(PlayerState& state) {
    state.file_handle = file_open_shared(reinterpret_cast<const char*>(state.source_arg));
    state.source_size = FILE_SIZE_UNKNOWN;
    state.source_base = CACHE_EMPTY;
}

void close_file(PlayerState& state) {
    file_close(state.file_handle);
    state.file_handle = nullptr;
}

// Reads length bytes at offset into destination; whatever the file doesn't
// deliver becomes zero.
void read_file_at(PlayerState& state, int64_t offset, uint8_t* destination, uint32_t length) {
    const uint32_t got =
        file_read_at(state.file_handle, static_cast<uint64_t>(offset), destination, length);
    std::memset(destination + got, 0, length - got);
}

void read_file(PlayerState& state, void* destination, uint32_t count) {
    auto* out = static_cast<uint8_t*>(destination);
    int64_t remaining = count;
    while (remaining > 0) {
        const int64_t cache_start = static_cast<int64_t>(state.source_base);
        const int64_t offset = int64_t{state.source_pos} - cache_start;
        if (offset >= 0 && offset < CACHE_BYTES) {
            const int64_t n = std::min(CACHE_BYTES - offset, remaining);
            std::memcpy(out, state.read_cache + offset, static_cast<size_t>(n));
            out += n;
            remaining -= n;
            advance(state, n);
            if (remaining == 0) break;
        }
        // Whole windows straight into the destination, up to the last boundary.
        const int64_t position = state.source_pos;
        const int64_t stretch_end = (position + remaining) / CACHE_BYTES * CACHE_BYTES;
        if (stretch_end > position) {
            const int64_t n = stretch_end - position;
            read_file_at(state, position, out, static_cast<uint32_t>(n));
            out += n;
            remaining -= n;
            advance(state, n);
        }
        const int64_t window = int64_t{state.source_pos} / CACHE_BYTES * CACHE_BYTES;
        state.source_base = static_cast<uintptr_t>(window);
        read_file_at(state, window, state.read_cache, READ_CACHE_BYTES);
    }
}

}  // namespace

const SourceTriple source_table[3] = {
    {open_resource, read_memory, close_nothing},
    {open_nothing, read_memory, close_nothing},
    {open_file, read_file, close_file},
};

void select_source(PlayerState& state, const void* source, uintptr_t size_or_module,
                   uint32_t flags) {
    const SourceTriple& triple = (flags & 1)   ? source_table[1]
                                 : (flags & 2) ? source_table[2]
                                               : source_table[0];
    state.source_open = triple.open;
    state.source_read = triple.read;
    state.source_close = triple.close;
    state.source_pos = 0;
    state.source_arg = reinterpret_cast<uintptr_t>(source);
    state.file_handle = nullptr;
    if (triple.open == open_resource) {
        // A module handle doesn't fit the 32-bit size field; the resource's
        // open takes it from here and replaces it by the data's address.
        state.source_size = 0;
        state.source_base = size_or_module;
    } else {
        state.source_size =
            static_cast<uint32_t>(std::min<uintptr_t>(size_or_module, FILE_SIZE_UNKNOWN));
        state.source_base = reinterpret_cast<uintptr_t>(source);
    }
}

void source_seek(PlayerState& state, int32_t offset, bool relative) {
    const int64_t target = relative ? int64_t{state.source_pos} + offset : int64_t{offset};
    if (target < 0 || target > POSITION_MAX || target > int64_t{state.source_size}) return;
    state.source_pos = static_cast<int32_t>(target);
}

}  // namespace tolka
