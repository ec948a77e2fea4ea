// ANSI art as ANSI.SYS draws it: characters at a cursor that wraps at the
// right edge, and escape sequences (ESC [ parameters final) that set colours
// and move the cursor. Every byte is read once and every sequence does a
// bounded amount of work, so the time is linear in the file's size.
#include <algorithm>
#include <array>

#include "art/cell_grid.h"
#include "art/formats.h"
#include "art/palette.h"

namespace tolka::art {
namespace {

constexpr uint8_t ESCAPE = 27;
constexpr int32_t TAB_STOP = 8;
constexpr size_t MAX_PARAMETERS = 16;     // more are read and dropped
constexpr int32_t MAX_PARAMETER = 65535;  // larger values are clamped
// Erasing writes cells that no byte of the file paid for; past this many
// erased cells in a file, further erases are skipped, so a file of repeated
// "erase display" sequences costs linear time.
constexpr int64_t ERASE_BUDGET = 16 * ART_MAX_CELLS;

struct Pen {
    uint8_t foreground = 7;  // VGA index 0..7
    uint8_t background = 0;  // VGA index 0..7
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    std::optional<uint32_t> foreground_rgb;  // a 24-bit or 256-colour foreground
    std::optional<uint32_t> background_rgb;
};

struct Parameters {
    std::array<int32_t, MAX_PARAMETERS> values{};
    size_t count = 0;
    // The n-th value, or `fallback` when missing or zero where zero means one.
    int32_t at(size_t n, int32_t fallback) const {
        return n < count && values[n] > 0 ? values[n] : fallback;
    }
    int32_t raw(size_t n) const { return n < count ? values[n] : 0; }
};

class Interpreter {
  public:
    Interpreter(int32_t columns, bool ice_colours) : grid_(columns), ice_(ice_colours) {}

    void run(std::span<const uint8_t> bytes);
    ArtImage take_image() { return grid_.take_image(); }

  private:
    size_t read_sequence(std::span<const uint8_t> bytes, size_t at);
    void dispatch(uint8_t final_byte, char private_marker, const Parameters& parameters);
    void select_graphic_rendition(const Parameters& parameters);
    size_t select_extended_colour(const Parameters& parameters, size_t at, bool foreground);
    void pablodraw_colour(const Parameters& parameters);
    void put(uint8_t glyph);
    Cell pen_cell(uint8_t glyph) const;
    void erase(int32_t from_x, int32_t from_y, int32_t to_x, int32_t to_y);
    void erase_display(int32_t mode);
    void erase_line(int32_t mode);
    void move_to(int64_t x, int64_t y);

