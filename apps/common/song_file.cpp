#include "apps/common/song_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string_view>
#include <vector>

#include "player/formats/format_table.h"

namespace tolka {

namespace {

constexpr const char* NOT_A_MODULE = "not an XM, MOD, S3M or IT module";

struct KnownStart {
    std::string_view bytes;
    const char* kind;
};

// Files users mistake for songs, by their first bytes.
constexpr KnownStart KNOWN_STARTS[] = {
    {"\x89PNG\r\n\x1a\n", "a PNG image"},
    {"RIFF", "a RIFF file (WAV?)"},
    {"fLaC", "a FLAC file"},
    {"PK\x03\x04", "a ZIP archive"},
    {"\x1f\x8b", "a gzip file"},
    {"%PDF", "a PDF document"},
};

std::string first_bytes(const std::string& path, size_t count) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

}  // namespace

std::string song_file_problem(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return std::strerror(errno);
    if (!S_ISREG(info.st_mode)) return "not a regular file";
    return "";
}

std::string not_a_module_reason(const std::string& path) {
    const std::string start = first_bytes(path, FORMAT_PROBE_BYTES);
    std::vector<uint8_t> probe(FORMAT_PROBE_BYTES, 0);
    std::copy(start.begin(), start.end(), probe.begin());
    if (detect_song_format(probe.data()) != nullptr) return "";
    if (start.empty()) return std::string("an empty file, ") + NOT_A_MODULE;
    for (const KnownStart& known : KNOWN_STARTS) {
        if (std::string_view(start).starts_with(known.bytes)) {
            return std::string(known.kind) + ", " + NOT_A_MODULE;
        }
    }
    return NOT_A_MODULE;
}

}  // namespace tolka
