// CreditsText: 581 characters and their terminator in a 584-byte field.
#pragma once

#include <cstddef>

namespace tolka {

constexpr size_t CREDITS_FIELD_BYTES = 584;
constexpr size_t CREDITS_TEXT_CHARS = 581;
extern const char CreditsText[CREDITS_FIELD_BYTES];

}  // namespace tolka
