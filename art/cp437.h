// Unicode characters to code page 437 codes, for text saved as UTF-8.
#pragma once

#include <cstdint>
#include <optional>

namespace tolka::art {

// The code page 437 code whose glyph shows `character`; ASCII maps to
// itself, the control codes' picture glyphs (U+263A and the like) to 1..31.
std::optional<uint8_t> cp437_from_unicode(char32_t character);

}  // namespace tolka::art
