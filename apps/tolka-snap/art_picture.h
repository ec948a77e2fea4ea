// tolka-snap --art: one art file drawn whole, at its own width, in its own
// font and colours, as a PNG (for thumbnails and galleries).
#pragma once

#include <string>

#include "art/decode.h"

namespace tolka {

// The options that only --art takes (--font, --columns, --ice, --spacing,
// --aspect): each sets one override of what the file's SAUCE record says.
// `name` is the option without its value. A bad value gives false with
// `error` set.
bool parse_art_option(const std::string& name, const std::string& value,
                      art::DecodeOverrides& overrides, std::string& error);

// Draws the art file into a PNG file; false with `error` (one line) when the
// file can't be read or decoded or the picture can't be written.
bool draw_art_picture(const std::string& art_path, const std::string& png_path,
                      const art::DecodeOverrides& overrides, std::string& error);

}  // namespace tolka
