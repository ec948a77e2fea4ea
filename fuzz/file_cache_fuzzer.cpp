// The file source's 8 KiB read cache against a plain reference: a file of a
// chosen size, then seeks (absolute and relative) and reads of chosen
// lengths. Every read must give the file's bytes, zeros past its end, and
// leave the position where the reference says.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "player/player.h"
#include "player/song/sources.h"

namespace tolka {
namespace {

constexpr uint32_t MAX_FILE_BYTES = 3 * READ_CACHE_BYTES + 1000;
constexpr uint32_t MAX_READ_BYTES = 5 * READ_CACHE_BYTES;
constexpr int64_t POSITION_MAX = std::numeric_limits<int32_t>::max();

uint8_t byte_at(int64_t offset) {
    return static_cast<uint8_t>(offset * 131 % 253 + 1);  // never 0, so zeros show
}

// In TMPDIR, as other programs put their scratch files; /tmp without it.
const std::string& file_path() {
    static const std::string path = [] {
        const char* folder = std::getenv("TMPDIR");
        const std::string base = folder != nullptr && folder[0] != '\0' ? folder : "/tmp";
        return base + "/tolka_file_cache_fuzz_" + std::to_string(getpid()) + ".bin";
    }();
    return path;
}

bool write_file(uint32_t size) {
    std::vector<uint8_t> bytes(size);
    for (uint32_t i = 0; i < size; ++i) bytes[i] = byte_at(i);
    FILE* file = std::fopen(file_path().c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

// A position worth seeking to: near a window boundary, near the end of the
// file, or near the largest position.
int64_t interesting_position(FuzzedDataProvider& input, uint32_t file_size) {
    const int64_t bases[] = {0, READ_CACHE_BYTES, file_size, POSITION_MAX};
    const int64_t base = bases[input.ConsumeIntegralInRange(0, 3)];
    return base + input.ConsumeIntegralInRange<int32_t>(-9000, 9000);
}

}  // namespace
}  // namespace tolka

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tolka;
    FuzzedDataProvider input(data, size);
    const uint32_t file_size = input.ConsumeIntegralInRange<uint32_t>(0, MAX_FILE_BYTES);
    if (!write_file(file_size)) return 0;

    std::unique_ptr<PlayerState> state = make_player_state();
    select_source(*state, file_path().c_str(), 0, SOURCE_FILE);
    state->source_open(*state);
    int64_t position = 0;  // the reference
    std::vector<uint8_t> out;
    while (input.remaining_bytes() > 0) {
        const uint8_t kind = input.ConsumeIntegralInRange(0, 2);
        if (kind == 0) {
            const auto target = static_cast<int32_t>(
                std::min(interesting_position(input, file_size), POSITION_MAX));
            source_seek(*state, target, false);
            if (target >= 0) position = target;
        } else if (kind == 1) {
            const int32_t offset = input.ConsumeIntegralInRange<int32_t>(-20000, 20000);
            source_seek(*state, offset, true);
            if (position + offset >= 0 && position + offset <= POSITION_MAX) {
                position += offset;
            }
        } else {
            const uint32_t count = input.ConsumeIntegralInRange<uint32_t>(0, MAX_READ_BYTES);
            out.assign(count, 0xEE);
            state->source_read(*state, out.data(), count);
            for (uint32_t i = 0; i < count; ++i) {
                const int64_t offset = position + i;
                const uint8_t expected = offset < file_size ? byte_at(offset) : 0;
                if (out[i] != expected) __builtin_trap();
            }
            position = std::min(position + count, POSITION_MAX);
        }
        if (state->source_pos != position) __builtin_trap();
    }
    state->source_close(*state);
    return 0;
}
