#include "player/song/profile.h"

namespace tolka {

namespace {

constexpr const char* PROFILE_NAMES[PROFILE_COUNT] = {"described", "tracker"};

}  // namespace

const char* profile_name(PlaybackProfile profile) {
    const auto index = static_cast<int>(profile);
    return index < PROFILE_COUNT ? PROFILE_NAMES[index] : "unknown";
}

bool profile_from_name(std::string_view name, PlaybackProfile& profile) {
    for (int i = 0; i < PROFILE_COUNT; ++i) {
        if (name == PROFILE_NAMES[i]) {
            profile = static_cast<PlaybackProfile>(i);
            return true;
        }
    }
    return false;
}

}  // namespace tolka
