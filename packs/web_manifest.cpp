// The browser build reads no TOML: a pack's manifest comes as tolka-pack
// --web wrote it into the listing, which the page puts beside the pack's
// folder.
#include <filesystem>

#include "packs/limits.h"
#include "packs/manifest.h"
#include "packs/open.h"
#include "packs/web_listing.h"

namespace tolka {

ManifestReading parse_manifest(std::string_view text, const Pack& pack) {
    return read_web_listing_manifest(text, pack);
}

ManifestReading read_manifest(const Pack& pack) {
    const std::filesystem::path listing =
        std::filesystem::path(pack.path).parent_path() / WEB_LISTING_NAME;
    std::error_code error;
    if (!std::filesystem::exists(listing, error)) return {};
    const EntryBytes bytes =
        read_file_bytes(listing.string(), WEB_LISTING_NAME, PACK_MANIFEST_MAX_BYTES);
    if (!bytes.ok()) return {{}, bytes.error};
    const std::string_view text(reinterpret_cast<const char*>(bytes.bytes.data()),
                                bytes.bytes.size());
    return parse_manifest(text, pack);
}

}  // namespace tolka
