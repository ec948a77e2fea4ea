// Choosing the format and the settings (SAUCE, then the user's overrides)
// and handing the file to its decoder.
#include "art/decode.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include "art/formats.h"
#include "art/sauce.h"

namespace tolka::art {
namespace {

constexpr int32_t ANSI_DEFAULT_COLUMNS = 80;
constexpr int32_t BIN_DEFAULT_COLUMNS = 160;
constexpr uint8_t ESCAPE = 27;

std::string lower_extension(std::string_view file_name) {
    const size_t dot = file_name.find_last_of('.');
    const size_t slash = file_name.find_last_of("/\\");
    if (dot == std::string_view::npos || (slash != std::string_view::npos && slash > dot))
        return {};
    std::string extension(file_name.substr(dot + 1));
    for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

bool starts_with_xbin_id(std::span<const uint8_t> bytes) {
    return bytes.size() >= 5 && std::memcmp(bytes.data(), "XBIN\x1A", 5) == 0;
}

bool holds_escape_sequence(std::span<const uint8_t> bytes) {
    for (size_t i = 0; i + 1 < bytes.size(); ++i) {
        if (bytes[i] == ESCAPE && bytes[i + 1] == '[') return true;
    }
    return false;
}

// The text formats end at the first EOF byte when the file has a SAUCE
// record: what follows it is never drawn.
std::span<const uint8_t> text_before_eof(std::span<const uint8_t> content) {
    const auto end = std::find(content.begin(), content.end(), END_OF_FILE_BYTE);
    return content.first(size_t(end - content.begin()));
}

// The width SAUCE gives a format, or 0.
int32_t sauce_columns(const std::optional<Sauce>& sauce, ArtFormat format) {
    if (!sauce) return 0;
    if (format == ArtFormat::bin) {
        return sauce->data_type == SAUCE_BINARY_TEXT ? 2 * sauce->file_type : 0;
    }
    return sauce->data_type == SAUCE_CHARACTER ? sauce->tinfo[0] : 0;
}

}  // namespace

ArtFormat detect_format(std::string_view file_name, std::span<const uint8_t> bytes) {
    if (starts_with_xbin_id(bytes)) return ArtFormat::xbin;
    const std::string extension = lower_extension(file_name);
    if (extension == "ans" || extension == "ice") return ArtFormat::ansi;
    if (extension == "bin") return ArtFormat::bin;
    if (extension == "xb") return ArtFormat::xbin;
    const SauceSplit split = split_sauce(bytes);
    if (split.sauce && split.sauce->data_type == SAUCE_BINARY_TEXT) return ArtFormat::bin;
    if (split.sauce && split.sauce->data_type == SAUCE_XBIN) return ArtFormat::xbin;
    return holds_escape_sequence(bytes.first(split.content_size)) ? ArtFormat::ansi
                                                                  : ArtFormat::plain_text;
}

DecodeResult decode_art(std::string_view file_name, std::span<const uint8_t> bytes,
                        const DecodeOverrides& overrides) {
    const ArtFormat format = detect_format(file_name, bytes);
    const SauceSplit split = split_sauce(bytes);
    const std::span<const uint8_t> content = bytes.first(split.content_size);
    const std::optional<Sauce>& sauce = split.sauce;

    int32_t columns = overrides.columns.value_or(sauce_columns(sauce, format));
    const bool sauce_ice = sauce && (sauce->flags & SAUCE_FLAG_ICE) != 0;
    const bool ice =
        overrides.ice_colours.value_or(sauce_ice || lower_extension(file_name) == "ice");

    DecodeResult result;
    switch (format) {
        case ArtFormat::plain_text:
            result.image = decode_plain_text(sauce ? text_before_eof(content) : content,
                                             columns > 0 ? std::optional(columns) : std::nullopt);
            break;
        case ArtFormat::ansi:
            if (columns <= 0) columns = ANSI_DEFAULT_COLUMNS;
            result.image = decode_ansi(text_before_eof(content), columns, ice);
            break;
        case ArtFormat::bin:
            if (columns <= 0) columns = BIN_DEFAULT_COLUMNS;
            result.image = decode_bin(content, columns, ice);
            break;
        case ArtFormat::xbin:
            result = decode_xbin(content, overrides.ice_colours);
            break;
    }
    if (!result.image) return result;

    ArtImage& image = *result.image;
    if (format != ArtFormat::xbin) image.ice_colours = ice;
    const std::optional<LetterSpacing> spacing = sauce ? sauce_spacing(*sauce) : std::nullopt;
    const std::optional<Aspect> aspect = sauce ? sauce_aspect(*sauce) : std::nullopt;
    image.spacing = overrides.spacing.value_or(spacing.value_or(LetterSpacing::eight));
    image.aspect = overrides.aspect.value_or(aspect.value_or(Aspect::none));
    image.font_name = overrides.font_name.value_or(sauce ? sauce->font_name : std::string());
    image.sauce = sauce;
    return result;
}

}  // namespace tolka::art
