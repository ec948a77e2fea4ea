#include "packs/web_listing.h"

#include <array>

namespace tolka {
namespace {

std::string escaped(std::string_view value) {
    std::string out;
    for (const char c : value) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            out += c;
        }
    }
    return out;
}

std::string unescaped(std::string_view value) {
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const char next = value[++i];
        out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return out;
}

void put(std::string& out, const char* key, std::string_view value) {
    out += key;
    out += ' ';
    out += escaped(value);
    out += '\n';
}

using ValueReader = bool (*)(Manifest& manifest, std::string value);

struct ListingKey {
    std::string_view key;
    bool names_entry;  // the value must be an entry of the pack
    ValueReader read;
};

const std::array<ListingKey, 6> LISTING_KEYS{{
    // title: the window caption's text.
    {"title", false, [](Manifest& m, std::string v) { return m.title = std::move(v), true; }},
    // art: the next art file in showing order.
    {"art", true, [](Manifest& m, std::string v) { return m.art.push_back(std::move(v)), true; }},
    // song: the next song of the playlist.
    {"song", true,
     [](Manifest& m, std::string v) { return m.playlist.push_back(std::move(v)), true; }},
    // bonus: the song Z plays.
    {"bonus", true, [](Manifest& m, std::string v) { return m.bonus = std::move(v), true; }},
    // credits: the upper scroller's text.
    {"credits", false, [](Manifest& m, std::string v) { return m.credits = std::move(v), true; }},
    // profile: classic or tracker.
    {"profile", false,
     [](Manifest& m, std::string v) {
         if (v != "classic" && v != "tracker") return false;
         m.profile = v == "classic" ? PlaybackProfile::classic : PlaybackProfile::tracker;
         return true;
     }},
}};

}  // namespace

std::string write_web_listing(const std::vector<WebFile>& files, const Manifest* manifest) {
    std::string out = std::string(WEB_LISTING_MAGIC) + "\n";
    for (const WebFile& file : files)
        put(out, ("file " + std::to_string(file.size)).c_str(), file.name);
    if (manifest == nullptr) return out;
    if (!manifest->title.empty()) put(out, "title", manifest->title);
    for (const std::string& name : manifest->art) put(out, "art", name);
    for (const std::string& name : manifest->playlist) put(out, "song", name);
    if (!manifest->bonus.empty()) put(out, "bonus", manifest->bonus);
    if (!manifest->credits.empty()) put(out, "credits", manifest->credits);
    if (manifest->profile) {
        put(out, "profile", *manifest->profile == PlaybackProfile::classic ? "classic" : "tracker");
    }
    return out;
}

ManifestReading read_web_listing_manifest(std::string_view listing, const Pack& pack) {
    const std::string_view magic = WEB_LISTING_MAGIC;
    if (listing.substr(0, magic.size()) != magic) return {{}, "pack.list: not a pack listing"};
    Manifest manifest;
    bool any = false;
    uint32_t line_number = 0;
    while (!listing.empty()) {
        const size_t end = listing.find('\n');
        const std::string_view line = listing.substr(0, end);
        listing = end == std::string_view::npos ? std::string_view() : listing.substr(end + 1);
        ++line_number;
        const size_t space = line.find(' ');
        if (line_number == 1 || space == std::string_view::npos) continue;
        const std::string_view key = line.substr(0, space);
        for (const ListingKey& row : LISTING_KEYS) {
            if (row.key != key) continue;
            std::string value = unescaped(line.substr(space + 1));
            const std::string where = "pack.list:" + std::to_string(line_number) + ": ";
            if (row.names_entry && pack.find(value) == nullptr) {
                return {{}, where + "'" + value + "' is not in the pack"};
            }
            if (!row.read(manifest, std::move(value)))
                return {{}, where + "a wrong " + std::string(row.key)};
            any = true;
        }
    }
    if (!any) return {};
    return {std::move(manifest), {}};
}

}  // namespace tolka
