// tolka.toml at a pack's root: the pack's title, art and playlist in
// order, the bonus song, the credits text and the playback profile. A
// manifest with any fault is set aside whole, with one line that names the
// line of the fault; the pack then opens as if it had none.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "packs/pack.h"

namespace tolka {

inline constexpr char MANIFEST_NAME[] = "tolka.toml";

// `classic` is the player's own behaviour (the quarrelwood pack's);
// `tracker` plays songs as the tracker they were written in did.
enum class PlaybackProfile { classic, tracker };

struct Manifest {
    std::string title;
    std::vector<std::string> art;       // empty: the pack's own order
    std::vector<std::string> playlist;  // empty: the pack's own order
    std::string bonus;                  // empty: Z plays nothing
    std::string credits;                // empty: the pack's description
    std::optional<PlaybackProfile> profile;
};

struct ManifestReading {
    std::optional<Manifest> manifest;
    std::string error;  // "tolka.toml:LINE: why", when set aside
};

// The manifest in `text`, every entry it names looked up in `pack`.
ManifestReading parse_manifest(std::string_view text, const Pack& pack);
// The pack's tolka.toml, when it has one (no manifest is no error).
ManifestReading read_manifest(const Pack& pack);

}  // namespace tolka
