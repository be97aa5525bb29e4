/*
 * Stores component types and finds them by name or by C++ type. entry() creates or refreshes the
 * record that TypeRegistry::add then fills through a TypeBuilder. The registry owns each record
 * through a unique_ptr, so the pointers held by both maps, by base links and by components stay
 * valid as the list grows.
 */
#include "engine/core/type_registry.h"

#include <cxxabi.h>

#include "engine/core/scene_object.h"

namespace engine {

// Looks at this type's own list without following `base`; inherited fields are found because
// inherits() copied them into it.
const ComponentField* TypeInfo::field(std::string_view n) const {
    for (const auto& f : fields)
        if (f.info.name == n) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::operation(std::string_view n) const {
    for (const auto& o : operations)
        if (o.name == n) return &o;
    return nullptr;
}

// Follows the `base` links that inherits() sets, so a C++ base class that was not named there does
// not count.
bool TypeInfo::is(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

bool TypeInfo::is(std::string_view typeName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t->name == typeName) return true;
    return false;
}

TypeInfo& TypeRegistry::entry(const std::string& name, std::type_index type) {
    if (auto it = byName_.find(name); it != byName_.end()) {
        // Registering again (a test, or a second start-up call) refreshes the entry in place.
        TypeInfo& info = *it->second;
        // The name may now stand for another C++ type, so the old type key must go or it would
        // still lead here. Fields and operations from before stay until describe replaces those of
        // the same name.
        byType_.erase(info.type);
        info.type = type;
        byType_[type] = &info;
        return info;
    }
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = type;
    TypeInfo* raw = info.get();
    types_.push_back(std::move(info));
    byName_[name] = raw;
    byType_[type] = raw;
    return *raw;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> out;
    out.reserve(types_.size());
    for (const auto& t : types_) out.push_back(t.get());
    return out;
}

std::vector<std::string> TypeRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& t : types_) out.push_back(t->name);
    return out;
}

namespace detail {

std::string typeLabel(const TypeRegistry* registry, const std::type_info& t) {
    if (const TypeInfo* info = registry ? registry->find(std::type_index(t)) : nullptr) return info->name;
    int status = 0;
    // The demangler allocates its result with malloc, so it is released with free, which accepts
    // null. If demangling fails, the raw type name is used.
    char* demangled = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && demangled ? demangled : t.name();
    std::free(demangled);
    return out;
}

}  // namespace detail

}  // namespace engine
