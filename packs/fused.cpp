#include "packs/fused.h"

#include <cstdio>
#include <cstring>

namespace tolka {
namespace {

void put_le64(char* out, uint64_t value) {
    for (int i = 0; i < 8; ++i) out[i] = static_cast<char>(value >> (8 * i));
}

uint64_t get_le64(const unsigned char* in) {
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = (value << 8) | in[i];
    return value;
}

}  // namespace

std::string fused_trailer(uint64_t offset, uint64_t size) {
    char trailer[FUSED_TRAILER_BYTES];
    std::memcpy(trailer, FUSED_MAGIC, 8);
    put_le64(trailer + 8, offset);
    put_le64(trailer + 16, size);
    return std::string(trailer, sizeof trailer);
}

std::optional<FusedPack> find_fused_pack(const std::string& program_file) {
    std::FILE* file = std::fopen(program_file.c_str(), "rb");
    if (file == nullptr) return std::nullopt;
    unsigned char trailer[FUSED_TRAILER_BYTES];
    bool read = std::fseek(file, 0, SEEK_END) == 0;
    const long end = read ? std::ftell(file) : -1;
    read = read && end >= static_cast<long>(FUSED_TRAILER_BYTES) &&
           std::fseek(file, end - static_cast<long>(FUSED_TRAILER_BYTES), SEEK_SET) == 0 &&
           std::fread(trailer, 1, sizeof trailer, file) == sizeof trailer;
    std::fclose(file);
    if (!read || std::memcmp(trailer, FUSED_MAGIC, 8) != 0) return std::nullopt;
    const FusedPack pack{get_le64(trailer + 8), get_le64(trailer + 16)};
    const uint64_t room = static_cast<uint64_t>(end) - FUSED_TRAILER_BYTES;
    if (pack.offset > room || pack.size > room - pack.offset || pack.size == 0) return std::nullopt;
    return pack;
}

}  // namespace tolka
