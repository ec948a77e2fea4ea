// The resources that a module carries in its own file: on Windows the
// RCDATA resources of a loaded module; elsewhere programs carry none and
// register their data with resource_register instead.
#pragma once

#include "platform/resources.h"

namespace tolka {

// The RCDATA resource `name_or_id` of `module` (null: the program itself),
// or {nullptr, 0} when there is none.
ResourceData module_resource_find(ModuleHandle module, const void* name_or_id);

}  // namespace tolka
