// Where tolka-render's frames go: a WAV or FLAC file through libsndfile, or
// raw little-endian PCM to a file or standard output.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "apps/tolka-render/options.h"

typedef struct sf_private_tag SNDFILE;

namespace tolka {

class AudioOutput {
  public:
    AudioOutput() = default;
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;
    ~AudioOutput();

    // False with error() set when the output cannot be created.
    bool open(const std::string& path, OutputKind kind);
    // Interleaved stereo frames.
    bool write(const int16_t* frames, uint32_t frame_count);
    // Flushes and closes; false when something was not written.
    bool close();
    const std::string& error() const { return error_; }

  private:
    SNDFILE* sound_file_ = nullptr;
    std::FILE* raw_file_ = nullptr;
    bool raw_is_stdout_ = false;
    std::string error_;
};

}  // namespace tolka
