// The viewer window's template: style, size in dialog units, caption and the
// dialog font, from which both backends derive the window's pixel size.
#pragma once

#include <cstdint>

#include "resources/viewer_dialog_values.h"

namespace tolka {

// Window and dialog style bits, as the Windows window manager numbers them.
constexpr uint32_t WS_CAPTION = 0x00C00000;
constexpr uint32_t WS_SYSMENU = 0x00080000;
constexpr uint32_t DS_FIXEDSYS = 0x0008;
constexpr uint32_t DS_SETFONT = 0x0040;
constexpr uint32_t DS_CENTER = 0x0800;

struct DialogTemplate {
    uint16_t id;
    uint32_t style;
    uint32_t ex_style;
    uint32_t help_id;
    int16_t x;
    int16_t y;
    int16_t width_units;
    int16_t height_units;
    const char* caption;
    uint16_t font_points;
    uint16_t font_weight;
    bool font_italic;
    uint8_t font_charset;
    const char* font_face;
};

// Pixels per dialog-unit cell: the 8-point shell dialog font at 96 dpi has a
// base unit of 6 × 13 pixels, and one base unit is 4 × 8 dialog units.
struct DialogBaseUnits {
    int32_t x;
    int32_t y;
};
constexpr DialogBaseUnits SHELL_FONT_BASE_UNITS{6, 13};

struct ClientSize {
    int32_t width;
    int32_t height;
};

// Dialog units to pixels, rounding to nearest as the window manager does.
constexpr ClientSize dialog_client_size(const DialogTemplate& dialog,
                                        DialogBaseUnits base = SHELL_FONT_BASE_UNITS) {
    return ClientSize{(dialog.width_units * base.x * 2 + 4) / 8,
                      (dialog.height_units * base.y * 2 + 8) / 16};
}

// Template 9: the viewer window. A title bar with the system menu and close
// box, no minimise, maximise or sizing border; centred on the screen.
inline constexpr DialogTemplate VIEWER_DIALOG{
    .id = TOLKA_DIALOG_ID,
    .style = TOLKA_DIALOG_STYLE,
    .ex_style = 0,
    .help_id = 0,
    .x = 0,
    .y = 0,
    .width_units = TOLKA_DIALOG_WIDTH_UNITS,
    .height_units = TOLKA_DIALOG_HEIGHT_UNITS,
    .caption = TOLKA_DIALOG_CAPTION,
    .font_points = TOLKA_DIALOG_FONT_POINTS,
    .font_weight = TOLKA_DIALOG_FONT_WEIGHT,
    .font_italic = TOLKA_DIALOG_FONT_ITALIC != 0,
    .font_charset = TOLKA_DIALOG_FONT_CHARSET,
    .font_face = TOLKA_DIALOG_FONT_FACE,
};

}  // namespace tolka
