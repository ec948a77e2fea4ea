// Which files of a pack are art and which are songs, by their extension.
// The one place that lists them: a format the viewer or the player learns
// joins its list here.
#pragma once

#include <span>
#include <string_view>

namespace tolka {

enum class EntryKind { other, art, song };

// Lower-case, without the dot.
std::span<const std::string_view> art_extensions();
std::span<const std::string_view> song_extensions();

// By the name's extension, in any case.
EntryKind entry_kind(std::string_view name);

}  // namespace tolka
