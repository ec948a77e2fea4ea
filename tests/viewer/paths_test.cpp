// Paths are working directory + folder + name in 260 characters; one that
// doesn't fit is never cut short: the load or song start fails instead.
// What the pack names must be a regular file, and a backslash in the pack
// folder's own name is part of that name.
#include <sys/stat.h>
#include <unistd.h>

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

TEST_F(ViewerTest, ABackslashInThePackFolderIsPartOfItsName) {
    // A decoy where the backslash taken as a separator would lead.
    std::filesystem::create_directories(root_ / "odd" / "pack" / "ascii");
    write_bytes(root_ / "odd" / "pack" / "ascii" / ArtTable[1], "decoy\n");
    const std::filesystem::path folder = root_ / "odd\\pack";
    write_bytes(folder / "ascii" / ArtTable[1], "kept\n");
    XmSong song;
    song.title = "kept";
    const std::vector<uint8_t> xm = write_xm(song);
    write_bytes(folder / "music" / "brisk" / "tideline.xm", std::string(xm.begin(), xm.end()));

    open_viewer(folder);
    EXPECT_STREQ(state().text, "kept\n");
    EXPECT_STREQ(player_get_title(), "kept");
}

// Ends the test process if the viewer waits on a file; a FIFO without a
// writer would otherwise hang the open forever.
class TimeLimit {
  public:
    explicit TimeLimit(unsigned seconds) { alarm(seconds); }
    ~TimeLimit() { alarm(0); }
};

TEST_F(ViewerTest, FifosAndDevicesInThePackAreRefusedAtOnce) {
    TimeLimit limit(20);
    write_art(ArtTable[2], "coast\n");
    ASSERT_EQ(mkfifo((root_ / "ascii" / ArtTable[1]).c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", root_ / "ascii" / ArtTable[3]);
    std::filesystem::create_directories(root_ / "music" / "brisk");
    ASSERT_EQ(mkfifo((root_ / "music" / "brisk" / "tideline.xm").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", root_ / "music" / "brisk" / "copperleaf.xm");
    headless_tap_key(VK_RIGHT, 100);  // to the regular file 2
    headless_tap_key(VK_RIGHT, 200);  // to /dev/zero
    headless_tap_key('S', 300);       // song 1: /dev/zero

    open_viewer();  // the FIFO information file and the FIFO first song
    EXPECT_STREQ(state().text, NO_FILE_TEXT);
    EXPECT_STREQ(player_get_title(), "");
    run_to(150);
    EXPECT_STREQ(state().text, "coast\n");
    run_to(350);
    EXPECT_EQ(state().art_index, 3);
    EXPECT_STREQ(state().text, "coast\n");  // the device was refused; the art stays
    EXPECT_EQ(state().song_index, 1);
    EXPECT_STREQ(player_get_title(), "");
}

}  // namespace
}  // namespace tolka
