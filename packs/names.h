// Entry names inside a pack: '/'-separated UTF-8 paths relative to its root.
// How they compare, how old archives' CP437 names become UTF-8, and which
// names a pack refuses.
#pragma once

#include <string>
#include <string_view>

namespace tolka {

bool equal_ignoring_case(std::string_view a, std::string_view b);
// After the last dot of the last path part, "" when there is none.
std::string_view extension_of(std::string_view name);
// The last path part.
std::string_view base_name(std::string_view name);

// Natural order: letters compared without case, runs of digits by their
// value ("art2" before "art10"); names equal that way fall back to their
// bytes, so the order is total.
bool natural_less(std::string_view a, std::string_view b);

// The name as it is when it is valid UTF-8, else read as CP437 (the code
// page of the DOS tools that made most old archives).
std::string name_to_utf8(std::string_view raw);

// Text for the viewer's code page 437 fonts: UTF-8 (a manifest, a name, a
// description written today) becomes the CP437 characters where CP437 has
// them, else a base letter or a plain stand-in ("e" for "e" with a caron,
// '"' for curly quotes), else '?'; control characters become spaces. Text
// that is not valid UTF-8 is taken to be CP437 already and kept.
std::string text_to_cp437(std::string_view text);

// A '/'-separated relative path without "." or ".." parts, empty parts or
// a leading slash or drive letter; backslashes count as separators. Empty
// when the name is refused (`why` then says why).
std::string safe_entry_name(std::string_view name, std::string& why);

}  // namespace tolka
