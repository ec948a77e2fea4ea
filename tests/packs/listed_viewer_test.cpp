// The viewer on a listed pack, headless: a song's end starts the next one
// of the playlist, and files dropped on the window open as packs.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/headless/headless_audio.h"
#include "platform/headless/headless_window.h"
#include "player/player.h"
#include "resources/dialog_template.h"
#include "tests/packs/pack_builder.h"
#include "tests/support/xm_writer.h"
#include "viewer/assets/tables.h"
#include "viewer/controller.h"
#include "viewer/listed_pack.h"

namespace tolka {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

constexpr uint32_t AUDIO_BYTES_PER_MS = 48000 * 4 / 1000;

void play_one_ms(uint64_t) {
    headless_audio_play(AUDIO_BYTES_PER_MS);
}

// 48 rows at speed 1 and 255 BPM: played once through in 470 ms (the
// player refuses a song that ends within its first 341 ms of output). One
// that jumps back to its start at its last row never runs off its end.
std::string short_song(const std::string& title, bool jumps_back = false) {
    XmSong song;
    song.title = title;
    song.speed = 1;
    song.bpm = 255;
    song.patterns[0].rows = 48;
    if (jumps_back) song.patterns[0].set(47, 0, {0, 0, 0, 0x0B, 0});  // B00
    const std::vector<uint8_t> bytes = write_xm(song);
    return std::string(bytes.begin(), bytes.end());
}

class ListedViewerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        headless_reset();
        viewer_state() = ViewerState{};
    }
    void TearDown() override {
        player_stop();
        headless_reset();
        set_listed_pack(nullptr);
        viewer_state() = ViewerState{};
    }

    void open_viewer_on(const std::string& path) {
        ListedOpening opening = open_listed_pack(path);
        ASSERT_TRUE(opening.pack) << opening.error;
        set_listed_pack(std::move(opening.pack));
        // As viewer_main opens the window for a listed pack.
        DialogTemplate dialog = VIEWER_DIALOG;
        dialog.caption = listed_pack()->caption.c_str();
        ASSERT_TRUE(headless_open(dialog, viewer_dialog_proc));
    }

    void drop(const Names& paths) {
        DroppedPaths dropped{paths};
        send_message(headless_window(), WM_DROPFILES, reinterpret_cast<uintptr_t>(&dropped), 0);
    }

    std::string shown_art() const {
        const ListedPack* listed = listed_pack();
        if (listed == nullptr || listed->art.empty()) return {};
        return listed->art[static_cast<size_t>(viewer_state().art_index)];
    }
};

TEST_F(ListedViewerTest, ASongsEndStartsTheNextOnePassingOverOneThatDoesNotLoad) {
    const fs::path folder = test::scratch_folder("song-end");
    test::write_folder(folder, {{"1.xm", short_song("first")},
                                {"2.xm", "not a song at all"},
                                {"3.xm", short_song("third", true)}});
    headless_set_tick_hook(play_one_ms);
    open_viewer_on(folder.string());
    EXPECT_STREQ(player_get_title(), "first");
    // Titles seen at each key tick, without repeats.
    Names heard = {"first"};
    for (uint64_t ms = 100; ms <= 4000; ms += 100) {
        headless_advance_to(ms);
        const std::string title = player_get_title();
        if (!title.empty() && heard.back() != title) heard.push_back(title);
    }
    headless_set_tick_hook(nullptr);
    ASSERT_GE(heard.size(), 4u);
    EXPECT_EQ(Names(heard.begin(), heard.begin() + 4), (Names{"first", "third", "first", "third"}));
}

TEST_F(ListedViewerTest, UnicodeCreditsAreDrawnInCodePage437) {
    const fs::path root = test::scratch_folder("credits");
    // A UTF-8 description, and a pack name beyond ASCII when there is none.
    test::write_folder(root / "with",
                       {{"FILE_ID.DIZ", "\xe2\x80\x9cK\xc3\xa4se\xe2\x80\x9d \xe2\x96\x93"}});
    test::write_folder(root / "B\xc3\xa9la", {{"a.asc", "a"}});
    const std::string margin(27, ' ');
    EXPECT_EQ(open_listed_pack((root / "with").string()).pack->credits,
              margin + "\"K\x84se\" \xb2" + margin);
    EXPECT_EQ(open_listed_pack((root / "B\xc3\xa9la").string()).pack->credits,
              margin + "B\x82la : 1 art files, 0 songs" + margin);
}

