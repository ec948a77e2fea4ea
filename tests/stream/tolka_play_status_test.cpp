// tolka-play's status line and the song clock behind its time and bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/tolka-play/song_clock.h"
#include "apps/tolka-play/status_line.h"

namespace tolka {
namespace {

PlayStatus busy_status() {
    PlayStatus status;
    status.title = "A Rather Long Song Title For A Small Terminal";
    status.song_number = 12;
    status.song_count = 340;
    status.elapsed_ms = 65'000;
    status.length_ms = 200'000;
    status.pass = 2;
    status.position = 3 << 16 | 12;
    status.volume_level = 22;
    status.paused = true;
    status.profile = "described";
    return status;
}

// Never as wide as the terminal (its last column makes it wrap); the bar
// only where it leaves room for the title; the time, the pause and the loop
// at every width.
TEST(TolkaPlayStatus, FitsTheTerminalsWidth) {
    struct Case {
        size_t columns;
        bool bar;
        bool whole_title;
        const char* must_hold;
    };
    const Case cases[] = {
        {200, true, true, "  12/340  01:05 / 03:20 [#####-----------]  order 003 row 012  vol 22"},
        {80, false, false, "  12/340  01:05 / 03:20  order 003 row 012  vol 22"},
        {40, false, false, " 01:05/03:20 v22 paused loop 2"},
    };
    const PlayStatus status = busy_status();
    for (const Case& c : cases) {
        const std::string line = status_line(status, c.columns);
        EXPECT_LT(line.size(), c.columns) << line;
        EXPECT_EQ(line.find('[') != std::string::npos, c.bar) << line;
        EXPECT_EQ(line.find(status.title) != std::string::npos, c.whole_title) << line;
        EXPECT_EQ(line.rfind("A Rath", 0), 0u) << "the title comes first: " << line;
        EXPECT_NE(line.find(c.must_hold), std::string::npos) << c.columns << ": " << line;
        EXPECT_NE(line.find("paused"), std::string::npos) << line;
        EXPECT_NE(line.find("loop 2"), std::string::npos) << line;
    }
    // A short title leaves room for the bar at 80 columns: the profile's name
    // gives way first.
    PlayStatus plain = status;
    plain.title = "Aurora";
    plain.paused = false;
    plain.pass = 1;
    const std::string line = status_line(plain, 80);
    EXPECT_NE(line.find(" [#####"), std::string::npos) << line;
    EXPECT_EQ(line.find("described"), std::string::npos) << line;
    for (size_t columns = 0; columns < 200; ++columns) {
        EXPECT_LT(status_line(status, columns).size(), std::max<size_t>(columns, 2)) << columns;
    }
}

// A title's control bytes would move the cursor; its other bytes may take
// no column or two: only printable ASCII reaches the terminal.
TEST(TolkaPlayStatus, TitleShowsAsPrintableText) {
    PlayStatus status = busy_status();
    status.title = "evil\x1b[2J\xc3\xa9  ";
    const std::string line = status_line(status, 200);
    EXPECT_EQ(line.rfind("evil?[2J??  ", 0), 0u) << line;
}

// Four orders of 16 rows, 100 ms a row: 6.4 s played once.
SongClock four_order_clock(uint64_t loop_ms) {
    std::vector<RowTime> rows;
    for (uint32_t order = 0; order < 4; ++order) {
        for (uint32_t row = 0; row < 16; ++row) {
            rows.push_back({order << 16 | row, (order * 16 + row) * 100});
        }
    }
    return SongClock(rows, 6400, loop_ms);
}

constexpr uint32_t at(uint32_t order, uint32_t row) {
    return order << 16 | row;
}

TEST(TolkaPlayStatus, ClockFollowsThePlayersPosition) {
    SongClock clock = four_order_clock(0);
    clock.observe(at(0, 5), 0);
    EXPECT_EQ(clock.elapsed_ms(), 500u);
    // Order keys: the time moves with the order; a key's jump back is no loop.
    clock.jump_requested(3, 100);
    clock.observe(at(0, 6), 150);  // not heard yet
    clock.observe(at(3, 0), 300);
    EXPECT_EQ(clock.elapsed_ms(), 4800u);
    clock.jump_requested(1, 400);
    clock.observe(at(1, 0), 500);
    EXPECT_EQ(clock.elapsed_ms(), 1600u);
    EXPECT_EQ(clock.pass(), 1u);
    // A pattern loop goes back a few rows: no loop either.
    clock.observe(at(1, 12), 900);
    clock.observe(at(1, 4), 1000);
    EXPECT_EQ(clock.pass(), 1u);
    // The song's own loop.
    clock.observe(at(3, 15), 2000);
    clock.observe(at(0, 1), 2100);
    EXPECT_EQ(clock.elapsed_ms(), 100u);
    EXPECT_EQ(clock.pass(), 2u);
}

// Presses quicker than the device reaches each order all count: keys step
// from the order asked for last until the player is heard there, or a
// second has passed.
TEST(TolkaPlayStatus, OrderKeysStepFromTheOrderAskedFor) {
    SongClock clock = four_order_clock(0);
    clock.observe(at(0, 0), 0);
    for (uint32_t press = 1; press <= 3; ++press) {
        clock.jump_requested(clock.order() + 1, press * 50);
        clock.observe(at(0, press), press * 50 + 10);
    }
    EXPECT_EQ(clock.order(), 3u);
    clock.observe(at(0, 9), 1200);  // the jump never showed
    EXPECT_EQ(clock.order(), 0u);
}

// A loop back to a point late in the song goes back less than the whole song.
TEST(TolkaPlayStatus, LoopToALaterPointCounts) {
    SongClock clock = four_order_clock(3200);
    clock.observe(at(3, 15), 0);
    clock.observe(at(2, 0), 100);
    EXPECT_EQ(clock.pass(), 2u);
    EXPECT_EQ(clock.elapsed_ms(), 3200u);
}

}  // namespace
}  // namespace tolka
