// A build without libarchive (the cross-compiled Windows one, the browser
// one) reads pack folders and uncompressed zip archives, the form of a fused
// program's pack.
#include "packs/pack.h"
#include "packs/stored_zip.h"

namespace tolka {

PackOpening open_pack_archive(const std::string& file, uint64_t offset, uint64_t size,
                              const std::string& name) {
    return open_stored_zip(file, offset, size, name);
}

}  // namespace tolka
