#pragma once

#include <string>

#include "viewer/viewer_state.h"

namespace tolka {

// One JSON object, on one line, of the viewer's and the player's facts.
std::string state_json(const ViewerState& state);

}  // namespace tolka
