// What the two pack sources share inside the library.
#pragma once

#include <string>

#include "packs/pack.h"

namespace tolka {

PackOpening open_pack_folder(const std::string& folder);

// A regular file's bytes, at most `limit` of them (an error past that).
EntryBytes read_file_bytes(const std::string& path, const std::string& name, uint64_t limit);

// "'NAME' is larger than N MiB".
std::string too_large(const std::string& name, uint64_t limit);

}  // namespace tolka
