#include "engine/core/engine.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;

namespace {
constexpr double kTimeEpsilon = 1e-6;
}

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      types_(config_.types ? config_.types : std::make_shared<TypeRegistry>()),
      random_(config_.seed),
      scheduler_(time_) {
    log_.setClock([this] { return std::make_pair(time_.frameCount, time_.time); });
    prefs_ = std::make_unique<SettingsStore>(
        config_.profileDir.empty() ? fs::path{} : config_.profileDir / "prefs.json", log_);
    loadProject();
}

Engine::~Engine() { shutdown(); }

void Engine::shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    pendingLoad_.reset();
    const auto roots = roots_;
    for (SceneObject* r : roots)
        if (!r->removed_) removeNow(*r);
    if (prefs_->dirty()) prefs_->Save();
    graveyard_.clear();
}

void Engine::loadProject() {
    if (config_.assetsDir.empty()) return;
    const fs::path file = config_.assetsDir / "project.json";
    std::ifstream in(file);
    if (!in) return;
    try {
        project_ = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        log_.error("Project: " + file.string() + " is not valid JSON: " + e.what());
        project_ = nlohmann::json::object();
        return;
    }
    if (auto it = project_.find("layers"); it != project_.end() && it->is_object()) {
        for (auto l = it->begin(); l != it->end(); ++l) {
            try {
                layers_.setName(std::stoi(l.key()), l.value().get<std::string>());
            } catch (const std::exception&) {
                log_.error("Project: bad layer entry '" + l.key() + "'");
            }
        }
    }
    if (auto it = project_.find("scenes"); it != project_.end() && it->is_array()) {
        for (const auto& s : *it) {
            if (!s.is_string()) continue;
            const auto name = s.get<std::string>();
            addScene(name, config_.assetsDir / "scenes" / (name + ".json"));
        }
    }
}

fs::path Engine::assetPath(std::string_view relative) const { return config_.assetsDir / fs::path(relative); }

void Engine::setTimeScale(float scale) {
    if (!(scale >= 0.0f) || scale > 100.0f) {
        log_.error("Time: time scale " + std::to_string(scale) + " is out of range [0, 100]");
        return;
    }
    time_.timeScale = scale;
}

// --- Frame ---------------------------------------------------------------------------------

void Engine::step(float frameSeconds) {
    if (!(frameSeconds >= 0.0f)) frameSeconds = 0.0f;
    inFrame_ = true;
    time_.frameCount += 1;
    time_.unscaledDeltaTime = frameSeconds;
    time_.unscaledTime += frameSeconds;
    time_.deltaTime = frameSeconds * time_.timeScale;
    time_.time += time_.deltaTime;

    for (auto& s : services_) s->frame(FramePhase::Input);
    for (auto& s : services_) s->frame(FramePhase::Physics);
    runStarts();
    runUpdates(false);
    scheduler_.resumeFrameWaits();
    scheduler_.runDueCalls();
    for (auto& s : services_) s->frame(FramePhase::Tweens);
    runUpdates(true);
    for (auto& s : services_) s->frame(FramePhase::Render);
    scheduler_.resumeEndOfFrameWaits();
    processRemovals();
    compactUpdateOrder();
    processLoad();
    inFrame_ = false;
    graveyard_.clear();
}

void Engine::runStarts() {
    if (pendingStart_.empty()) return;
    auto list = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& w : list) {
        auto c = w.lock();
        if (!c) continue;
        c->startQueued_ = false;
        if (c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        c->Start();
    }
}

void Engine::runUpdates(bool late) {
    // Components added during this pass are appended and have not started, so they wait for the
    // next frame; removed ones leave a hole until the end of the frame.
    for (size_t i = 0; i < updateOrder_.size(); ++i) {
        Component* c = updateOrder_[i];
        if (!c || !c->started_ || !c->enabled_ || !c->object_->activeInScene_) continue;
        if (late)
            c->LateUpdate();
        else
            c->Update();
    }
}

void Engine::compactUpdateOrder() {
    if (!updateOrderHasHoles_) return;
    std::erase(updateOrder_, nullptr);
    for (size_t i = 0; i < updateOrder_.size(); ++i) updateOrder_[i]->updateSlot_ = i;
    updateOrderHasHoles_ = false;
}

// --- Lifecycle -----------------------------------------------------------------------------

