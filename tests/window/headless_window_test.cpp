// The dialog loop of the headless window with a handler that records what
// it is sent.
#include "platform/headless/headless_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dialog_core.h"
#include "platform/window.h"
#include "resources/dialog_template.h"

namespace tolka {
namespace {

struct Received {
    uint64_t at_ms;
    uint32_t message;
    uintptr_t wparam;
};

std::vector<Received> received;
// What the handler does on a timer: the test sets it.
void (*on_timer)(WindowHandle, uintptr_t) = nullptr;

intptr_t recording_proc(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t) {
    received.push_back(Received{headless_now_ms(), message, wparam});
    if (message == WM_TIMER && on_timer != nullptr) on_timer(window, wparam);
    return message == WM_PAINT || message == WM_TIMER || message == 99 ? 1 : 0;
}

class HeadlessWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        headless_reset();
        received.clear();
        on_timer = nullptr;
    }
    void TearDown() override { headless_reset(); }

    static std::vector<Received> of(uint32_t message) {
        std::vector<Received> matching;
        for (const Received& r : received) {
            if (r.message == message) matching.push_back(r);
        }
        return matching;
    }
};

TEST_F(HeadlessWindow, InitialisesThenPaintsTheClientArea) {
    ASSERT_TRUE(headless_open(VIEWER_DIALOG, recording_proc));
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].message, WM_INITDIALOG);
    EXPECT_EQ(received[1].message, WM_PAINT);
    const Rect client = client_rect(headless_window());
    EXPECT_EQ(client.right, 842);
    EXPECT_EQ(client.bottom, 567);
    EXPECT_EQ(headless_client_width(), 842);
    EXPECT_EQ(headless_client_height(), 567);
}

TEST_F(HeadlessWindow, TimersFireByPeriodEarliestFirstAndRepaintsCoalesce) {
    on_timer = [](WindowHandle window, uintptr_t) {
        invalidate_rect(window, Rect{0, 0, 10, 10});
        invalidate_rect(window, Rect{5, 5, 900, 900});
    };
    ASSERT_TRUE(headless_open(VIEWER_DIALOG, recording_proc));
    set_timer(headless_window(), 7, 25);
    set_timer(headless_window(), 3, 10);
    received.clear();
    headless_advance_to(50);

    std::vector<std::pair<uint64_t, uintptr_t>> timers;
    for (const Received& r : of(WM_TIMER)) timers.emplace_back(r.at_ms, r.wparam);
    const std::vector<std::pair<uint64_t, uintptr_t>> expected{{10, 3}, {20, 3}, {25, 7}, {30, 3},
                                                               {40, 3}, {50, 7}, {50, 3}};
    EXPECT_EQ(timers, expected);
    // One paint per millisecond that had timers, however many requests.
    EXPECT_EQ(of(WM_PAINT).size(), 6u);
}

TEST_F(HeadlessWindow, SendMessageRunsTheHandlerAtOnce) {
    ASSERT_TRUE(headless_open(VIEWER_DIALOG, recording_proc));
    received.clear();
    EXPECT_EQ(send_message(headless_window(), 99, 5, 0), 1);
    EXPECT_EQ(send_message(headless_window(), 98, 5, 0), 0);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].message, 99u);
}

TEST_F(HeadlessWindow, EndDialogStopsTheLoopAfterTheHandlerReturns) {
    on_timer = [](WindowHandle window, uintptr_t) { end_dialog(window, 7); };
    ASSERT_TRUE(headless_open(VIEWER_DIALOG, recording_proc));
    set_timer(headless_window(), 1, 30);
    set_timer(headless_window(), 2, 30);
    received.clear();
    headless_advance_to(1000);
    EXPECT_TRUE(headless_dialog_ended());
    EXPECT_EQ(headless_dialog_result(), 7);
    EXPECT_EQ(headless_now_ms(), 30u);
    ASSERT_EQ(received.size(), 1u);  // neither the second timer nor a paint
}