TEST_F(ListedViewerTest, DroppedFilesOpenAsPacksAndWhatCannotOpenLeavesTheShownPack) {
    const fs::path root = test::scratch_folder("drops");
    test::write_folder(root / "start", {{"start.asc", "start\r\n"}});
    test::write_folder(root / "Second Pack", {{"a.asc", "a\r\n"},
                                              {"b.nfo", "b\r\n"},
                                              {"FILE_ID.DIZ", "second pack"},
                                              {"song.xm", short_song("second song")}});
    test::write_archive(root / "zipped.zip", test::ArchiveKind::zip,
                        {{"z1.asc", "z\r\n"}, {"tunes/z.xm", short_song("zipped song")}});
    test::write_folder(root / "loose", {{"one.ans", "1\r\n"}, {"tune.xm", short_song("loose")}});
    test::write_folder(root / "loose/more", {{"two.asc", "2\r\n"}});
    test::write_folder(root / "quarrelwood", {{std::string("ascii/") + ArtTable[1], "info\r\n"}});
    open_viewer_on((root / "start").string());
    EXPECT_STREQ(headless_caption(), "tolka :: start");

    struct Drop {
        const char* label;
        Names paths;
        const char* caption;
        const char* art;  // the art file shown
        Names art_list;
        const char* title;  // the song that plays
    };
    const Drop drops[] = {
        {"a folder",
         {(root / "Second Pack").string()},
         "tolka :: Second Pack",
         "FILE_ID.DIZ",
         {"FILE_ID.DIZ", "b.nfo", "a.asc"},
         "second song"},
        {"an archive",
         {(root / "zipped.zip").string()},
         "tolka :: zipped",
         "z1.asc",
         {"z1.asc"},
         "zipped song"},
        {"one art file: its folder, starting on it",
         {(root / "Second Pack/a.asc").string()},
         "tolka :: Second Pack",
         "a.asc",
         {"FILE_ID.DIZ", "b.nfo", "a.asc"},
         "second song"},
        {"several files and a folder: one pack of them, the archive left out",
         {(root / "loose/one.ans").string(), (root / "loose/tune.xm").string(),
          (root / "loose/more").string(), (root / "zipped.zip").string()},
         "tolka :: loose",
         "more/two.asc",
         {"more/two.asc", "one.ans"},
         "loose"},
        {"nothing there: the shown pack stays",
         {(root / "gone").string()},
         "tolka :: loose",
         "more/two.asc",
         {"more/two.asc", "one.ans"},
         "loose"},
    };
    for (const Drop& d : drops) {
        SCOPED_TRACE(d.label);
        drop(d.paths);
        EXPECT_STREQ(headless_caption(), d.caption);
        ASSERT_NE(listed_pack(), nullptr);
        EXPECT_EQ(listed_pack()->art, d.art_list);
        EXPECT_EQ(shown_art(), d.art);
        EXPECT_STREQ(player_get_title(), d.title);
        EXPECT_EQ(viewer_state().art_style, ArtStyle::file_colours);
    }
    // The quarrelwood layout is shown through the built-in tables, as on
    // the command line.
    drop({(root / "quarrelwood").string()});
    EXPECT_EQ(listed_pack(), nullptr);
    EXPECT_STREQ(headless_caption(), VIEWER_DIALOG.caption);
    EXPECT_EQ(viewer_state().art_style, ArtStyle::ramp);
    EXPECT_EQ(viewer_state().credits_text, nullptr);
    ASSERT_TRUE(viewer_state().text_buffer);
    EXPECT_STREQ(viewer_state().text_buffer.get(), "info\r\n");
}

}  // namespace
}  // namespace tolka
