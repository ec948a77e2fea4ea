#include "apps/tolka-snap/state_json.h"

#include <cstdio>
#include <cstring>

#include "player/player.h"
#include "viewer/fonts.h"

namespace tolka {
namespace {

// Bytes outside printable ASCII are written as \u00XX (taken as Latin-1),
// so the line is valid JSON whatever the title holds.
std::string quoted(const char* text, size_t limit) {
    std::string out = "\"";
    for (size_t i = 0; i < limit && text[i] != '\0'; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += static_cast<char>(byte);
        } else if (byte >= 0x20 && byte < 0x7F) {
            out += static_cast<char>(byte);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            out += escape;
        }
    }
    return out + "\"";
}

std::string quoted(const std::string& text) {
    return quoted(text.c_str(), text.size());
}

// The shown file's SAUCE record, or null.
std::string sauce_json(const ViewerState& state) {
    if (!state.art_image || !state.art_image->sauce) return "null";
    const art::Sauce& sauce = *state.art_image->sauce;
    std::string json = "{\"title\":" + quoted(sauce.title);
    json += ",\"author\":" + quoted(sauce.author);
    json += ",\"group\":" + quoted(sauce.group);
    json += ",\"date\":" + quoted(sauce.date);
    json += ",\"data_type\":" + std::to_string(sauce.data_type);
    json += ",\"file_type\":" + std::to_string(sauce.file_type);
    json += ",\"tinfo\":[";
    for (int i = 0; i < 4; ++i) json += (i ? "," : "") + std::to_string(sauce.tinfo[i]);
    json += "],\"flags\":" + std::to_string(sauce.flags);
    json += ",\"font_name\":" + quoted(sauce.font_name);
    json += ",\"comments\":[";
    for (size_t i = 0; i < sauce.comments.size(); ++i) {
        json += (i ? "," : "") + quoted(sauce.comments[i]);
    }
    return json + "]}";
}

}  // namespace

std::string state_json(const ViewerState& state) {
    const char* title = player_get_title();
    std::string json = "{";
    json += "\"art_index\":" + std::to_string(state.art_index);
    json += ",\"song_index\":" + std::to_string(state.song_index);
    json += ",\"scroll_offset\":" + std::to_string(state.scroll_offset);
    json += ",\"line_count\":" + std::to_string(state.line_count);
    json += std::string(",\"font\":") + (font437_selected(state) ? "\"font437\"" : "\"latin1\"");
    json += ",\"title_line\":" + quoted(state.title_line, TITLE_LINE_CHARS);
    json += ",\"player_title\":" + quoted(title == nullptr ? "" : title, 64);
    json += ",\"position\":" + std::to_string(player_get_position());
    json += ",\"elapsed_ms\":" + std::to_string(player_get_elapsed_ms());
    json += ",\"sauce\":" + sauce_json(state);
    // A pack with its own credits (any but the quarrelwood pack).
    if (state.credits_text != nullptr) {
        json += ",\"credits\":" + quoted(state.credits_text, state.credits_size);
        json += std::string(",\"art_style\":") +
                (state.art_style == ArtStyle::file_colours ? "\"file_colours\"" : "\"ramp\"");
    }
    return json + "}";
}

}  // namespace tolka
