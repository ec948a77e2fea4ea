// The reader of uncompressed zips (a fused program's pack, the Windows
// build's archives): the input is written to a file and opened as a zip at
// a small offset into it, every listed entry read back under a small limit.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "packs/pack.h"
#include "packs/stored_zip.h"

namespace {

const std::string& scratch_file() {
    static const std::string path =
        (std::getenv("TMPDIR") != nullptr ? std::string(std::getenv("TMPDIR")) : "/tmp") +
        "/tolka-stored-zip-fuzz-" + std::to_string(getpid());
    return path;
}

// Bytes before the zip, as a fused program has its viewer there.
constexpr size_t PREFIX = 7;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(scratch_file().c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite("PREFIX!", 1, PREFIX, file);
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    const tolka::PackOpening opening = tolka::open_stored_zip(scratch_file(), PREFIX, size, "fuzz");
    if (!opening.pack) return 0;
    for (const tolka::PackEntry& entry : opening.pack->entries) {
        opening.pack->read(entry.name, 1 << 20);
    }
    return 0;
}
