/*
 * Holds the process-wide list of owned objects, built on first use.
 */
#include "game/services/global_object.h"

namespace VelaSDK {

std::vector<GlobalObjectRegistry::Entry>& GlobalObjectRegistry::entries() {
    static std::vector<Entry> all;
    return all;
}

void GlobalObjectRegistry::Add(std::shared_ptr<IGlobalObject> object, std::function<void()> forget) {
    entries().push_back({std::move(object), std::move(forget)});
}

void GlobalObjectRegistry::Clear() {
    // The list is emptied before the loop, while the moved-out objects stay alive until every
    // forget has run.
    auto all = std::move(entries());
    entries().clear();
    for (auto& entry : all) entry.forget();
}

}  // namespace VelaSDK
