// The page's pack listing (packs/web_listing.h): read against a small pack;
// a manifest read from it is written out again and must read back the same
// (empty values are not written: a manifest of nothing but those reads back
// as none).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "packs/web_listing.h"

namespace {

const tolka::Pack& small_pack() {
    static const tolka::Pack pack = [] {
        tolka::Pack made;
        for (const char* name : {"a.asc", "b.nfo", "songs/one.xm", "songs/two.xm"}) {
            made.entries.push_back(tolka::PackEntry{name, name, 0, 1});
        }
        return made;
    }();
    return pack;
}

bool same(const tolka::Manifest& a, const tolka::Manifest& b) {
    return a.title == b.title && a.art == b.art && a.playlist == b.playlist && a.bonus == b.bonus &&
           a.credits == b.credits && a.profile == b.profile;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const tolka::ManifestReading read = tolka::read_web_listing_manifest(text, small_pack());
    if (!read.manifest) return 0;
    const std::string again = tolka::write_web_listing({}, &*read.manifest);
    const tolka::ManifestReading reread = tolka::read_web_listing_manifest(again, small_pack());
    if (!reread.error.empty()) std::abort();
    if (!same(*read.manifest, reread.manifest ? *reread.manifest : tolka::Manifest{})) std::abort();
    return 0;
}