void Engine::register_(SceneObject& o) {
    o.inScene_ = true;
    for (auto& c : o.components_) {
        c->updateSlot_ = updateOrder_.size();
        updateOrder_.push_back(c.get());
    }
    for (Transform* t : o.transform_.children_) register_(t->owner_);
}

void Engine::enableComponent(Component& c) {
    if (c.enableCalled_) return;
    c.enableCalled_ = true;
    c.OnEnable();
    if (!c.started_ && !c.startQueued_ && !c.removed_) {
        c.startQueued_ = true;
        pendingStart_.push_back(c.weak_from_this());
    }
}

void Engine::disableComponent(Component& c) {
    if (!c.enableCalled_) return;
    c.enableCalled_ = false;
    c.OnDisable();
}

void Engine::activateTree(SceneObject& o) {
    if (o.removed_) return;
    o.activeInScene_ = true;
    const auto comps = o.components_;
    for (auto& c : comps) {
        if (c->removed_ || !o.activeInScene_) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        if (c->enabled_ && o.activeInScene_ && !c->removed_) enableComponent(*c);
    }
    const auto kids = o.transform_.children_;
    for (Transform* t : kids) {
        SceneObject& k = t->owner_;
        if (o.activeInScene_ && k.activeSelf_ && !k.activeInScene_ && !k.removed_) activateTree(k);
    }
}

void Engine::deactivateTree(SceneObject& o) {
    if (!o.activeInScene_) return;
    o.activeInScene_ = false;
    const auto comps = o.components_;
    for (auto& c : comps) {
        if (!c->removed_) disableComponent(*c);
        scheduler_.stopAll(*c);
    }
    const auto kids = o.transform_.children_;
    for (Transform* t : kids)
        if (t->owner_.activeInScene_) deactivateTree(t->owner_);
}

void Engine::attachComponent(SceneObject& o, std::shared_ptr<Component> c) {
    c->object_ = &o;
    if (!c->type_) c->type_ = types().find(std::type_index(typeid(*c)));
    Component& ref = *c;
    o.components_.push_back(std::move(c));
    if (!o.inScene_) return;
    ref.updateSlot_ = updateOrder_.size();
    updateOrder_.push_back(&ref);
    if (!o.activeInScene_) return;
    ref.awoken_ = true;
    ref.Awake();
    if (ref.enabled_ && o.activeInScene_ && !ref.removed_) enableComponent(ref);
}

// --- Objects -------------------------------------------------------------------------------

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
    auto o = std::make_shared<SceneObject>(*this, std::move(name));
    SceneObject& ref = *o;
    owned_[o.get()] = o;
    ref.inScene_ = true;
    if (parent) {
        ref.transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&ref.transform_);
        if (parent->activeInScene_) activateTree(ref);
    } else {
        roots_.push_back(&ref);
        activateTree(ref);
    }
    return ref;
}

std::shared_ptr<SceneObject> Engine::sharedOf(const SceneObject& o) const {
    auto it = owned_.find(&o);
    return it == owned_.end() ? nullptr : it->second;
}

std::shared_ptr<SceneObject> Engine::clone(const SceneObject& src, CloneMap& map) {
    auto o = std::make_shared<SceneObject>(*this, src.name_);
    owned_[o.get()] = o;
    o->tag_ = src.tag_;
    o->layer_ = src.layer_;
    o->activeSelf_ = src.activeSelf_;
    o->transform_.localPosition = src.transform_.localPosition;
    o->transform_.localRotation = src.transform_.localRotation;
    o->transform_.localScale = src.transform_.localScale;
    map.objects[&src] = o;
    for (const auto& c : src.components_) {
        if (c->removed_) continue;
        if (!c->type_ || !c->type_->create) {
            log_.error("Instantiate: component " + c->typeName() + " of '" + src.path() + "' cannot be copied");
            continue;
        }
        auto copy = c->type_->create();
        copy->type_ = c->type_;
        copy->enabled_ = c->enabled_;
        copy->object_ = o.get();
        map.components[c.get()] = copy;
        o->components_.push_back(std::move(copy));
    }
    for (Transform* t : src.transform_.children_) {
        auto child = clone(t->owner_, map);
        child->transform_.parent_ = &o->transform_;
        o->transform_.children_.push_back(&child->transform_);
    }
    return o;
}

void Engine::cloneFields(const CloneMap& map) {
    for (const auto& [src, dst] : map.components) {
        const TypeInfo* type = dst->type_;
        for (const auto& f : type->fields) f.info.copy(f.castConst(*src), f.cast(*dst), map);
    }
}

