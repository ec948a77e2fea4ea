// The listing of a pack made into a web page (tolka-pack --web): the files
// the page fetches, and the pack's manifest as tolka-pack read it, written
// out one value a line. The browser build has no TOML reader; it takes the
// manifest from here instead.
//
//   tolka-web-pack 1
//   file SIZE NAME        one per file, NAME from the pack's root
//   title TEXT            the manifest's values, when it has a sound one
//   art NAME              (one line per entry, in order)
//   song NAME
//   bonus NAME
//   credits TEXT
//   profile classic|tracker
//
// Backslash, carriage return and line feed in a value are written \\, \r
// and \n.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "packs/manifest.h"

namespace tolka {

inline constexpr char WEB_LISTING_MAGIC[] = "tolka-web-pack 1";
inline constexpr char WEB_LISTING_NAME[] = "pack.list";

struct WebFile {
    std::string name;
    uint64_t size = 0;
};

std::string write_web_listing(const std::vector<WebFile>& files, const Manifest* manifest);

// The manifest of a listing, every entry it names looked up in `pack`; no
// manifest (and no error) when the listing holds none, and an error line
// for a listing that is not one or names an entry the pack lacks.
ManifestReading read_web_listing_manifest(std::string_view listing, const Pack& pack);

}  // namespace tolka
