// A viewer on the headless backend in a small pack built in a temporary
// folder: art files by name, songs whose titles say which entry they are.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/headless/headless_window.h"
#include "viewer/controller.h"

namespace tolka {

class ViewerTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes ascii/<name> (or <name> in the pack root when in_root).
    void write_art(const std::string& name, const std::string& text, bool in_root = false);
    // Every ArtTable entry, each starting with a line naming its index.
    void write_all_art();
    // Every song of SongTable titled "song N" and the bonus tune "bonus".
    void write_all_songs();

    // Runs viewer start-up in `folder` (default: the pack root) at virtual
    // time 0, with the keys scripted so far.
    void open_viewer(const std::filesystem::path& folder = {});
    void run_to(uint64_t ms) { headless_advance_to(ms); }

    ViewerState& state() { return viewer_state(); }
    uint32_t screen(int32_t x, int32_t y) const;
    // The art part of the client area equals the canvas drawn at the scroll
    // offset, for the rows [first_row, client height).
    bool art_on_screen_matches_canvas(int32_t first_row = 0) const;
    // Any non-black pixel in the canvas rows [top, bottom).
    bool canvas_has_ink(int32_t top, int32_t bottom);

    std::filesystem::path root_;

  private:
    std::filesystem::path saved_directory_;
};

std::string song_title(int index);

}  // namespace tolka
