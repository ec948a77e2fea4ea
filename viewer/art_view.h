// The viewer's art in the file's own colours (art_style file_colours): the
// shown file decoded into an ArtImage, drawn a band at a time into an art
// canvas of the window's height, so that art of any length costs the same
// to open and to scroll.
//
// The picture starts ART_TEXT_TOP rows down, as text does, and scrolls by
// scroll_offset. Its cells are 9 pixels wide when the file asks for that and
// the columns still fit the 650-pixel art area, else 8; art wider than the
// area is shrunk to its width (pixels averaged). F1 switches between the
// file's own font and the other code page 437 font (8 x 16 <-> 8 x 8).
#pragma once

#include <cstdint>
#include <span>

#include "viewer/art_render.h"
#include "viewer/viewer_state.h"

namespace tolka {

// Blinking cells show their foreground for this many 50 ms scroll ticks and
// then their background for as many, about as fast as a VGA card blinks.
constexpr int32_t BLINK_HALF_PERIOD_TICKS = 5;

// Decodes the file and, when it decodes, makes it the shown art: the canvas
// becomes a band of the window's height and the SAUCE line is composed. A
// file that does not decode changes nothing (false), as a missing file.
bool show_decoded_art(ViewerState& state, WindowHandle window, const char* file_name,
                      std::span<const uint8_t> bytes);
// Forgets the decoded art, for a return to text drawn with the ramp.
void forget_decoded_art(ViewerState& state);

// The font, cell layout and on-screen size of the shown art as the viewer
// draws it now.
struct ShownArt {
    ArtFont font;
    ArtLayout layout;
    int64_t height;  // rows on screen, after any shrinking
};
ShownArt shown_art(const ViewerState& state);

// Draws the band of the art that the scroll offset puts in the window.
void draw_art_band(ViewerState& state);
// Counts one scroll tick; true when blinking cells change their look (never
// for shrunk art, whose blinking cells stay lit).
bool blink_tick(ViewerState& state);

// The lowest scroll offset: the picture's last row stops where the last
// line of text would (240 rows above the end).
int64_t scroll_floor(const ViewerState& state);
// Where paint_window puts the art canvas: the scroll offset for text, 0 for
// a band that is drawn at its offset.
int32_t art_paint_offset(const ViewerState& state);

}  // namespace tolka
