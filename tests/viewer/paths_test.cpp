// Paths are working directory + folder + name in 260 characters; one that
// doesn't fit is never cut short: the load or song start fails instead.
#include <filesystem>
#include <fstream>
#include <string>

#include "player/player.h"
#include "tests/support/xm_writer.h"
#include "tests/viewer/viewer_fixture.h"
#include "viewer/assets/tables.h"

namespace tolka {
namespace {

// A folder below `base` whose absolute path is exactly `length` characters.
std::filesystem::path folder_of_length(const std::filesystem::path& base, size_t length) {
    std::string path = base.string();
    while (length - path.size() > 202) path += "/" + std::string(100, 'd');
    path += "/" + std::string(length - path.size() - 1, 'e');
    std::filesystem::create_directories(path);
    return path;
}

void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

struct PathCase {
    size_t directory_length;
    bool art_loads;
    bool song_plays;
};

class PathLimit : public ViewerTest, public ::testing::WithParamInterface<PathCase> {};

// "\ascii\tk-info.asc" adds 18 characters, "\music\brisk\tideline.xm" 24;
// with the terminator both must fit in 260.
TEST_P(PathLimit, LoadsOnlyWhatFits) {
    const PathCase& c = GetParam();
    const std::filesystem::path folder = folder_of_length(root_, c.directory_length);
    ASSERT_EQ(folder.string().size(), c.directory_length);
    write_bytes(folder / "ascii" / ArtTable[1], "fits\n");
    XmSong song;
    song.title = "fits";
    const std::vector<uint8_t> xm = write_xm(song);
    write_bytes(folder / "music" / "brisk" / "tideline.xm", std::string(xm.begin(), xm.end()));

    open_viewer(folder);
    EXPECT_STREQ(state().text, c.art_loads ? "fits\n" : NO_FILE_TEXT);
    EXPECT_STREQ(player_get_title(), c.song_plays ? "fits" : "");
}

INSTANTIATE_TEST_SUITE_P(Lengths, PathLimit,
                         ::testing::Values(PathCase{235, true, true}, PathCase{236, true, false},
                                           PathCase{241, true, false},
                                           PathCase{242, false, false}));

}  // namespace
}  // namespace tolka
