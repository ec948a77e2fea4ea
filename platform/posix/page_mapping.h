// Blocks mapped straight from the system, the way page_memory_allocate takes
// them outside the sanitizer builds (those give heap blocks, which the
// address sanitizer checks to the byte). Declared here so that the tests of
// every build reach the mapping itself.
#pragma once

#include <cstddef>

#include "platform/page_memory.h"

namespace tolka {

// `bytes` rounded up to whole small pages, zero-filled; a last huge page
// that the block fills to 7/8 or more is taken whole. A block with a huge
// page starts on a huge-page boundary, and only its whole huge pages are
// advised as huge: the rest stays in small pages, so that no block holds
// more than 8/7 of its own size.
PageBlock map_page_block(size_t bytes);
void unmap_page_block(const PageBlock& block);

}  // namespace tolka