SceneObject& Engine::Instantiate(const SceneObject& original, SceneObject* parent) {
    return instantiate(original, parent, nullptr, nullptr);
}

SceneObject& Engine::Instantiate(const SceneObject& original, const glm::vec3& position, const glm::quat& rotation,
                                 SceneObject* parent) {
    return instantiate(original, parent, &position, &rotation);
}

SceneObject& Engine::instantiate(const SceneObject& original, SceneObject* parent, const glm::vec3* position,
                                 const glm::quat* rotation) {
    CloneMap map;
    auto root = clone(original, map);
    cloneFields(map);
    SceneObject& ref = *root;
    if (parent) {
        ref.transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&ref.transform_);
    } else {
        roots_.push_back(&ref);
    }
    // Place the copy before its hooks run, so Awake sees where it stands.
    if (position) ref.transform_.setPosition(*position);
    if (rotation) ref.transform_.setRotation(*rotation);
    register_(ref);
    if (ref.activeSelf_ && (!parent || parent->activeInScene_)) activateTree(ref);
    return ref;
}

void Engine::Destroy(SceneObject& object, float delay) {
    if (object.removed_ || object.template_) return;
    if (delay <= 0.0f) object.removalPending_ = true;
    removals_.push_back(PendingRemoval{object.weak_from_this(), time_.time + std::max(0.0f, delay)});
}

void Engine::Destroy(Component& component) {
    // A component goes at the end of the frame, like an object.
    if (component.removed_) return;
    componentRemovals_.push_back(component.weak_from_this());
}

void Engine::DestroyImmediate(SceneObject& object) {
    if (object.removed_ || object.template_) return;
    removeNow(object);
}

void Engine::KeepAlive(SceneObject& object) {
    SceneObject* r = &object;
    while (r->parent()) r = r->parent();
    r->keepAlive_ = true;
}

void Engine::processRemovals() {
    if (!componentRemovals_.empty()) {
        auto list = std::move(componentRemovals_);
        componentRemovals_.clear();
        for (auto& w : list)
            if (auto c = w.lock(); c && !c->removed_) removeComponentNow(*c);
    }
    if (removals_.empty()) return;
    std::vector<std::shared_ptr<SceneObject>> due;
    std::erase_if(removals_, [&](PendingRemoval& r) {
        auto o = r.object.lock();
        if (!o || o->removed_) return true;
        if (time_.time + kTimeEpsilon >= r.dueAt) {
            due.push_back(std::move(o));
            return true;
        }
        return false;
    });
    for (auto& o : due)
        if (!o->removed_) removeNow(*o);
}

void Engine::removeComponentNow(Component& c) {
    if (c.removed_) return;
    auto keep = c.shared_from_this();
    if (c.object_->activeInScene_) disableComponent(c);
    if (c.awoken_) c.OnDestroy();
    c.removed_ = true;
    scheduler_.forget(c);
    if (c.object_->inScene_ && c.updateSlot_ < updateOrder_.size() && updateOrder_[c.updateSlot_] == &c) {
        updateOrder_[c.updateSlot_] = nullptr;
        updateOrderHasHoles_ = true;
    }
    std::erase(c.object_->components_, keep);
    graveyard_.push_back(keep);
}

void Engine::removeNow(SceneObject& o) {
    if (o.removed_) return;
    auto keep = sharedOf(o);
    if (o.activeInScene_) deactivateTree(o);
    // OnDestroy of the whole subtree, parents before children, then the bookkeeping.
    std::vector<SceneObject*> subtree;
    std::function<void(SceneObject&)> collect = [&](SceneObject& x) {
        subtree.push_back(&x);
        for (Transform* t : x.transform_.children_) collect(t->owner_);
    };
    collect(o);
    for (SceneObject* x : subtree) {
        x->removed_ = true;  // handles read empty from here on
    }
    for (SceneObject* x : subtree) {
        const auto comps = x->components_;
        for (auto& c : comps)
            if (c->awoken_ && !c->removed_) c->OnDestroy();
    }
    for (SceneObject* x : subtree) {
        for (auto& c : x->components_) {
            c->removed_ = true;
            scheduler_.forget(*c);
            if (x->inScene_ && c->updateSlot_ < updateOrder_.size() && updateOrder_[c->updateSlot_] == c.get()) {
                updateOrder_[c->updateSlot_] = nullptr;
                updateOrderHasHoles_ = true;
            }
        }
        if (auto it = owned_.find(x); it != owned_.end()) {
            graveyard_.push_back(it->second);
            owned_.erase(it);
        }
    }
    if (o.transform_.parent_)
        std::erase(o.transform_.parent_->children_, &o.transform_);
    else
        std::erase(roots_, &o);
    o.transform_.parent_ = nullptr;
    if (!inFrame_) {
        // Outside a frame nothing can be running on the removed objects any more.
        compactUpdateOrder();
        graveyard_.clear();
    }
    (void)keep;
}

