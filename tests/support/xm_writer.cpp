#include "tests/support/xm_writer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tolka {

namespace {

constexpr uint32_t INSTRUMENT_HEADER_BYTES = 263;
constexpr uint32_t EMPTY_INSTRUMENT_HEADER_BYTES = 29;

class ByteWriter {
  public:
    explicit ByteWriter(std::vector<uint8_t>& out) : out_(out) {}
    void u8(uint8_t value) { out_.push_back(value); }
    void u16(uint16_t value) {
        u8(static_cast<uint8_t>(value));
        u8(static_cast<uint8_t>(value >> 8));
    }
    void u32(uint32_t value) {
        u16(static_cast<uint16_t>(value));
        u16(static_cast<uint16_t>(value >> 16));
    }
    void text(const std::string& value, size_t width) {
        for (size_t i = 0; i < width; ++i) u8(i < value.size() ? uint8_t(value[i]) : 0);
    }
    void bytes(const std::vector<uint8_t>& values) {
        out_.insert(out_.end(), values.begin(), values.end());
    }
    // Pads or cuts what was written since `start` to exactly `size` bytes.
    void fit(size_t start, size_t size) { out_.resize(start + size, 0); }
    size_t size() const { return out_.size(); }

  private:
    std::vector<uint8_t>& out_;
};

uint16_t channel_count_of(const XmSong& song) {
    return song.channels & 0xFF;
}

void write_song_header(ByteWriter& w, const XmSong& song) {
    const size_t start = w.size();
    w.text("Extended Module: ", 17);
    w.text(song.title, 20);
    w.u8(0x1A);
    w.text(song.tracker, 20);
    w.u16(song.version);
    w.u32(song.header_size);
    w.u16(song.song_length.value_or(static_cast<uint16_t>(song.orders.size())));
    w.u16(song.restart);
    w.u16(song.channels);
    w.u16(song.pattern_count.value_or(static_cast<uint16_t>(song.patterns.size())));
    w.u16(song.instrument_count.value_or(static_cast<uint16_t>(song.instruments.size())));
    w.u16(song.flags);
    w.u16(song.speed);
    w.u16(song.bpm);
    for (size_t i = 0; i < 256; ++i) w.u8(i < song.orders.size() ? song.orders[i] : 0);
    // The first pattern starts at 60 + header size.
    w.fit(start, 60 + size_t{song.header_size});
}

void encode_cell(std::vector<uint8_t>& out, const XmCell& cell, XmCellPacking packing) {
    const uint8_t fields[5] = {cell.note, cell.instrument, cell.volume, cell.effect, cell.param};
    if (packing == XmCellPacking::raw) {
        out.insert(out.end(), fields, fields + 5);
        return;
    }
    uint8_t mask = 0x80;
    for (int i = 0; i < 5; ++i)
        if (fields[i] != 0) mask |= uint8_t(1u << i);
    out.push_back(mask);
    for (int i = 0; i < 5; ++i)
        if (fields[i] != 0) out.push_back(fields[i]);
}

std::vector<uint8_t> encode_cells(const XmPattern& pattern, uint16_t channels) {
    std::vector<uint8_t> out;
    if (pattern.packing == XmCellPacking::none) return out;
    for (uint16_t row = 0; row < pattern.rows; ++row) {
        for (uint16_t channel = 0; channel < channels; ++channel) {
            auto found = pattern.cells.find({row, channel});
            encode_cell(out, found == pattern.cells.end() ? XmCell{} : found->second,
                        pattern.packing);
        }
    }
    return out;
}

void write_pattern(ByteWriter& w, const XmPattern& pattern, uint16_t channels) {
    const std::vector<uint8_t> data = pattern.data.value_or(encode_cells(pattern, channels));
    w.u32(pattern.header_length);
    w.u8(0);
    w.u16(pattern.rows);
    w.u16(pattern.packed_size.value_or(static_cast<uint16_t>(data.size())));
    w.bytes(data);
}

void write_envelope_points(ByteWriter& w, const XmEnvelope& envelope) {
    for (size_t i = 0; i < 12; ++i) {
        const XmEnvelopePoint point =
            i < envelope.points.size() ? envelope.points[i] : XmEnvelopePoint{};
        w.u16(point.tick);
        w.u16(point.value);
    }
}

uint8_t point_count_of(const XmEnvelope& envelope) {
    return envelope.point_count.value_or(
        static_cast<uint8_t>(std::min<size_t>(envelope.points.size(), 12)));
}

uint32_t sample_length_bytes(const XmSample& sample) {
    if (sample.length_bytes) return *sample.length_bytes;
    if (sample.packing == PACKED_4BIT) return uint32_t(sample.packed_bytes.size() * 2);
    return uint32_t(sample.values.size() * (sample.is_16bit ? 2 : 1));
}

void write_instrument_header(ByteWriter& w, const XmInstrument& instrument) {
    const size_t start = w.size();
    const uint32_t header_size = instrument.header_size.value_or(
        instrument.samples.empty() ? EMPTY_INSTRUMENT_HEADER_BYTES : INSTRUMENT_HEADER_BYTES);
    w.u32(header_size);
    w.text(instrument.name, 22);
    w.u8(instrument.type);
    w.u16(instrument.sample_count.value_or(static_cast<uint16_t>(instrument.samples.size())));
    w.u32(instrument.sample_header_size);
    for (uint8_t index : instrument.sample_map) w.u8(index);
    write_envelope_points(w, instrument.volume_envelope);
    write_envelope_points(w, instrument.panning_envelope);
    w.u8(point_count_of(instrument.volume_envelope));
    w.u8(point_count_of(instrument.panning_envelope));
    for (const XmEnvelope* envelope : {&instrument.volume_envelope, &instrument.panning_envelope}) {
        w.u8(envelope->sustain);
        w.u8(envelope->loop_start);
        w.u8(envelope->loop_end);
    }
    w.u8(instrument.volume_envelope.type);
    w.u8(instrument.panning_envelope.type);
    w.u8(instrument.vibrato_type);
    w.u8(instrument.vibrato_sweep);
    w.u8(instrument.vibrato_depth);
    w.u8(instrument.vibrato_rate);
    w.u16(instrument.fadeout);
    w.fit(start, header_size);
}

void write_sample_header(ByteWriter& w, const XmSample& sample, uint32_t header_size) {
    const size_t start = w.size();
    const uint32_t unit = sample.is_16bit ? 2 : 1;
    w.u32(sample_length_bytes(sample));
    w.u32(sample.loop_start * unit);
    w.u32(sample.loop_length * unit);
    w.u8(sample.volume);
    w.u8(static_cast<uint8_t>(sample.finetune));
    w.u8(sample.type_byte.value_or(
        static_cast<uint8_t>((sample.loop_type & 3) | (sample.is_16bit ? 0x10 : 0))));
    w.u8(sample.panning);
    w.u8(static_cast<uint8_t>(sample.relative_note));
    w.u8(sample.packing);
    w.text(sample.name, 22);
    w.fit(start, header_size);
}

std::vector<uint8_t> encode_sample_data(const XmSample& sample) {
    if (sample.data) return *sample.data;
    std::vector<uint8_t> out;
    if (sample.packing == PACKED_4BIT) {
        for (int8_t delta : sample.packed_table) out.push_back(static_cast<uint8_t>(delta));
        out.insert(out.end(), sample.packed_bytes.begin(), sample.packed_bytes.end());
        return out;
    }
    uint16_t previous = 0;
    for (int16_t value : sample.values) {
        const uint16_t delta = static_cast<uint16_t>(static_cast<uint16_t>(value) - previous);
        previous = static_cast<uint16_t>(value);
        out.push_back(static_cast<uint8_t>(delta));
        if (sample.is_16bit) out.push_back(static_cast<uint8_t>(delta >> 8));
    }
    return out;
}

void write_instrument(ByteWriter& w, const XmInstrument& instrument) {
    write_instrument_header(w, instrument);
    for (const XmSample& sample : instrument.samples)
        write_sample_header(w, sample, instrument.sample_header_size);
    for (const XmSample& sample : instrument.samples) w.bytes(encode_sample_data(sample));
}

}  // namespace

