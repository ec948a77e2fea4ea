#include "apps/tolka-snap/art_picture.h"

#include <charconv>
#include <cstdint>

#include "apps/tolka-snap/png_file.h"
#include "viewer/art_render.h"
#include "viewer/controller.h"

namespace tolka {
namespace {

// libpng's default limit on a picture's rows and columns.
constexpr int64_t PNG_SIDE_LIMIT = 1000000;
constexpr int32_t MAX_COLUMNS = 65535;  // SAUCE's widest

// The names of the two built-in fonts, as SAUCE names that select them.
struct FontAlias {
    const char* alias;
    const char* font_name;
};
constexpr FontAlias FONT_ALIASES[] = {
    {"8x8", "IBM VGA50"},
    {"8x16", "IBM VGA"},
};

bool parse_columns(const std::string& value, art::DecodeOverrides& overrides) {
    int32_t columns = 0;
    const char* end = value.data() + value.size();
    const auto [last, failure] = std::from_chars(value.data(), end, columns);
    if (failure != std::errc{} || last != end || columns < 1 || columns > MAX_COLUMNS) return false;
    overrides.columns = columns;
    return true;
}

}  // namespace

// One row per option.
bool parse_art_option(const std::string& name, const std::string& value,
                      art::DecodeOverrides& overrides, std::string& error) {
    if (name == "--ice") {
        overrides.ice_colours = true;
    } else if (name == "--font") {
        overrides.font_name = value;
        for (const FontAlias& font : FONT_ALIASES) {
            if (value == font.alias) overrides.font_name = font.font_name;
        }
    } else if (name == "--columns") {
        if (!parse_columns(value, overrides)) {
            error = "--columns needs a width of 1 to 65535 characters, not '" + value + "'";
            return false;
        }
    } else if (name == "--spacing" && (value == "8" || value == "9")) {
        overrides.spacing = value == "8" ? art::LetterSpacing::eight : art::LetterSpacing::nine;
    } else if (name == "--aspect" && (value == "none" || value == "vga")) {
        overrides.aspect = value == "none" ? art::Aspect::none : art::Aspect::vga;
    } else {
        error = "bad " + name + " '" + value + "' (see --help)";
        return false;
    }
    return true;
}

bool draw_art_picture(const std::string& art_path, const std::string& png_path,
                      const art::DecodeOverrides& overrides, std::string& error) {
    uint64_t size = 0;
    const std::unique_ptr<char[]> bytes = read_text_file(art_path.c_str(), &size);
    if (!bytes) {
        error = "cannot read '" + art_path + "' (missing, unreadable or over 16 MiB)";
        return false;
    }
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.get());
    const art::DecodeResult decoded = art::decode_art(art_path, {data, size_t(size)}, overrides);
    if (!decoded.image) {
        error = art_path + ": " + decoded.error;
        return false;
    }
    const art::ArtImage& image = *decoded.image;
    const ArtFont font = image_font(image);
    const ArtLayout layout = art_layout(image, font);
    if (layout.width() <= 0 || layout.height() <= 0) {
        error = art_path + ": the file holds no characters to draw";
        return false;
    }
    if (layout.width() > PNG_SIDE_LIMIT || layout.height() > PNG_SIDE_LIMIT) {
        error = art_path + ": the picture would be " + std::to_string(layout.width()) + " x " +
                std::to_string(layout.height()) + " pixels, over the PNG writer's 1000000";
        return false;
    }
    // A still picture: blinking cells are drawn with their foreground.
    const bool written = write_png_rows(
        png_path.c_str(), static_cast<int32_t>(layout.width()),
        static_cast<int32_t>(layout.height()),
        [&](int32_t y, uint32_t* row) { render_art_row(image, font, layout, y, true, row); });
    if (!written) error = "cannot write '" + png_path + "'";
    return written;
}

}  // namespace tolka