// --- Finding -------------------------------------------------------------------------------

bool Engine::visitScene(bool includeInactive, const std::function<bool(const SceneObject&)>& visitor) const {
    const auto roots = roots_;
    for (SceneObject* r : roots)
        if (!r->visit(includeInactive, visitor)) return false;
    return true;
}

SceneObject* Engine::Find(std::string_view nameOrPath, bool includeInactive) const {
    if (!nameOrPath.empty() && nameOrPath.front() == '/') {
        std::string_view rest = nameOrPath.substr(1);
        const size_t slash = rest.find('/');
        const std::string_view rootName = rest.substr(0, slash);
        for (SceneObject* r : roots_) {
            if (r->name_ != rootName) continue;
            if (!includeInactive && !r->activeInScene_) continue;
            SceneObject* o = slash == std::string_view::npos ? r : r->child(rest.substr(slash + 1));
            if (o && (includeInactive || o->activeInScene_)) return o;
        }
        return nullptr;
    }
    SceneObject* found = nullptr;
    visitScene(includeInactive, [&](const SceneObject& o) {
        if (o.name_ == nameOrPath) found = const_cast<SceneObject*>(&o);
        return found == nullptr;
    });
    return found;
}

SceneObject* Engine::FindWithTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    visitScene(false, [&](const SceneObject& o) {
        if (o.tag_ == tag) found = const_cast<SceneObject*>(&o);
        return found == nullptr;
    });
    return found;
}

std::vector<SceneObject*> Engine::FindAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    visitScene(false, [&](const SceneObject& o) {
        if (o.tag_ == tag) out.push_back(const_cast<SceneObject*>(&o));
        return true;
    });
    return out;
}

std::vector<Component*> Engine::FindByTypeName(std::string_view type) const {
    std::vector<Component*> out;
    const TypeInfo* info = types().find(type);
    if (!info) return out;
    visitScene(true, [&](const SceneObject& o) {
        for (const auto& c : o.components_)
            if (!c->removed_ && c->type_ && c->type_->is(*info)) out.push_back(c.get());
        return true;
    });
    return out;
}

// --- Scenes --------------------------------------------------------------------------------

void Engine::addScene(std::string name, fs::path file) {
    scenes_.push_back(SceneEntry{std::move(name), std::move(file), {}});
}

void Engine::addSceneText(std::string name, std::string jsonText) {
    scenes_.push_back(SceneEntry{std::move(name), {}, std::move(jsonText)});
}

std::string Engine::sceneName(int index) const {
    return index >= 0 && index < sceneCount() ? scenes_[static_cast<size_t>(index)].name : std::string{};
}

int Engine::sceneIndex(std::string_view name) const {
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) return static_cast<int>(i);
    return -1;
}

bool Engine::LoadScene(std::string_view name) {
    const int index = sceneIndex(name);
    if (index < 0) {
        log_.error("Scene: '" + std::string(name) + "' is not in the build list; the current scene stays");
        return false;
    }
    return LoadScene(index);
}

bool Engine::LoadScene(int index) {
    if (index < 0 || index >= sceneCount()) {
        log_.error("Scene: index " + std::to_string(index) + " is not in the build list (" +
                   std::to_string(sceneCount()) + " scenes); the current scene stays");
        return false;
    }
    pendingLoad_ = PendingLoad{index, nullptr, {}, time_.frameCount};
    return true;
}

