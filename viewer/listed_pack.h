// A pack other than the quarrelwood pack, as the viewer shows it: the art
// and songs the packs library lists (or its manifest names), the credits
// text and caption, and the one song it holds while that plays. Without a
// listed pack the viewer shows the quarrelwood pack through its built-in
// tables.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "packs/pack.h"

namespace tolka {

struct ListedPack {
    std::unique_ptr<Pack> pack;
    std::vector<std::string> art;
    std::vector<std::string> songs;
    std::string bonus;    // empty: Z plays nothing
    std::string credits;  // the upper scroller's text, zero-terminated by std::string
    std::string caption;  // the window caption
    bool tracker = true;  // songs in the tracker profile
    int32_t start_art = 0;
    int32_t start_song = 0;
    // The playing song's bytes, kept while it plays.
    std::vector<uint8_t> song_bytes;
    // A song of the playlist started and has not been replaced since: when
    // it ends, the next one starts.
    bool song_running = false;
};

struct ListedOpening {
    std::unique_ptr<ListedPack> pack;
    std::string error;               // one line when nothing could be opened
    std::vector<std::string> notes;  // skipped entries, a manifest set aside
};

// A folder, an archive, or one art or song file (its folder becomes the
// pack and the viewer starts on that file).
ListedOpening open_listed_pack(const std::string& path);
// What was dropped on the window: one path opens as open_listed_pack, several
// make one pack of those files (open_pack_files).
ListedOpening open_dropped_pack(const std::vector<std::string>& paths);
// The viewer's form of an opened pack: its manifest applied when it has a
// sound one, else the pack's own order, tracker profile and credits.
ListedOpening listed_from(std::unique_ptr<Pack> pack);

// The pack appended to a fused program's own file; no pack and no error
// when the file has none.
ListedOpening open_fused_pack(const std::string& program_file);

// The pack the viewer shows; null for the quarrelwood pack.
ListedPack* listed_pack();
void set_listed_pack(std::unique_ptr<ListedPack> pack);

}  // namespace tolka
