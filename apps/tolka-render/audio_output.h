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

    // False with error() set when the output cannot be created; a file the
    // attempt created is removed.
    bool open(const std::string& path, OutputKind kind);
    // Interleaved stereo frames.
    bool write(const int16_t* frames, uint32_t frame_count);
    // Flushes and closes, finishing the header for what was written; false
    // when something was not written.
    bool close();
    // Closes and removes the file: for an output cut short by a failed
    // write, or holding nothing because a signal came first.
    void discard();
    const std::string& error() const { return error_; }

  private:
    // The system's reason for the last failure, else libsndfile's.
    void note_error();

    SNDFILE* sound_file_ = nullptr;
    std::FILE* raw_file_ = nullptr;
    bool raw_is_stdout_ = false;
    std::string path_;
    std::string error_;
};

}  // namespace tolka
