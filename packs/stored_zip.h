// A zip archive whose entries are stored, not compressed: the form
// tolka-pack gives the pack it appends to a fused program. A build without
// libarchive (the Windows one) reads these and nothing else, so this is
// the smallest reader that does: one disk, no zip64, no encryption, method
// 0 only; a compressed entry is skipped with a note. Every entry's CRC-32
// is checked when it is read.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "packs/pack.h"

namespace tolka {

// The zip in bytes [offset, offset + size) of `file`.
PackOpening open_stored_zip(const std::string& file, uint64_t offset, uint64_t size,
                            const std::string& name);

// The CRC-32 of zip (and PNG, gzip): reflected, polynomial 0xEDB88320.
uint32_t zip_crc32(std::span<const uint8_t> bytes, uint32_t crc = 0);

}  // namespace tolka
