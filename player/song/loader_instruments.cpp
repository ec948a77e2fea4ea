// Instruments: the header, its envelopes and fade-out, then the sample
// headers and the sample data of each instrument in turn.
#include <cstring>

#include "player/song/loader_steps.h"

namespace tolka {

namespace {

constexpr uint32_t INSTRUMENT_START_BYTES = 33;  // size, name, type, counts
constexpr uint32_t INSTRUMENT_BODY_BYTES = 208;  // sample map through fade-out
constexpr uint32_t MAX_SAMPLE_HEADER_BYTES = 40;
constexpr uint32_t MAX_SAMPLE_FRAMES = 1u << 22;
constexpr uint8_t SAMPLE_16BIT = 0x10;

void read_points(const uint8_t* bytes, EnvelopePoint* points) {
    for (int i = 0; i < MAX_ENVELOPE_POINTS; ++i) {
        points[i] = {read_le16(bytes + 4 * i), read_le16(bytes + 4 * i + 2)};
    }
}

void store_instrument_body(Instrument& instrument, const uint8_t* body) {
    std::memcpy(instrument.sample_map, body, sizeof instrument.sample_map);
    read_points(body + 96, instrument.volume_points);
    read_points(body + 144, instrument.panning_points);
    const uint8_t* tail = body + 192;
    instrument.volume_point_count = tail[0];
    instrument.panning_point_count = tail[1];
    instrument.volume_sustain = tail[2];
    instrument.volume_loop_start = tail[3];
    instrument.volume_loop_end = tail[4];
    instrument.panning_sustain = tail[5];
    instrument.panning_loop_start = tail[6];
    instrument.panning_loop_end = tail[7];
    instrument.volume_type = tail[8];
    instrument.panning_type = tail[9];
    instrument.vibrato_type = tail[10];
    instrument.vibrato_sweep = tail[11];
    instrument.vibrato_depth = tail[12];
    instrument.vibrato_rate = tail[13];
    instrument.fadeout = read_le16(tail + 14);
}

// Keeps every index that the envelopes will follow inside their points. An
// envelope without points has nothing to follow and is off; one of a single
// point holds that point's value (and its note fades out after a key-off).
void bound_envelope(uint8_t& count, uint8_t sustain, uint8_t loop_start, uint8_t loop_end,
                    uint8_t& type) {
    if (count > MAX_ENVELOPE_POINTS) count = MAX_ENVELOPE_POINTS;
    if (count == 0) {
        type = 0;
        return;
    }
    if (sustain >= count) type &= uint8_t(~ENVELOPE_SUSTAIN);
    if (loop_start >= count || loop_end >= count) type &= uint8_t(~ENVELOPE_LOOP);
}

void finish_instrument(Instrument& instrument) {
    instrument.fadeout = static_cast<uint16_t>(instrument.fadeout * 2u);
    bound_envelope(instrument.volume_point_count, instrument.volume_sustain,
                   instrument.volume_loop_start, instrument.volume_loop_end,
                   instrument.volume_type);
    bound_envelope(instrument.panning_point_count, instrument.panning_sustain,
                   instrument.panning_loop_start, instrument.panning_loop_end,
                   instrument.panning_type);
}

// The sample's length in frames as its header declares it.
uint32_t declared_frames(const uint8_t* header) {
    const uint32_t unit = (header[14] & SAMPLE_16BIT) ? 2 : 1;
    return read_le32(header) / unit;
}

Sample* make_sample(PlayerState& state, const uint8_t* bytes) {
    const uint8_t type = bytes[14];
    const uint32_t unit = (type & SAMPLE_16BIT) ? 2 : 1;
    const uint32_t length = declared_frames(bytes);
    auto* out = static_cast<Sample*>(player_alloc(state, sample_block_bytes(length)));
    if (out == nullptr) return nullptr;
    Sample& sample = *out;
    sample.length = length;
    sample.loop_start = read_le32(bytes + 4) / unit;
    sample.loop_length = read_le32(bytes + 8) / unit;
    sample.volume = bytes[12];
    sample.finetune = static_cast<int8_t>(bytes[13]);
    sample.is_16bit = unit == 2 ? 1 : 0;
    sample.panning = bytes[15];
    sample.relative_note = static_cast<int8_t>(bytes[16]);
    sample.packing = bytes[17];
    sample.data = reinterpret_cast<int16_t*>(reinterpret_cast<uint8_t*>(out) + sizeof(Sample));
    repair_loop(sample, type & 3);
    return out;
}

// All sample headers of the instrument come first in the file. Their
// lengths are checked, and their memory against the arena's room, before
// any sample is allocated: a header that lies about its length costs
// nothing and is refused for what it is.
LoadError load_samples(PlayerState& state, Instrument& instrument, uint8_t count,
                       uint32_t header_bytes) {
    // Fields beyond a short declared header stay zero.
    uint8_t headers[MAX_SAMPLES_PER_INSTRUMENT][MAX_SAMPLE_HEADER_BYTES] = {};
    uint64_t needed = 0;
    for (uint8_t i = 0; i < count; ++i) {
        source_bytes(state, headers[i], header_bytes);
        const uint32_t frames = declared_frames(headers[i]);
        if (frames >= MAX_SAMPLE_FRAMES) return LoadError::sample_too_long;
        needed += sample_block_bytes(frames);
    }
    if (!player_has_room(state, needed)) return LoadError::out_of_memory;
    for (uint8_t i = 0; i < count; ++i) {
        instrument.samples[i] = make_sample(state, headers[i]);
        if (instrument.samples[i] == nullptr) return LoadError::out_of_memory;
    }
    for (uint8_t i = 0; i < count; ++i) {
        Sample& sample = *instrument.samples[i];
        decode_sample_data(state, sample);
        write_wrap_frame(sample);
    }
    return LoadError::none;
}

LoadError load_instrument(PlayerState& state, Instrument& instrument) {
    uint8_t start[INSTRUMENT_START_BYTES];
    source_bytes(state, start, INSTRUMENT_START_BYTES);
    const uint32_t header_size = read_le32(start);
    const uint8_t sample_count = start[27];
    const uint32_t sample_header_bytes = read_le32(start + 29);

    if (sample_count != 0) {
        if (sample_count > MAX_SAMPLES_PER_INSTRUMENT) return LoadError::too_many_samples;
        if (sample_header_bytes > MAX_SAMPLE_HEADER_BYTES) return LoadError::sample_header_size;
        uint8_t body[INSTRUMENT_BODY_BYTES];
        source_bytes(state, body, INSTRUMENT_BODY_BYTES);
        store_instrument_body(instrument, body);
        source_skip(state, header_size - (INSTRUMENT_START_BYTES + INSTRUMENT_BODY_BYTES));
    } else {
        // May go back: a 29-byte empty header was read 4 bytes too far.
        source_skip(state, header_size - INSTRUMENT_START_BYTES);
    }
    finish_instrument(instrument);
    if (sample_count == 0) return LoadError::none;
    return load_samples(state, instrument, sample_count, sample_header_bytes);
}

}  // namespace

// Cuts the loop to the sample; a loop with nothing left in it is no loop.
void repair_loop(Sample& sample, uint8_t type_bits) {
    if (sample.loop_start >= sample.length) sample.loop_start = sample.length;
    if (uint64_t{sample.loop_start} + sample.loop_length > sample.length) {
        sample.loop_length = sample.length - sample.loop_start;
    }
    if (type_bits == 0 || sample.loop_length == 0) {
        sample.loop_start = 0;
        sample.loop_length = sample.length;
        sample.loop_type = LOOP_NONE;
    } else {
        sample.loop_type = type_bits;
    }
}

// The arena block of a sample: its header, then length + 3 frames.
uint64_t sample_block_bytes(uint32_t frames) {
    return sizeof(Sample) + 2 * uint64_t{frames} + 6;
}

// The frame at the loop end repeats the frame that playback continues with,
// so interpolation across the loop end needs no bounds check.
void write_wrap_frame(Sample& sample) {
    const uint32_t end = sample.loop_start + sample.loop_length;
    if (sample.loop_type == LOOP_PINGPONG) sample.data[end] = sample.data[end - 1];
    if (sample.loop_type == LOOP_FORWARD) sample.data[end] = sample.data[sample.loop_start];
}

LoadError load_instruments(PlayerState& state) {
    for (uint32_t i = 0; i < state.song.instrument_count; ++i) {
        if (LoadError error = load_instrument(state, state.song.instruments[i]);
            error != LoadError::none) {
            return error;
        }
    }
    return LoadError::none;
}

}  // namespace tolka