    CellGrid grid_;
    bool ice_;
    Pen pen_;
    int32_t x_ = 0, y_ = 0;
    int32_t saved_x_ = 0, saved_y_ = 0;
    int64_t erase_budget_ = ERASE_BUDGET;
};

void Interpreter::run(std::span<const uint8_t> bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        const uint8_t byte = bytes[i];
        if (byte == ESCAPE && i + 1 < bytes.size() && bytes[i + 1] == '[') {
            i = read_sequence(bytes, i + 2);
            continue;
        }
        if (byte == ESCAPE && i + 1 < bytes.size() && bytes[i + 1] >= 0x20 && bytes[i + 1] < 0x7F) {
            i += 2;  // a two-byte escape (ESC M, ESC 7, ...): nothing we act on
            continue;
        }
        ++i;
        switch (byte) {
            case '\r':
                x_ = 0;
                break;  // carriage return
            case '\n':
                move_to(0, int64_t(y_) + 1);
                break;  // line feed starts the line
            case '\t':
                move_to((x_ / TAB_STOP + 1) * TAB_STOP, y_);
                break;
            case ESCAPE:
                break;  // an escape that starts no sequence is dropped
            default:
                put(byte);
                break;
        }
    }
}

// Reads the parameters, an optional private marker and the final byte of a
// sequence whose "ESC [" ends before `at`; returns where reading goes on. A
// byte that cannot be part of a sequence ends it unperformed and is read again
// as text.
size_t Interpreter::read_sequence(std::span<const uint8_t> bytes, size_t at) {
    Parameters parameters;
    char private_marker = 0;
    int32_t value = 0;
    bool has_value = false;
    while (at < bytes.size()) {
        const uint8_t byte = bytes[at];
        if (byte >= '0' && byte <= '9') {
            value = std::min(value * 10 + (byte - '0'), MAX_PARAMETER);
            has_value = true;
        } else if (byte == ';') {
            if (parameters.count < MAX_PARAMETERS) parameters.values[parameters.count++] = value;
            value = 0, has_value = false;
        } else if (byte >= 0x3C && byte <= 0x3F) {
            private_marker = char(byte);  // "<", "=", ">" or "?": modes we do not act on
        } else if (byte >= 0x20 && byte <= 0x2F) {
            private_marker = private_marker ? private_marker : char(byte);  // intermediates
        } else if (byte >= 0x40 && byte <= 0x7E) {
            if (has_value && parameters.count < MAX_PARAMETERS) {
                parameters.values[parameters.count++] = value;
            }
            dispatch(byte, private_marker, parameters);
            return at + 1;
        } else {
            return at;
        }
        ++at;
    }
    return at;
}

// One row per sequence; anything else is skipped.
void Interpreter::dispatch(uint8_t final_byte, char private_marker, const Parameters& parameters) {
    if (private_marker != 0) return;
    switch (final_byte) {
        case 'A':
            move_to(x_, int64_t(y_) - parameters.at(0, 1));
            break;  // cursor up
        case 'B':
            move_to(x_, int64_t(y_) + parameters.at(0, 1));
            break;  // cursor down
        case 'C':
            move_to(int64_t(x_) + parameters.at(0, 1), y_);
            break;  // cursor forward
        case 'D':
            move_to(int64_t(x_) - parameters.at(0, 1), y_);
            break;  // cursor back
        case 'H':   // cursor position
        case 'f':
            move_to(parameters.at(1, 1) - 1, parameters.at(0, 1) - 1);
            break;
        case 's':
            saved_x_ = x_, saved_y_ = y_;
            break;  // save the cursor
        case 'u':
            x_ = saved_x_, y_ = saved_y_;
            break;  // restore it
        case 'J':
            erase_display(parameters.raw(0));
            break;
        case 'K':
            erase_line(parameters.raw(0));
            break;
        case 'm':
            select_graphic_rendition(parameters);
            break;
        case 't':
            pablodraw_colour(parameters);
            break;  // ESC[0;R;G;Bt / ESC[1;R;G;Bt
        default:
            break;
    }
}

void Interpreter::select_graphic_rendition(const Parameters& parameters) {
    if (parameters.count == 0) {
        pen_ = Pen{};
        return;
    }
    for (size_t n = 0; n < parameters.count; ++n) {
        const int32_t code = parameters.values[n];
        if (code >= 30 && code <= 37) {
            pen_.foreground = ANSI_TO_VGA[size_t(code - 30)];
            pen_.foreground_rgb.reset();
        } else if (code >= 40 && code <= 47) {
            pen_.background = ANSI_TO_VGA[size_t(code - 40)];
            pen_.background_rgb.reset();
        } else if (code >= 90 && code <= 97) {
            pen_.foreground_rgb = VGA_PALETTE[ANSI_TO_VGA[size_t(code - 90)] + 8u];
        } else if (code >= 100 && code <= 107) {
            pen_.background_rgb = VGA_PALETTE[ANSI_TO_VGA[size_t(code - 100)] + 8u];
        } else if (code == 38 || code == 48) {
            n = select_extended_colour(parameters, n, code == 38);
        } else {
            switch (code) {
                case 0:
                    pen_ = Pen{};
                    break;
                case 1:
                    pen_.bold = true;
                    break;
                case 5:
                    pen_.blink = true;
                    break;
                case 7:
                    pen_.reverse = true;
                    break;
                case 22:
                    pen_.bold = false;
                    break;
                case 25:
                    pen_.blink = false;
                    break;
                case 27:
                    pen_.reverse = false;
                    break;
                case 39:
                    pen_.foreground = 7, pen_.foreground_rgb.reset();
                    break;
                case 49:
                    pen_.background = 0, pen_.background_rgb.reset();
                    break;
                default:
                    break;
            }
        }
    }
}

// SGR 38;5;N / 38;2;R;G;B (48 for the background) from parameter `at`;
// returns the index of its last parameter.
size_t Interpreter::select_extended_colour(const Parameters& parameters, size_t at,
                                           bool foreground) {
    std::optional<uint32_t>& target = foreground ? pen_.foreground_rgb : pen_.background_rgb;
    const int32_t form = parameters.raw(at + 1);
    if (form == 5 && at + 2 < parameters.count) {
        target = xterm_colour(uint8_t(std::min(parameters.raw(at + 2), 255)));
        return at + 2;
    }
    if (form == 2 && at + 4 < parameters.count) {
        auto channel = [&](size_t n) { return uint32_t(std::min(parameters.raw(n), 255)); };
        target = (channel(at + 2) << 16) | (channel(at + 3) << 8) | channel(at + 4);
        return at + 4;
    }
    return parameters.count;  // a malformed form ends the sequence
}

void Interpreter::pablodraw_colour(const Parameters& parameters) {
    if (parameters.count != 4) return;
    auto channel = [&](size_t n) { return uint32_t(std::min(parameters.raw(n), 255)); };
    const uint32_t rgb = (channel(1) << 16) | (channel(2) << 8) | channel(3);
    if (parameters.raw(0) == 0) pen_.background_rgb = rgb;
    if (parameters.raw(0) == 1) pen_.foreground_rgb = rgb;
}

// The pen's colours as ANSI.SYS resolves them: bold brightens the foreground;
// blink brightens the background with iCE colours and blinks the cell without;
// reverse swaps the two colours, each keeping the other's brightness.
Cell Interpreter::pen_cell(uint8_t glyph) const {
    Cell cell;
    cell.glyph = glyph;
    const bool bright_background = pen_.blink && ice_;
    uint32_t foreground =
        pen_.foreground_rgb.value_or(VGA_PALETTE[pen_.foreground + (pen_.bold ? 8u : 0u)]);
    uint32_t background =
        pen_.background_rgb.value_or(VGA_PALETTE[pen_.background + (bright_background ? 8u : 0u)]);
    if (pen_.reverse) {
        foreground =
            pen_.background_rgb.value_or(VGA_PALETTE[pen_.background + (pen_.bold ? 8u : 0u)]);
        background = pen_.foreground_rgb.value_or(
            VGA_PALETTE[pen_.foreground + (bright_background ? 8u : 0u)]);
    }
    cell.foreground = foreground;
    cell.background = background;
    cell.attributes = pen_.blink && !ice_ ? CELL_BLINK : 0;
    return cell;
}

// ANSI.SYS wraps at once: a character written in the last column sends the
// cursor to the start of the next line.
void Interpreter::put(uint8_t glyph) {
    if (Cell* cell = grid_.cell(x_, y_)) *cell = pen_cell(glyph);
    if (++x_ >= grid_.width()) x_ = 0, y_ = std::min(y_ + 1, grid_.max_rows());
}

void Interpreter::move_to(int64_t x, int64_t y) {
    x_ = int32_t(std::clamp<int64_t>(x, 0, grid_.width() - 1));
    y_ = int32_t(std::clamp<int64_t>(y, 0, grid_.max_rows()));
}

// Blanks the cells from (from_x, from_y) to (to_x, to_y) inclusive, in
// reading order, with the pen's background; rows not yet made are made only
// when the erase paints them with a colour other than black.
void Interpreter::erase(int32_t from_x, int32_t from_y, int32_t to_x, int32_t to_y) {
    const Cell blank = pen_cell(' ');
    const bool visible = blank.background != 0 || blank.attributes != 0;
    if (!visible) to_y = std::min(to_y, grid_.height() - 1);
    to_y = std::min(to_y, grid_.max_rows() - 1);
    for (int32_t y = from_y; y <= to_y; ++y) {
        const int32_t first = y == from_y ? from_x : 0;
        const int32_t last = y == to_y ? to_x : grid_.width() - 1;
        if (erase_budget_ < last - first + 1) return;
        erase_budget_ -= last - first + 1;
        for (int32_t x = first; x <= last; ++x) *grid_.cell(x, y) = blank;
    }
}

void Interpreter::erase_display(int32_t mode) {
    const int32_t last_x = grid_.width() - 1;
    const int32_t last_y = std::max(grid_.height() - 1, y_);
    switch (mode) {
        case 0:
            erase(x_, y_, last_x, last_y);
            break;  // cursor to the end
        case 1:
            erase(0, 0, x_, y_);
            break;  // start to the cursor
        case 2:     // everything; the cursor goes home
            erase(0, 0, last_x, last_y);
            x_ = 0, y_ = 0;
            break;
        default:
            break;
    }
}

void Interpreter::erase_line(int32_t mode) {
    switch (mode) {
        case 0:
            erase(x_, y_, grid_.width() - 1, y_);
            break;  // cursor to the end
        case 1:
            erase(0, y_, x_, y_);
            break;  // start to the cursor
        case 2:
            erase(0, y_, grid_.width() - 1, y_);
            break;  // the whole line
        default:
            break;
    }
}

}  // namespace

ArtImage decode_ansi(std::span<const uint8_t> content, int32_t columns, bool ice_colours) {
    Interpreter interpreter(columns, ice_colours);
    interpreter.run(content);
    return interpreter.take_image();
}

}  // namespace tolka::art
