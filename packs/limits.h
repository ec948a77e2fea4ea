// What a pack may hold. Every limit ends in a one-line reason or a skipped
// entry, never in unbounded memory or time.
#pragma once

#include <cstdint>

namespace tolka {

// An art file is read whole into the viewer's text buffer.
constexpr uint64_t PACK_ART_MAX_BYTES = uint64_t{16} * 1024 * 1024;
// A song is read whole before the player loads it into its song memory.
constexpr uint64_t PACK_SONG_MAX_BYTES = uint64_t{256} * 1024 * 1024;
// tolka.toml is a few lines; anything larger is not a manifest.
constexpr uint64_t PACK_MANIFEST_MAX_BYTES = uint64_t{1} * 1024 * 1024;
// Files (and folders) looked at while listing a pack; the rest are skipped.
constexpr uint32_t PACK_MAX_FILES = 10000;
// Folder depth followed in a pack folder.
constexpr uint32_t PACK_MAX_DEPTH = 32;
// What the entries of an archive may claim in all: listing a streamed
// archive (tar.gz and the like) decompresses what it steps over, so this
// bounds the time a listing can take.
constexpr uint64_t PACK_MAX_TOTAL_BYTES = uint64_t{1} * 1024 * 1024 * 1024;

}  // namespace tolka
