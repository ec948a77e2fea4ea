#include "tests/viewer/viewer_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "platform/directory.h"
#include "player/player.h"
#include "resources/dialog_template.h"
#include "tests/support/xm_writer.h"
#include "viewer/assets/tables.h"

namespace tolka {
namespace {

void write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void write_song(const std::filesystem::path& music, const std::string& relative,
                const std::string& title) {
    std::string path = relative;
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    XmSong song;
    song.title = title;
    const std::vector<uint8_t> bytes = write_xm(song);
    write_file(music / path, std::string(bytes.begin(), bytes.end()));
}

}  // namespace

std::string song_title(int index) {
    return "song " + std::to_string(index);
}

void ViewerTest::SetUp() {
    saved_directory_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "tolka-viewer-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    std::filesystem::create_directories(root_ / "ascii");
    headless_reset();
    viewer_state() = ViewerState{};
}

void ViewerTest::TearDown() {
    player_stop();
    headless_reset();
    viewer_state() = ViewerState{};
    std::filesystem::current_path(saved_directory_);
    std::filesystem::remove_all(root_);
}

void ViewerTest::write_art(const std::string& name, const std::string& text, bool in_root) {
    write_file(in_root ? root_ / name : root_ / "ascii" / name, text);
}

void ViewerTest::write_all_art() {
    for (int i = 0; i < ART_COUNT; ++i) write_art(ArtTable[i], "art " + std::to_string(i) + "\n");
}

void ViewerTest::write_all_songs() {
    for (int i = 0; i < SONG_COUNT; ++i) write_song(root_ / "music", SongTable[i], song_title(i));
    write_song(root_ / "music", ExtraSongPath, "bonus");
}

void ViewerTest::open_viewer(const std::filesystem::path& folder) {
    std::filesystem::current_path(folder.empty() ? root_ : folder);
    ASSERT_TRUE(current_directory(state().working_directory, PATH_CHARS));
    ASSERT_TRUE(headless_open(VIEWER_DIALOG, viewer_dialog_proc));
}

uint32_t ViewerTest::screen(int32_t x, int32_t y) const {
    return headless_framebuffer()[y * headless_client_width() + x];
}

bool ViewerTest::art_on_screen_matches_canvas(int32_t first_row) const {
    const Surface& canvas = viewer_state().art_canvas;
    const int32_t offset = viewer_state().scroll_offset;
    for (int32_t y = first_row; y < headless_client_height(); ++y) {
        const int32_t row = y - offset;
        for (int32_t x = 0; x < canvas.width; ++x) {
            const uint32_t expected =
                row < canvas.height ? canvas.pixels[row * canvas.width + x] : 0;
            if (screen(x, y) != expected) return false;
        }
    }
    return true;
}

bool ViewerTest::canvas_has_ink(int32_t top, int32_t bottom) {
    const Surface& canvas = state().art_canvas;
    for (int32_t i = top * canvas.width; i < bottom * canvas.width && i < canvas.pixel_count; ++i) {
        if (canvas.pixels[i] != 0) return true;
    }
    return false;
}

}  // namespace tolka
