// A build without toml++ (the cross-compiled Windows one) reads no manifest.
#include "packs/manifest.h"

namespace tolka {

ManifestReading parse_manifest(std::string_view, const Pack&) {
    return {};
}

ManifestReading read_manifest(const Pack&) {
    return {};
}

}  // namespace tolka
