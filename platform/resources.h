// The embedded resource registry: read-only blocks of bytes that a module
// holds under an integer id or a name. The program and tests register their
// data here; the song source looks it up.
#pragma once

#include <cstdint>

namespace tolka {

// Identifies a loaded module; null is the program itself.
using ModuleHandle = const void*;

struct ResourceData {
    const uint8_t* bytes;  // null when not found
    uint32_t size;
};

// A name_or_id whose value is below 0x10000 is an integer id; any other
// value points to a zero-terminated name. Names compare exactly.
inline bool is_resource_id(const void* name_or_id) {
    return reinterpret_cast<uintptr_t>(name_or_id) < 0x10000;
}
inline const void* resource_id(uint16_t id) {
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(id));
}

// The bytes are not copied: they must outlive the registration. A second
// registration under the same module and key replaces the first.
void resource_register(ModuleHandle module, const void* name_or_id, const void* bytes,
                       uint32_t size);
void resource_unregister(ModuleHandle module, const void* name_or_id);
// A registered block, else what the module carries in its own file (on
// Windows its RCDATA resources).
ResourceData resource_find(ModuleHandle module, const void* name_or_id);

}  // namespace tolka
