// Playback profiles: the classic one (the default, which the viewer always
// uses) and the tracker profile, which follows the tracker that the
// XM format comes from wherever the two differ. A song start chooses one, and
// with it the profile's rule set (rules/rule_sets.h).
#pragma once

#include <cstdint>
#include <string_view>

namespace tolka {

enum class PlaybackProfile : uint8_t {
    classic = 0,
    tracker = 1,
};
constexpr int PROFILE_COUNT = 2;

// "classic" or "tracker": the name in option values and reports.
const char* profile_name(PlaybackProfile profile);
// False for a name that is no profile's; "described", the default's old
// name, is still taken.
bool profile_from_name(std::string_view name, PlaybackProfile& profile);

}  // namespace tolka
