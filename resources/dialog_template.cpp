#include "resources/dialog_template.h"

namespace tolka {

// The layout of the viewer (650 + 200 pixels of drawing) is made for this size.
static_assert(dialog_client_size(VIEWER_DIALOG).width == 842);
static_assert(dialog_client_size(VIEWER_DIALOG).height == 567);

}  // namespace tolka
