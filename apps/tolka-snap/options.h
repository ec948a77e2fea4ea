// Command line of tolka-snap.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "apps/common/command_line.h"
#include "art/decode.h"

namespace tolka {

struct ScriptedKey {
    int32_t virtual_key;
    uint64_t from_ms;
    uint64_t to_ms;  // equal to from_ms for a tap
    bool hold;
};

struct SnapOptions {
    std::string root = ".";
    uint64_t ms = 1000;
    std::vector<ScriptedKey> keys;
    std::string png_path;
    std::string wav_path;
    bool state = false;
    // --art FILE: draw that art file into png_path instead of running the
    // viewer, with the overrides of --font, --columns, --ice, --spacing, --aspect.
    std::string art_path;
    art::DecodeOverrides art_overrides;
    bool art_overridden = false;
};

// Applies argv to `options`; the outcome says whether to run.
CommandLine parse_snap_options(int argc, char** argv, SnapOptions& options);
// "Right", "f1", "S", ...: the Windows virtual-key code, or -1.
int32_t key_code_by_name(const std::string& name);

extern const char SNAP_USAGE[];

}  // namespace tolka
