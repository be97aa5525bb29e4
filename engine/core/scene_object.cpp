#include "engine/core/scene_object.h"

#include <cassert>

#include "engine/core/engine.h"

namespace engine {

SceneObject::SceneObject(Engine& engine, std::string name)
    : engine_(engine), transform_(*this), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::setLayer(int layer) {
    if (layer < 0 || layer >= LayerTable::kCount) {
        engine_.log().error("SceneObject: layer " + std::to_string(layer) + " of '" + name_ + "' is out of range");
        return;
    }
    layer_ = layer;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active || removed_) return;
    activeSelf_ = active;
    if (!inScene_ || template_) return;
    const bool parentActive = !transform_.parent_ || transform_.parent_->owner_.activeInScene_;
    if (active && parentActive)
        engine_.activateTree(*this);
    else if (!active && activeInScene_)
        engine_.deactivateTree(*this);
}

bool SceneObject::keptAlive() const {
    const SceneObject* r = this;
    while (r->transform_.parent_) r = &r->transform_.parent_->owner_;
    return r->keepAlive_;
}

std::string SceneObject::path() const {
    std::string p;
    for (const SceneObject* o = this; o; o = o->parent()) p = "/" + o->name_ + p;
    return p;
}

SceneObject* SceneObject::parent() const { return transform_.parent_ ? &transform_.parent_->owner_ : nullptr; }

std::vector<SceneObject*> SceneObject::children() const {
    std::vector<SceneObject*> out;
    out.reserve(transform_.children_.size());
    for (Transform* c : transform_.children_) out.push_back(&c->owner_);
    return out;
}

SceneObject* SceneObject::child(std::string_view relativePath) const {
    Transform* t = transform_.Find(relativePath);
    return t ? &t->owner_ : nullptr;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == this->parent() || removed_) return;
    if (parent && parent->transform_.isChildOf(transform_)) {
        engine_.log().error("SceneObject: cannot parent '" + name_ + "' under its own descendant");
        return;
    }
    const glm::vec3 pos = transform_.position();
    const glm::quat rot = transform_.rotation();
    const glm::vec3 scale = transform_.lossyScale();
    const bool wasActive = activeInScene_;

    if (transform_.parent_) {
        std::erase(transform_.parent_->children_, &transform_);
    } else if (inScene_) {
        std::erase(engine_.roots_, this);
    }
    transform_.parent_ = parent ? &parent->transform_ : nullptr;
    if (parent)
        parent->transform_.children_.push_back(&transform_);
    else if (inScene_)
        engine_.roots_.push_back(this);

    if (worldPositionStays) {
        transform_.setPosition(pos);
        transform_.setRotation(rot);
        const glm::vec3 ps = parent ? parent->transform_.lossyScale() : glm::vec3(1.0f);
        transform_.localScale = scale / glm::max(glm::abs(ps), glm::vec3(1e-12f)) * glm::sign(ps);
    }
    if (!inScene_ || template_) return;
    const bool nowActive = activeSelf_ && (!parent || parent->activeInScene_);
    if (nowActive && !wasActive)
        engine_.activateTree(*this);
    else if (!nowActive && wasActive)
        engine_.deactivateTree(*this);
}

Component& SceneObject::attach(std::shared_ptr<Component> component) {
    Component& ref = *component;
    engine_.attachComponent(*this, std::move(component));
    return ref;
}

bool SceneObject::visit(bool includeInactive, const std::function<bool(const SceneObject&)>& visitor) const {
    if (!includeInactive && !activeInScene_ && !template_) return true;
    if (!visitor(*this)) return false;
    // Copy: a visitor may change the hierarchy.
    const auto kids = transform_.children_;
    for (Transform* c : kids)
        if (!c->owner_.visit(includeInactive, visitor)) return false;
    return true;
}

}  // namespace engine
