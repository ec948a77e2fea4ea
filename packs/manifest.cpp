#include "packs/manifest.h"

#include <toml++/toml.h>

#include "packs/limits.h"

namespace tolka {
namespace {

struct Fault {
    uint32_t line;
    std::string why;
};

using KeyReader = std::optional<Fault> (*)(const toml::node& value, const Pack& pack,
                                           Manifest& manifest);

uint32_t line_of(const toml::node& node) {
    return node.source().begin.line;
}

std::optional<Fault> wrong_type(const toml::node& node, const std::string& key,
                                const char* wanted) {
    return Fault{line_of(node), "'" + key + "' must be " + wanted};
}

std::optional<Fault> read_string(const toml::node& value, const std::string& key,
                                 std::string& out) {
    const auto* text = value.as_string();
    if (text == nullptr) return wrong_type(value, key, "a string");
    out = text->get();
    return std::nullopt;
}

std::optional<Fault> require_entry(const toml::node& value, const Pack& pack,
                                   const std::string& name) {
    if (pack.find(name) != nullptr) return std::nullopt;
    return Fault{line_of(value), "'" + name + "' is not in the pack"};
}

std::optional<Fault> read_entry_list(const toml::node& value, const std::string& key,
                                     const Pack& pack, std::vector<std::string>& out) {
    const auto* list = value.as_array();
    if (list == nullptr) return wrong_type(value, key, "a list of file names");
    for (const toml::node& item : *list) {
        std::string name;
        if (auto fault = read_string(item, key, name)) {
            fault->why = "'" + key + "' must list file names as strings";
            return fault;
        }
        if (auto fault = require_entry(item, pack, name)) return fault;
        out.push_back(name);
    }
    return std::nullopt;
}

std::optional<Fault> read_title(const toml::node& value, const Pack&, Manifest& manifest) {
    return read_string(value, "title", manifest.title);
}

std::optional<Fault> read_art(const toml::node& value, const Pack& pack, Manifest& manifest) {
    return read_entry_list(value, "art", pack, manifest.art);
}

std::optional<Fault> read_playlist(const toml::node& value, const Pack& pack, Manifest& manifest) {
    return read_entry_list(value, "playlist", pack, manifest.playlist);
}

std::optional<Fault> read_bonus(const toml::node& value, const Pack& pack, Manifest& manifest) {
    if (auto fault = read_string(value, "bonus", manifest.bonus)) return fault;
    return require_entry(value, pack, manifest.bonus);
}

std::optional<Fault> read_credits(const toml::node& value, const Pack&, Manifest& manifest) {
    return read_string(value, "credits", manifest.credits);
}

std::optional<Fault> read_profile(const toml::node& value, const Pack&, Manifest& manifest) {
    std::string name;
    if (auto fault = read_string(value, "profile", name)) return fault;
    // "described" is the old word for the classic profile.
    if (name == "classic" || name == "described") {
        manifest.profile = PlaybackProfile::classic;
    } else if (name == "tracker") {
        manifest.profile = PlaybackProfile::tracker;
    } else {
        return Fault{line_of(value), "'profile' is 'classic' or 'tracker', not '" + name + "'"};
    }
    return std::nullopt;
}

struct ManifestKey {
    std::string_view name;
    KeyReader read;
};

constexpr ManifestKey MANIFEST_KEYS[] = {
    {"title", read_title},        // the window caption: "tolka :: " + title
    {"art", read_art},            // art files in showing order
    {"playlist", read_playlist},  // songs in playing order
    {"bonus", read_bonus},        // the song Z plays
    {"credits", read_credits},    // the upper scroller's text
    {"profile", read_profile},    // classic or tracker playback
};

std::optional<Fault> read_key(const std::string_view key, const toml::node& value, const Pack& pack,
                              Manifest& manifest) {
    for (const ManifestKey& known : MANIFEST_KEYS) {
        if (known.name == key) return known.read(value, pack, manifest);
    }
    return Fault{line_of(value), "unknown key '" + std::string(key) + "'"};
}

ManifestReading set_aside(const Fault& fault) {
    return ManifestReading{std::nullopt, std::string(MANIFEST_NAME) + ":" +
                                             std::to_string(fault.line) + ": " + fault.why};
}

}  // namespace

ManifestReading parse_manifest(std::string_view text, const Pack& pack) {
    toml::table table;
    try {
        table = toml::parse(text, std::string_view(MANIFEST_NAME));
    } catch (const toml::parse_error& error) {
        return set_aside(Fault{error.source().begin.line, std::string(error.description())});
    }
    Manifest manifest;
    for (const auto& [key, value] : table) {
        if (auto fault = read_key(key.str(), value, pack, manifest)) return set_aside(*fault);
    }
    return ManifestReading{std::move(manifest), {}};
}

ManifestReading read_manifest(const Pack& pack) {
    if (pack.find(MANIFEST_NAME) == nullptr) return {};
    const EntryBytes bytes = pack.read(MANIFEST_NAME, PACK_MANIFEST_MAX_BYTES);
    if (!bytes.ok()) return ManifestReading{std::nullopt, bytes.error};
    const std::string_view text(reinterpret_cast<const char*>(bytes.bytes.data()),
                                bytes.bytes.size());
    return parse_manifest(text, pack);
}

}  // namespace tolka