std::shared_ptr<SceneLoadOperation> Engine::LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->sceneName = std::string(name);
    const int index = sceneIndex(name);
    if (index < 0) {
        log_.error("Scene: '" + std::string(name) + "' is not in the build list; the current scene stays");
        op->isDone = true;
        op->failed = true;
        return op;
    }
    // Reading and parsing the file runs on a worker thread; the objects are made on the game
    // thread at the end of a frame, once the text is ready.
    const SceneEntry entry = scenes_[static_cast<size_t>(index)];
    auto parsed = std::async(std::launch::async, [entry]() -> std::optional<nlohmann::json> {
                      try {
                          if (!entry.text.empty()) return nlohmann::json::parse(entry.text);
                          std::ifstream in(entry.file);
                          if (!in) return std::nullopt;
                          return nlohmann::json::parse(in);
                      } catch (const std::exception&) {
                          return std::nullopt;
                      }
                  }).share();
    pendingLoad_ = PendingLoad{index, op, parsed, time_.frameCount};
    return op;
}

bool Engine::LoadSceneNow(std::string_view name) {
    const int index = sceneIndex(name);
    if (index < 0) {
        log_.error("Scene: '" + std::string(name) + "' is not in the build list; the current scene stays");
        return false;
    }
    pendingLoad_.reset();
    return performLoad(index, nullptr);
}

void Engine::processLoad() {
    if (!pendingLoad_) return;
    PendingLoad& p = *pendingLoad_;
    if (p.op) {
        // The file is read on a worker thread during the frame of the request; the new scene
        // comes in at the end of the following frame (waiting for the worker then if need be),
        // so a run's trace does not depend on how fast the disk was.
        if (p.requestFrame == time_.frameCount) {
            p.op->progress = 0.5f;
            return;
        }
        p.parsed.wait();
        p.op->progress = 0.9f;
        if (!p.op->allowSceneActivation) return;
        auto load = std::move(*pendingLoad_);
        pendingLoad_.reset();
        const auto& doc = load.parsed.get();
        bool ok = false;
        if (doc) {
            ok = performLoad(load.index, &*doc);
        } else {
            std::string error;
            readScene(load.index, error);  // to name the reason
            log_.error("Scene: " + error);
        }
        load.op->failed = !ok;
        load.op->isDone = true;
        load.op->progress = 1.0f;
        return;
    }
    const int index = p.index;
    pendingLoad_.reset();
    performLoad(index, nullptr);
}

std::optional<nlohmann::json> Engine::readScene(int index, std::string& error) const {
    const SceneEntry& e = scenes_[static_cast<size_t>(index)];
    try {
        if (!e.text.empty() || e.file.empty()) return nlohmann::json::parse(e.text);
        std::ifstream in(e.file);
        if (!in) {
            error = e.file.string() + ": cannot open the scene file of '" + e.name + "'";
            return std::nullopt;
        }
        return nlohmann::json::parse(in);
    } catch (const std::exception& ex) {
        error = (e.file.empty() ? e.name : e.file.string()) + ": not valid JSON: " + ex.what();
        return std::nullopt;
    }
}

bool Engine::performLoad(int index, const nlohmann::json* preParsed) {
    const SceneEntry& entry = scenes_[static_cast<size_t>(index)];
    std::string error;
    std::optional<nlohmann::json> doc;
    if (!preParsed) {
        doc = readScene(index, error);
        if (!doc) {
            log_.error("Scene: " + error + "; the current scene stays");
            return false;
        }
        preParsed = &*doc;
    }
    const std::string source = entry.file.empty() ? entry.name : entry.file.string();
    auto built = buildObjects(*preParsed, source, error);
    if (!error.empty()) {
        log_.error("Scene: " + error + "; the current scene stays");
        return false;
    }
    // Unload: every object not kept alive across loads goes, running its hooks.
    const auto roots = roots_;
    for (SceneObject* r : roots)
        if (!r->removed_ && !r->keepAlive_) removeNow(*r);
    // Delayed removals of kept-alive objects stay due; those of the unloaded objects are void.
    std::erase_if(removals_, [](const PendingRemoval& p) {
        auto o = p.object.lock();
        return !o || o->removed_;
    });
    compactUpdateOrder();
    activeName_ = entry.name;
    activeIndex_ = index;
    adopt(built);
    for (auto& s : services_) s->sceneLoaded();
    sceneLoaded.raise(activeName_, activeIndex_);
    return true;
}

void Engine::adopt(const std::vector<std::shared_ptr<SceneObject>>& roots) {
    for (const auto& r : roots) {
        roots_.push_back(r.get());
        register_(*r);
    }
    for (const auto& r : roots)
        if (r->activeSelf_ && !r->removed_) activateTree(*r);
}

}  // namespace engine
