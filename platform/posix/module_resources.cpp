#include "platform/module_resources.h"

namespace tolka {

ResourceData module_resource_find(ModuleHandle, const void*) {
    return ResourceData{nullptr, 0};
}

}  // namespace tolka
