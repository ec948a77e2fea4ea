// A fused program: the viewer's own file with a pack (a zip archive)
// appended and a trailer after it that says where the pack starts. The
// viewer looks at the end of its own file and opens that pack when the
// trailer is there.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tolka {

// "TOLKAPK1", then the pack's offset and size, little-endian.
inline constexpr char FUSED_MAGIC[] = "TOLKAPK1";
constexpr uint64_t FUSED_TRAILER_BYTES = 24;

struct FusedPack {
    uint64_t offset = 0;
    uint64_t size = 0;
};

// The trailer for a pack of `size` bytes at `offset` of the program file.
std::string fused_trailer(uint64_t offset, uint64_t size);

// The pack appended to `program_file`, when its trailer is there and
// points inside the file before itself.
std::optional<FusedPack> find_fused_pack(const std::string& program_file);

}  // namespace tolka
