#include "apps/tolka-render/batch.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "apps/common/output_path.h"
#include "apps/tolka-render/song_render.h"
#include "platform/interrupt.h"
#include "player/output/master_volume.h"

namespace tolka {

namespace {

constexpr const char* PROGRAM = "tolka-render";
constexpr auto PROGRESS_PERIOD = std::chrono::milliseconds(200);
constexpr size_t NOT_STARTED = SIZE_MAX;

// What one worker thread is doing, read by the progress line.
struct Slot {
    std::atomic<size_t> song{NOT_STARTED};
    std::atomic<uint32_t> percent{0};
};

struct Batch {
    const RenderOptions& options;
    std::atomic<size_t> next_song{0};
    std::atomic<size_t> finished{0};
    std::atomic<bool> failed{false};
    std::vector<Slot> slots;
    std::mutex report_lock;
    std::vector<std::string> reports;  // finished lines, printed by the main thread

    Batch(const RenderOptions& o, size_t workers) : options(o), slots(workers) {}

    void report(std::string line, bool failure) {
        if (failure) failed = true;
        std::lock_guard guard(report_lock);
        reports.push_back(std::move(line));
    }
};

std::string render_one(const std::string& song, const RenderOptions& options, Slot& slot,
                       bool& failed) {
    failed = true;
    const std::string path = batch_output_path(options, song);
    const std::string refused = output_problem(path, options.songs, options.force);
    if (!refused.empty()) return std::string(PROGRAM) + ": " + path + ": " + refused;
    LoadedSong loaded = load_song_file(song, master_volume_gain(options.volume_level),
                                       options.profile, options.separation);
    if (!loaded.state) return std::string(PROGRAM) + ": " + song + ": " + loaded.error;
    PlayerState& state = *loaded.state;
    const RenderPlan plan = plan_render(state, options);
    if (interrupt_signal() != 0) return std::string(PROGRAM) + ": " + song + ": interrupted";
    AudioOutput output;
    if (!output.open(path, options.output_kind)) {
        return std::string(PROGRAM) + ": " + path + ": " + output.error();
    }
    const RenderResult result = render_song(state, plan, output, [&](uint64_t frames) {
        slot.percent = static_cast<uint32_t>(frames * 100 / std::max<uint64_t>(plan.frames, 1));
    });
    if (result.write_failed || (result.interrupted && result.frames == 0)) {
        output.discard();
        return std::string(PROGRAM) + ": " + path + ": " +
               (result.write_failed ? output.error() : "interrupted");
    }
    if (!output.close()) return std::string(PROGRAM) + ": " + path + ": " + output.error();
    failed = false;
    char line[128];
    std::snprintf(line, sizeof line, ": %.3f s (%s)",
                  static_cast<double>(result.frames) / FRAMES_PER_SECOND,
                  result.interrupted ? "interrupted" : stop_reason_text(plan.reason));
    return song + " -> " + path + line;
}

void run_worker(Batch& batch, Slot& slot) {
    for (;;) {
        if (interrupt_signal() != 0) return;
        const size_t index = batch.next_song.fetch_add(1);
        if (index >= batch.options.songs.size()) break;
        slot.percent = 0;
        slot.song = index;
        bool failed = false;
        std::string line = render_one(batch.options.songs[index], batch.options, slot, failed);
        batch.report(std::move(line), failed);
        batch.finished.fetch_add(1);
    }
    slot.song = NOT_STARTED;
}

std::string song_name(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "[3/13] heroes04.xm 45%  heroes05.xm 12%"
void show_progress(Batch& batch) {
    std::string line = "[" + std::to_string(batch.finished.load()) + "/" +
                       std::to_string(batch.options.songs.size()) + "]";
    for (const Slot& slot : batch.slots) {
        const size_t song = slot.song.load();
        if (song == NOT_STARTED) continue;
        line += " " + song_name(batch.options.songs[song]) + " " +
                std::to_string(slot.percent.load()) + "%";
    }
    std::fprintf(stderr, "\r%s\x1b[K", line.c_str());
    std::fflush(stderr);
}

// Prints the finished songs' lines; a failure goes to standard error.
void print_reports(Batch& batch, bool progress) {
    std::vector<std::string> lines;
    {
        std::lock_guard guard(batch.report_lock);
        lines.swap(batch.reports);
    }
    for (const std::string& line : lines) {
        if (progress) std::fprintf(stderr, "\r\x1b[K");
        const bool error = line.rfind(PROGRAM, 0) == 0;
        std::fprintf(error ? stderr : stdout, "%s\n", line.c_str());
        std::fflush(error ? stderr : stdout);
    }
}

}  // namespace

int render_batch(const RenderOptions& options) {
    std::error_code error;
    std::filesystem::create_directories(options.output_dir, error);
    if (error) {
        std::fprintf(stderr, "%s: %s: %s\n", PROGRAM, options.output_dir.c_str(),
                     error.message().c_str());
        return 1;
    }
    const uint32_t cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t workers =
        std::min<size_t>(options.jobs != 0 ? options.jobs : cores, options.songs.size());
    Batch batch(options, workers);
    std::vector<std::thread> threads;
    for (Slot& slot : batch.slots)
        threads.emplace_back(run_worker, std::ref(batch), std::ref(slot));

    const bool progress = isatty(STDERR_FILENO) != 0;
    while (batch.finished.load() < options.songs.size() && interrupt_signal() == 0) {
        std::this_thread::sleep_for(PROGRESS_PERIOD);
        print_reports(batch, progress);
        if (progress) show_progress(batch);
    }
    for (std::thread& thread : threads) thread.join();
    print_reports(batch, progress);
    if (progress) std::fprintf(stderr, "\r\x1b[K");
    if (interrupt_signal() != 0) return interrupt_exit_code();
    return batch.failed ? 1 : 0;
}

}  // namespace tolka
