#include "player/song/profile.h"

namespace tolka {

namespace {

// The names users see and type.
constexpr const char* PROFILE_NAMES[PROFILE_COUNT] = {"classic", "tracker"};
// The default profile's old name, still taken for one release.
constexpr const char* OLD_DEFAULT_NAME = "described";

}  // namespace

const char* profile_name(PlaybackProfile profile) {
    const auto index = static_cast<int>(profile);
    return index < PROFILE_COUNT ? PROFILE_NAMES[index] : "unknown";
}

bool profile_from_name(std::string_view name, PlaybackProfile& profile) {
    if (name == OLD_DEFAULT_NAME) {
        profile = PlaybackProfile::classic;
        return true;
    }
    for (int i = 0; i < PROFILE_COUNT; ++i) {
        if (name == PROFILE_NAMES[i]) {
            profile = static_cast<PlaybackProfile>(i);
            return true;
        }
    }
    return false;
}

}  // namespace tolka
