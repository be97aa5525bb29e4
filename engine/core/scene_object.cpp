/*
 * Answers hierarchy questions about one object from the links its transform holds, so no second
 * list of parents or children is kept here. Changes to activation, parent and components are
 * handed to the engine's world instead. The upward walks end at the object without a parent, the
 * root.
 */
#include "engine/core/scene_object.h"

#include "engine/core/engine.h"

namespace engine {

SceneObject::SceneObject(Engine& engine, std::string name)
    : engine_(engine), transform_(*this), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

// An index outside 0 to kCount - 1 is logged and the old layer stays.
void SceneObject::setLayer(int layer) {
    if (layer < 0 || layer >= LayerTable::kCount) {
        engine_.log().error("SceneObject: layer " + std::to_string(layer) + " of '" + name_ + "' is out of range");
        return;
    }
    layer_ = layer;
}

void SceneObject::SetActive(bool active) { engine_.world().setActive(*this, active); }

// Only the root's flag counts; one set on a descendant has no effect here.
bool SceneObject::keptAlive() const {
    const SceneObject* r = this;
    while (r->parent()) r = r->parent();
    return r->life_.keepAlive;
}

std::string SceneObject::path() const {
    std::string p;
    // Climbing from leaf to root, each name goes in front: "/Child" becomes "/Root/Child".
    for (const SceneObject* o = this; o; o = o->parent()) p = "/" + o->name_ + p;
    return p;
}

SceneObject* SceneObject::parent() const { return transform_.parent() ? &transform_.parent()->object() : nullptr; }

std::vector<SceneObject*> SceneObject::children() const {
    std::vector<SceneObject*> out;
    out.reserve(transform_.children().size());
    for (Transform* c : transform_.children()) out.push_back(&c->object());
    return out;
}

SceneObject* SceneObject::child(std::string_view relativePath) const {
    Transform* t = transform_.Find(relativePath);
    return t ? &t->object() : nullptr;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    engine_.world().setParent(*this, parent, worldPositionStays);
}

Component& SceneObject::attach(std::shared_ptr<Component> component) {
    return engine_.world().attach(*this, std::move(component));
}

bool SceneObject::visit(bool includeInactive, const std::function<bool(const SceneObject&)>& visitor) const {
    // True skips this subtree but lets siblings continue, whereas false ends the whole walk.
    // Template objects pass even when inactive.
    if (!includeInactive && !life_.activeInScene && !life_.isTemplate) return true;
    if (!visitor(*this)) return false;
    // Copy: a visitor may change the hierarchy.
    const auto kids = transform_.children();
    for (Transform* c : kids)
        if (!c->object().visit(includeInactive, visitor)) return false;
    return true;
}

}  // namespace engine
