#include "player/formats/format_table.h"

#include "player/formats/mod/mod_format.h"
#include "player/song/loader_steps.h"

namespace tolka {

namespace {

// One row per format, tried in this order: the formats marked by an ID
// first, XM first of all; the untagged 15-sample MOD, told only by its
// header's plausible values, last.
constexpr FormatRow FORMATS[] = {
    {SongFormat::xm, "XM", detect_xm, read_xm_song},          // "Extended Module: " at 0
    {SongFormat::mod, "MOD", detect_tagged_mod, load_mod},    // a tag at 1080 ("M.K.", "8CHN")
    {SongFormat::mod, "MOD", detect_untagged_mod, load_mod},  // 15 samples, no tag
};

}  // namespace

const FormatRow* detect_song_format(const uint8_t* start) {
    for (const FormatRow& row : FORMATS) {
        if (row.detect(start)) return &row;
    }
    return nullptr;
}

const char* song_format_name(SongFormat format) {
    switch (format) {
        case SongFormat::xm:
            return "XM";
        case SongFormat::mod:
            return "MOD";
        case SongFormat::s3m:
            return "S3M";
        case SongFormat::it:
            return "IT";
    }
    return "unknown";
}

LoadError load_any_song(PlayerState& state) {
    state.source_open(state);
    uint8_t start[FORMAT_PROBE_BYTES];
    source_bytes(state, start, FORMAT_PROBE_BYTES);
    source_seek(state, 0, false);
    const FormatRow* row = detect_song_format(start);
    return row != nullptr ? row->load(state) : read_xm_song(state);
}

}  // namespace tolka
