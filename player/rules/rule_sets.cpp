#include "player/rules/rule_sets.h"

#include "player/rules/classic/classic.h"
#include "player/rules/tracker/tracker.h"

namespace tolka {

namespace {

// One row per profile, in the order of PlaybackProfile.
constexpr const RuleSet* RULE_SETS[PROFILE_COUNT] = {
    &classic_rules,  // classic
    &tracker_rules,  // tracker
};

}  // namespace

void choose_rule_set(PlayerState& state, PlaybackProfile profile) {
    state.profile = profile;
    state.rules = RULE_SETS[static_cast<int>(profile)];
}

}  // namespace tolka
