// tolka-render -o DIR: several songs, one file each, rendered by a pool of
// threads with one progress line for all of them.
#pragma once

#include "apps/tolka-render/options.h"

namespace tolka {

// Renders every song of options.songs into options.output_dir. Returns the
// exit code: 0 when every song was written, 1 when any failed (each failure
// gets its own line), 130/143 after Ctrl-C or SIGTERM.
int render_batch(const RenderOptions& options);

}  // namespace tolka
