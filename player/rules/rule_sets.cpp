#include "player/rules/rule_sets.h"

#include "player/rules/classic/classic.h"
#include "player/rules/mod/mod_rules.h"
#include "player/rules/tracker/tracker.h"

namespace tolka {

namespace {

// One row per profile, in the order of PlaybackProfile.
constexpr const RuleSet* RULE_SETS[PROFILE_COUNT] = {
    &classic_rules,  // classic
    &tracker_rules,  // tracker
};

// One row per song format, in the order of SongFormat: the format's own
// rule set, or null where the profile's plays it.
constexpr const RuleSet* FORMAT_RULE_SETS[] = {
    nullptr,     // xm: the profile's
    &mod_rules,  // mod
    nullptr,     // s3m
    nullptr,     // it
};

}  // namespace

void choose_rule_set(PlayerState& state, PlaybackProfile profile) {
    state.profile = profile;
    const RuleSet* own = FORMAT_RULE_SETS[static_cast<int>(state.song.format)];
    state.rules = own != nullptr ? own : RULE_SETS[static_cast<int>(profile)];
}

}  // namespace tolka
