#include "apps/tolka-render/audio_output.h"

#include <sndfile.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace tolka {

namespace {
constexpr int SAMPLE_RATE = 48000;
constexpr int CHANNELS = 2;
}  // namespace

AudioOutput::~AudioOutput() {
    close();
}

bool AudioOutput::open(const std::string& path, OutputKind kind) {
    if (kind == OutputKind::raw && path == "-") {
        raw_file_ = stdout;
        raw_is_stdout_ = true;
        return true;
    }
    struct stat before {};
    const bool existed = stat(path.c_str(), &before) == 0;
    errno = 0;
    if (kind == OutputKind::raw) {
        raw_file_ = std::fopen(path.c_str(), "wb");
    } else {
        SF_INFO info{};
        info.samplerate = SAMPLE_RATE;
        info.channels = CHANNELS;
        info.format =
            (kind == OutputKind::flac ? SF_FORMAT_FLAC : SF_FORMAT_WAV) | SF_FORMAT_PCM_16;
        sound_file_ = sf_open(path.c_str(), SFM_WRITE, &info);
    }
    if (raw_file_ != nullptr || sound_file_ != nullptr) {
        path_ = path;
        return true;
    }
    note_error();
    if (!existed) std::remove(path.c_str());
    return false;
}

void AudioOutput::note_error() {
    if (errno != 0) {
        error_ = std::strerror(errno);
    } else {
        // libsndfile's words for the few failures without a system reason.
        error_ = sound_file_ != nullptr ? sf_strerror(sound_file_) : sf_strerror(nullptr);
        if (error_.empty() || error_.find("coder") != std::string::npos) error_ = "write failed";
    }
}

void AudioOutput::discard() {
    const std::string error = error_;
    close();
    error_ = error;
    if (!path_.empty()) std::remove(path_.c_str());
    path_.clear();
}

bool AudioOutput::write(const int16_t* frames, uint32_t frame_count) {
    // A song may end exactly at a block's start: nothing to write (and no
    // buffer to hand to fwrite).
    if (frame_count == 0) return true;
    errno = 0;
    if (sound_file_ != nullptr) {
        if (sf_writef_short(sound_file_, frames, frame_count) == frame_count) return true;
        note_error();
        return false;
    }
    // Little-endian whatever the host's byte order.
    std::vector<uint8_t> bytes(static_cast<size_t>(frame_count) * CHANNELS * 2);
    for (size_t i = 0; i < static_cast<size_t>(frame_count) * CHANNELS; ++i) {
        const uint16_t value = static_cast<uint16_t>(frames[i]);
        bytes[2 * i] = static_cast<uint8_t>(value & 0xFF);
        bytes[2 * i + 1] = static_cast<uint8_t>(value >> 8);
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), raw_file_) == bytes.size()) return true;
    note_error();
    return false;
}

bool AudioOutput::close() {
    bool ok = true;
    errno = 0;
    if (sound_file_ != nullptr) {
        if (sf_close(sound_file_) != 0) {
            sound_file_ = nullptr;
            note_error();
            ok = false;
        }
        sound_file_ = nullptr;
    }
    if (raw_file_ != nullptr) {
        const int result = raw_is_stdout_ ? std::fflush(raw_file_) : std::fclose(raw_file_);
        if (result != 0) {
            error_ = std::strerror(errno);
            ok = false;
        }
        raw_file_ = nullptr;
    }
    return ok;
}

}  // namespace tolka
