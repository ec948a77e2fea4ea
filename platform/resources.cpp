#include "platform/resources.h"

#include <map>
#include <mutex>
#include <string>
#include <tuple>

#include "platform/module_resources.h"

namespace tolka {

namespace {

struct ResourceKey {
    ModuleHandle module;
    uintptr_t id;      // used when name is empty
    std::string name;  // empty for integer ids

    bool operator<(const ResourceKey& other) const {
        return std::tie(module, id, name) < std::tie(other.module, other.id, other.name);
    }
};

ResourceKey make_key(ModuleHandle module, const void* name_or_id) {
    if (is_resource_id(name_or_id)) return {module, reinterpret_cast<uintptr_t>(name_or_id), {}};
    // A name is kept apart from every id by the id field's out-of-range value.
    return {module, UINTPTR_MAX, static_cast<const char*>(name_or_id)};
}

struct Registry {
    std::mutex lock;
    std::map<ResourceKey, ResourceData> entries;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

}  // namespace

void resource_register(ModuleHandle module, const void* name_or_id, const void* bytes,
                       uint32_t size) {
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    r.entries[make_key(module, name_or_id)] = {static_cast<const uint8_t*>(bytes), size};
}

void resource_unregister(ModuleHandle module, const void* name_or_id) {
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    r.entries.erase(make_key(module, name_or_id));
}

ResourceData resource_find(ModuleHandle module, const void* name_or_id) {
    {
        Registry& r = registry();
        std::lock_guard guard(r.lock);
        auto found = r.entries.find(make_key(module, name_or_id));
        if (found != r.entries.end()) return found->second;
    }
    return module_resource_find(module, name_or_id);
}

}  // namespace tolka
