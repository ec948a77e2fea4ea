// The sound device in a web page: the looping buffer stays in the program's
// memory, and its blocks are sent in order to the page's AudioWorklet
// (web/tolka-audio.js) through the page, a few blocks ahead of what the
// worklet has played. The position is what the worklet reports it has
// played, so the player refills exactly the blocks that were heard. Each
// queued loop is a new generation; the worklet drops what it holds of an
// older one, and reports of an older one are ignored.
#include <emscripten.h>

#include <memory>

#include "platform/audio.h"
#include "platform/web/web_page.h"

namespace tolka {

struct AudioDevice {
    const uint8_t* loop = nullptr;  // the queued buffer; null while not queued
    uint32_t sent = 0;              // bytes of the loop sent to the worklet, wrapping
    uint32_t played = 0;            // bytes the worklet has played, wrapping
    uint32_t generation = 0;
};

namespace {

constexpr uint32_t BLOCK_BYTES = 4096;
// Sent ahead of the worklet: 8 of the ring's 16 blocks, 170 ms. The blocks
// after the one playing are the song's next ones once the refills have run;
// past half the ring a late refill could still be pending.
constexpr uint32_t LEAD_BYTES = 8 * BLOCK_BYTES;

struct WebAudio {
    std::unique_ptr<AudioDevice> device;  // the one open device
    uint32_t generations = 0;
    bool worklet_ready = false;
};

WebAudio& web_audio() {
    static WebAudio instance;
    return instance;
}

// clang-format off
EM_JS(void, page_audio_restart, (uint32_t generation), {
    Module.tolkaPage.audioRestart(generation);
});
EM_JS(void, page_audio_send, (uint32_t generation, const uint8_t* bytes, uint32_t count), {
    Module.tolkaPage.audioSend(generation, bytes, count);
});
// clang-format on

// Sends the loop's blocks up to LEAD_BYTES past the played position.
void send_ahead(AudioDevice& device) {
    if (device.loop == nullptr || !web_audio().worklet_ready) return;
    while (device.sent - device.played < LEAD_BYTES) {
        const uint32_t offset = device.sent % AUDIO_LOOP_BYTES;
        page_audio_send(device.generation, device.loop + offset, BLOCK_BYTES);
        device.sent += BLOCK_BYTES;
    }
}

}  // namespace

AudioDevice* audio_open() {
    WebAudio& audio = web_audio();
    if (audio.device) return nullptr;  // one device at a time, as the player opens it
    audio.device = std::make_unique<AudioDevice>();
    return audio.device.get();
}

bool audio_queue_loop(AudioDevice* device, const void* buffer, uint32_t bytes) {
    if (device == nullptr || buffer == nullptr || bytes != AUDIO_LOOP_BYTES) return false;
    device->loop = static_cast<const uint8_t*>(buffer);
    device->sent = 0;
    device->played = 0;
    device->generation = ++web_audio().generations;
    page_audio_restart(device->generation);
    send_ahead(*device);
    return true;
}

uint32_t audio_position_bytes(AudioDevice* device) {
    return device == nullptr ? 0 : device->played;
}

void audio_reset(AudioDevice* device) {
    if (device == nullptr || device->loop == nullptr) return;
    device->loop = nullptr;
    device->generation = ++web_audio().generations;
    page_audio_restart(device->generation);  // the worklet drops what it holds
}

void audio_close(AudioDevice* device) {
    WebAudio& audio = web_audio();
    if (device != nullptr && device == audio.device.get()) audio.device.reset();
}

}  // namespace tolka

extern "C" EMSCRIPTEN_KEEPALIVE void tolka_web_audio_played(uint32_t generation, uint32_t bytes) {
    using namespace tolka;
    AudioDevice* device = web_audio().device.get();
    if (device != nullptr && device->generation == generation) device->played = bytes;
    // The refills follow the device, then the blocks they made are sent.
    web_run_main_thread_work();
    if (device != nullptr && device == web_audio().device.get()) send_ahead(*device);
}

extern "C" EMSCRIPTEN_KEEPALIVE void tolka_web_audio_ready() {
    using namespace tolka;
    web_audio().worklet_ready = true;
    if (AudioDevice* device = web_audio().device.get()) send_ahead(*device);
}
