// A build without libarchive opens pack folders only.
#include "packs/pack.h"

namespace tolka {

PackOpening open_pack_archive(const std::string& file, uint64_t, uint64_t, const std::string&) {
    return PackOpening{nullptr, "'" + file + "': this build of tolka opens pack folders only"};
}

}  // namespace tolka
