// The SAUCE reader on arbitrary bytes: the split must lie inside the file and
// the fields must be no longer than their records allow.
#include <cstddef>
#include <cstdint>
#include <span>

#include "art/sauce.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tolka::art;
    const SauceSplit split = split_sauce(std::span<const uint8_t>(data, size));
    if (split.content_size > size) __builtin_trap();
    if (split.sauce) {
        if (split.sauce->title.size() > 35 || split.sauce->font_name.size() > 22) __builtin_trap();
        if (split.sauce->comments.size() > 255) __builtin_trap();
        (void)sauce_spacing(*split.sauce);
        (void)sauce_aspect(*split.sauce);
    }
    return 0;
}
