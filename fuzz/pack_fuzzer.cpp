// Archive and manifest reading: the input is written to a file and opened
// as an archive pack, every entry read back under small limits; the same
// bytes are then read as a tolka.toml against that pack.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "packs/manifest.h"
#include "packs/pack.h"

namespace {

const std::string& scratch_file() {
    static const std::string path = "/tmp/tolka-pack-fuzz-" + std::to_string(getpid());
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(scratch_file().c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    const tolka::PackOpening opening = tolka::open_pack_archive(scratch_file(), 0, size, "fuzz");
    tolka::Pack empty;
    const tolka::Pack& pack = opening.pack ? *opening.pack : empty;
    for (const tolka::PackEntry& entry : pack.entries) pack.read(entry.name, 1 << 20);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    tolka::parse_manifest(text, pack);
    return 0;
}
