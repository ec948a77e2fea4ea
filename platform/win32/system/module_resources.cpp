// A module's RCDATA resources: FindResourceA, SizeofResource, LoadResource.
#include "platform/module_resources.h"

#include <windows.h>

namespace tolka {

ResourceData module_resource_find(ModuleHandle module, const void* name_or_id) {
    HMODULE owner = module != nullptr ? static_cast<HMODULE>(const_cast<void*>(module))
                                      : GetModuleHandleA(nullptr);
    // An integer id travels in the name pointer, as the resource calls expect.
    HRSRC found = FindResourceA(owner, static_cast<LPCSTR>(name_or_id), MAKEINTRESOURCEA(10));
    if (found == nullptr) return ResourceData{nullptr, 0};
    const DWORD size = SizeofResource(owner, found);
    HGLOBAL loaded = LoadResource(owner, found);
    // LockResource only turns the loaded handle into the data's address.
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr) return ResourceData{nullptr, 0};
    return ResourceData{static_cast<const uint8_t*>(bytes), size};
}

}  // namespace tolka
