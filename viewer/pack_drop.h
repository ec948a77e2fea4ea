// Files and folders dropped on the viewer's window: they open as the
// command line's PACK would (a folder, an archive, or one art or song file
// whose folder becomes the pack), several together as one pack of those
// files. The new pack replaces the shown one, song and caption included;
// one that can't be opened leaves the viewer as it was, with a line on
// standard error.
#pragma once

#include "platform/window.h"
#include "viewer/viewer_state.h"

namespace tolka {

void open_dropped(ViewerState& state, WindowHandle window, const DroppedPaths& dropped);

}  // namespace tolka
