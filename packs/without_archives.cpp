// A build without libarchive and toml++ opens pack folders only and reads
// no manifest.
#include "packs/manifest.h"
#include "packs/pack.h"

namespace tolka {

PackOpening open_pack_archive(const std::string& file, uint64_t, uint64_t, const std::string&) {
    return PackOpening{nullptr, "'" + file + "': this build of tolka opens pack folders only"};
}

ManifestReading parse_manifest(std::string_view, const Pack&) {
    return {};
}

ManifestReading read_manifest(const Pack&) {
    return {};
}

}  // namespace tolka