// A tap counts once at the next query; a hold counts while down and once
// more for its press if nobody looked while it was down.
TEST_F(HeadlessWindow, KeyTapsAndHolds) {
    headless_tap_key('S', 5);
    headless_hold_key(VK_DOWN, 10, 20);
    headless_hold_key(VK_UP, 30, 32);
    ASSERT_TRUE(headless_open(VIEWER_DIALOG, recording_proc));

    headless_advance_to(4);
    EXPECT_FALSE(key_down('S'));
    headless_advance_to(6);
    EXPECT_TRUE(key_down('S'));
    EXPECT_FALSE(key_down('S'));

    headless_advance_to(15);
    EXPECT_TRUE(key_down(VK_DOWN));
    EXPECT_TRUE(key_down(VK_DOWN));
    headless_advance_to(20);
    EXPECT_FALSE(key_down(VK_DOWN));

    headless_advance_to(40);  // Up went down and up unseen
    EXPECT_TRUE(key_down(VK_UP));
    EXPECT_FALSE(key_down(VK_UP));
    EXPECT_FALSE(key_down(-1));
    EXPECT_FALSE(key_down(100000));
}

TEST_F(HeadlessWindow, SurfacesAreZeroFilledAndBounded) {
    Surface surface{};
    ASSERT_TRUE(surface_create(surface, nullptr, 650, 800));
    EXPECT_EQ(surface.pixel_count, 650 * 800);
    for (int32_t i = 0; i < surface.pixel_count; ++i) ASSERT_EQ(surface.pixels[i], 0u);

    for (const auto& [width, height] : {std::pair{0, 10}, {10, -1}, {65536, 1025}}) {
        EXPECT_FALSE(surface_create(surface, nullptr, width, height)) << width << "x" << height;
        EXPECT_EQ(surface.pixels, nullptr);
        EXPECT_EQ(surface.pixel_count, 0);
    }
}

// What a paint changed is what the SDL backend puts on screen: a repaint
// that changes nothing marks nothing, a panel frame marks its own rows.
Surface painted_art{};
Surface painted_panel{};
int32_t painted_scroll = 0;

intptr_t painting_proc(WindowHandle window, uint32_t message, uintptr_t, intptr_t) {
    if (message == WM_PAINT) paint_window(window, painted_art, painted_panel, painted_scroll);
    return message == WM_PAINT ? 1 : 0;
}

TEST_F(HeadlessWindow, PaintsMarkOnlyTheRowsTheyChange) {
    ASSERT_TRUE(surface_create(painted_art, nullptr, 650, 800));
    ASSERT_TRUE(surface_create(painted_panel, nullptr, 200, 640));
    painted_art.pixels[0] = 0xFFFFFF;
    ASSERT_TRUE(headless_open(VIEWER_DIALOG, painting_proc));
    DialogCore& core = dialog_core(headless_window());
    WindowHandle window = headless_window();
    const auto repaint = [&] {
        core.changed = false;
        invalidate_rect(window, client_rect(window));
        headless_advance_to(headless_now_ms() + 1);
    };
    repaint();
    EXPECT_FALSE(core.changed);

    painted_panel.pixels[100 * 200 + 5] = 0x123456;
    painted_panel.pixels[300 * 200 + 191] = 0x123456;  // the last column inside the window
    repaint();
    ASSERT_TRUE(core.changed);
    EXPECT_EQ(core.changed_rect.left, 650);
    EXPECT_EQ(core.changed_rect.right, 842);
    EXPECT_EQ(core.changed_rect.top, 100);
    EXPECT_EQ(core.changed_rect.bottom, 301);

    painted_scroll = -8;  // the art moves up: its first row leaves row 0
    repaint();
    ASSERT_TRUE(core.changed);
    EXPECT_EQ(core.changed_rect.left, 0);
    EXPECT_EQ(core.changed_rect.right, 650);
    EXPECT_EQ(core.changed_rect.top, 0);
    EXPECT_EQ(core.changed_rect.bottom, 1);
    EXPECT_EQ(headless_framebuffer()[0], 0u);
    surface_release(painted_art);
    surface_release(painted_panel);
}

}  // namespace
}  // namespace tolka
