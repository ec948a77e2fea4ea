#include "packs/formats.h"

#include "packs/names.h"

namespace tolka {
namespace {

constexpr std::string_view ART_EXTENSIONS[] = {
    "asc",  // plain text art
    "nfo",  // a release's information file
    "diz",  // FILE_ID.DIZ, the pack's description
    "txt",  // plain text
    "ans",  // ANSI art
    "ice",  // ANSI art with bright backgrounds
    "bin",  // BIN: character and attribute pairs
    "xb",   // XBin
};

// The formats the player loads.
constexpr std::string_view SONG_EXTENSIONS[] = {
    "xm",
};

bool listed(std::span<const std::string_view> list, std::string_view extension) {
    for (std::string_view known : list) {
        if (equal_ignoring_case(known, extension)) return true;
    }
    return false;
}

}  // namespace

std::span<const std::string_view> art_extensions() {
    return ART_EXTENSIONS;
}

std::span<const std::string_view> song_extensions() {
    return SONG_EXTENSIONS;
}

EntryKind entry_kind(std::string_view name) {
    const std::string_view extension = extension_of(name);
    if (extension.empty()) return EntryKind::other;
    if (listed(ART_EXTENSIONS, extension)) return EntryKind::art;
    if (listed(SONG_EXTENSIONS, extension)) return EntryKind::song;
    return EntryKind::other;
}

}  // namespace tolka