XmSample XmSample::pcm8(std::vector<int16_t> values) {
    XmSample sample;
    sample.values = std::move(values);
    return sample;
}

XmSample XmSample::pcm16(std::vector<int16_t> values) {
    XmSample sample;
    sample.values = std::move(values);
    sample.is_16bit = true;
    return sample;
}

XmSample XmSample::looped(XmSample sample, uint8_t type, uint32_t start, uint32_t length) {
    sample.loop_type = type;
    sample.loop_start = start;
    sample.loop_length = length;
    return sample;
}

std::vector<uint8_t> write_xm(const XmSong& song) {
    std::vector<uint8_t> out;
    ByteWriter w(out);
    write_song_header(w, song);
    for (const XmPattern& pattern : song.patterns)
        write_pattern(w, pattern, channel_count_of(song));
    for (const XmInstrument& instrument : song.instruments) write_instrument(w, instrument);
    return out;
}

void patch_u8(std::vector<uint8_t>& bytes, size_t offset, uint8_t value) {
    if (bytes.size() <= offset) bytes.resize(offset + 1, 0);
    bytes[offset] = value;
}

void patch_u16(std::vector<uint8_t>& bytes, size_t offset, uint16_t value) {
    patch_u8(bytes, offset, static_cast<uint8_t>(value));
    patch_u8(bytes, offset + 1, static_cast<uint8_t>(value >> 8));
}

void patch_u32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
    patch_u16(bytes, offset, static_cast<uint16_t>(value));
    patch_u16(bytes, offset + 2, static_cast<uint16_t>(value >> 16));
}

std::unique_ptr<PlayerState> try_load_xm(const std::vector<uint8_t>& bytes, LoadError& error) {
    auto state = make_player_state();
    error = open_song(*state, bytes.data(), bytes.size(), SOURCE_MEMORY);
    return state;
}

std::unique_ptr<PlayerState> load_xm(const std::vector<uint8_t>& bytes) {
    LoadError error = LoadError::none;
    auto state = try_load_xm(bytes, error);
    if (error != LoadError::none) ADD_FAILURE() << "song refused: " << load_error_text(error);
    return state;
}

}  // namespace tolka
