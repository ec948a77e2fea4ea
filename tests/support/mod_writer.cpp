#include "tests/support/mod_writer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "player/formats/mod/mod_periods.h"
#include "player/player.h"

namespace tolka {

namespace {

constexpr int ROWS = 64;

void put_text(std::vector<uint8_t>& out, const std::string& text, size_t width) {
    for (size_t i = 0; i < width; ++i) out.push_back(i < text.size() ? uint8_t(text[i]) : 0);
}

void put_be16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

void put_sample_header(std::vector<uint8_t>& out, const ModSample* sample) {
    if (sample == nullptr) {
        put_text(out, "", 22);
        put_be16(out, 0);
        out.push_back(0);
        out.push_back(0);
        put_be16(out, 0);
        put_be16(out, 1);  // the tracker's "no loop"
        return;
    }
    put_text(out, sample->name, 22);
    put_be16(out, sample->length_words.value_or(uint16_t((sample->values.size() + 1) / 2)));
    out.push_back(static_cast<uint8_t>(sample->finetune & 0x0F));
    out.push_back(sample->volume);
    put_be16(out, sample->loop_start_words.value_or(uint16_t(sample->loop_start / 2)));
    put_be16(out, uint16_t(std::max<uint32_t>(sample->loop_length / 2, 1)));
}

void put_cell(std::vector<uint8_t>& out, const ModCell& cell) {
    const uint16_t period = cell.period.value_or(mod_writer_period(cell.note));
    out.push_back(static_cast<uint8_t>((cell.sample & 0xF0) | (period >> 8 & 0x0F)));
    out.push_back(static_cast<uint8_t>(period));
    out.push_back(static_cast<uint8_t>((cell.sample & 0x0F) << 4 | (cell.effect & 0x0F)));
    out.push_back(cell.param);
}

}  // namespace

ModSample ModSample::looped(std::vector<int8_t> values, uint32_t start, uint32_t length) {
    ModSample sample;
    sample.values = std::move(values);
    sample.loop_start = start;
    sample.loop_length = length;
    return sample;
}

uint16_t mod_writer_period(uint8_t note) {
    return note == 0 ? 0 : static_cast<uint16_t>(mod_note_period(note, 0));
}

std::vector<uint8_t> write_mod(const ModSong& song) {
    const size_t sample_slots = song.tag.empty() ? 15 : 31;
    std::vector<uint8_t> out;
    put_text(out, song.title, 20);
    for (size_t i = 0; i < sample_slots; ++i) {
        put_sample_header(out, i < song.samples.size() ? &song.samples[i] : nullptr);
    }
    out.push_back(song.song_length.value_or(static_cast<uint8_t>(song.orders.size())));
    out.push_back(song.restart);
    for (size_t i = 0; i < 128; ++i) out.push_back(i < song.orders.size() ? song.orders[i] : 0);
    if (!song.tag.empty()) put_text(out, song.tag, 4);
    for (const ModPattern& pattern : song.patterns) {
        for (uint8_t row = 0; row < ROWS; ++row) {
            for (uint8_t channel = 0; channel < song.channels; ++channel) {
                const auto found = pattern.cells.find({row, channel});
                put_cell(out, found == pattern.cells.end() ? ModCell{} : found->second);
            }
        }
    }
    for (const ModSample& sample : song.samples) {
        for (int8_t value : sample.values) out.push_back(static_cast<uint8_t>(value));
        if (sample.values.size() % 2 != 0) out.push_back(0);
    }
    return out;
}

std::unique_ptr<PlayerState> try_load_mod_bytes(const std::vector<uint8_t>& bytes,
                                                LoadError& error) {
    auto state = make_player_state();
    error = open_song(*state, bytes.data(), bytes.size(), SOURCE_MEMORY);
    return state;
}

std::unique_ptr<PlayerState> load_mod_bytes(const std::vector<uint8_t>& bytes) {
    LoadError error = LoadError::none;
    auto state = try_load_mod_bytes(bytes, error);
    if (error != LoadError::none) ADD_FAILURE() << "song refused: " << load_error_text(error);
    return state;
}

}  // namespace tolka
