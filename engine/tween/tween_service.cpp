/*
 * Creates tween states, owns them and advances them once per frame. The factory functions fill in
 * a state and pass it to make(), which stores it and returns a weak handle. In the tween phase,
 * frame() advances the active list, then removes ended tweens and those taken over by a sequence,
 * and last takes in the ones created meanwhile. Killing a tween only marks it, so the lists can
 * hold ended states until that sweep, and counting and killing have to skip them.
 */
#include "engine/tween/tween_service.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween_playback.h"
#include "engine/tween/tween_state.h"

namespace engine {

using detail::TweenState;

struct TweenService::Impl {
    // Holds the owning references; once a state leaves here and no sequence entry holds it, its
    // handles go dead.
    std::vector<std::shared_ptr<TweenState>> active;
    // Made while the list is being advanced; they join it afterwards, so they first move next frame.
    std::vector<std::shared_ptr<TweenState>> pending;
    // True only while frame() walks `active`; it tells make() which list to use.
    bool advancing = false;
};

TweenService::TweenService(Engine& engine) : Service(engine), impl_(std::make_unique<Impl>()) {}

// Defined here because the unique pointer can destroy Impl only where the type is complete.
TweenService::~TweenService() = default;

TweenService& TweenService::install(Engine& engine) {
    if (auto* s = engine.service<TweenService>()) return *s;
    return engine.addService<TweenService>();
}

TweenService* TweenService::of(Engine& engine) {
    auto* s = engine.service<TweenService>();
    if (!s) engine.log().error("Tween: the tween service is not installed");
    return s;
}

Tween TweenService::make(std::shared_ptr<TweenState> state) {
    state->log = &engine().log();
    // Copied at creation, so a later change of the default affects new tweens only.
    state->ease = defaultEase;
    // Taken before the state is moved into a list; the handle itself does not keep it alive.
    Tween handle(state);
    (impl_->advancing ? impl_->pending : impl_->active).push_back(std::move(state));
    return handle;
}

Tween TweenService::Value(float from, float to, float seconds, std::function<void(float)> onValue) {
    auto s = std::make_shared<TweenState>();
    // Playback works on vec3, so a float fills all three components and the callback receives x.
    // From 2 to 6 at eased progress 0.5 it gets 4.
    s->from = glm::vec3(from);
    s->to = glm::vec3(to);
    s->duration = std::max(seconds, 0.0f);
    s->onValue = std::move(onValue);
    return make(std::move(s));
}

Tween TweenService::Float(std::function<float()> get, std::function<void(float)> set, float to, float seconds) {
    auto s = std::make_shared<TweenState>();
    // Playback calls this once, after the delay, and stores the result as the start value. An
    // empty getter counts as 0.
    s->read = [get = std::move(get)] { return glm::vec3(get ? get() : 0.0f); };
    s->onValue = std::move(set);
    s->to = glm::vec3(to);
    // A negative time becomes 0; a finite tween of zero length then reaches its end value on its
    // first advance after the delay.
    s->duration = std::max(seconds, 0.0f);
    return make(std::move(s));
}

namespace {

// A tween of a vec3 of an object's transform; the setter finds the object through its handle, so
// nothing dangles once the object is gone.
template <class Get, class Set>
std::shared_ptr<TweenState> transformTween(Transform& transform, const glm::vec3& to, float seconds, Get get, Set set) {
    auto s = std::make_shared<TweenState>();
    Ref<SceneObject> owner = transform.object().ref();
    s->read = [owner, get] {
        SceneObject* o = owner.get();
        return o ? get(o->transform()) : glm::vec3(0.0f);
    };
    s->write = [owner, set](const glm::vec3& v) {
        if (SceneObject* o = owner.get()) set(o->transform(), v);
    };
    s->to = to;
    s->duration = std::max(seconds, 0.0f);
    // The link is what ends the tween without callbacks when the object is removed; the null
    // checks above only keep the functions harmless.
    s->linked = true;
    s->linkObject = owner.weak();
    return s;
}

}  // namespace

Tween TweenService::Scale(Transform& transform, const glm::vec3& to, float seconds) {
    return make(transformTween(
        transform, to, seconds, [](Transform& t) { return t.localScale; },
        [](Transform& t, const glm::vec3& v) { t.localScale = v; }));
}

Tween TweenService::ScaleAxis(Transform& transform, Axis axis, float to, float seconds) {
    // The axis value indexes the vec3 directly, so it has to be 0, 1 or 2. Only that component is
    // written, which lets tweens of different axes run side by side.
    const int i = static_cast<int>(axis);
    return make(transformTween(
        transform, glm::vec3(to), seconds, [i](Transform& t) { return glm::vec3(t.localScale[i]); },
        [i](Transform& t, const glm::vec3& v) { t.localScale[i] = v.x; }));
}

Tween TweenService::LocalMove(Transform& transform, const glm::vec3& to, float seconds) {
    // Writes the whole vector, so when it overlaps an axis tween of the same transform, the one
    // later in the list wins.
    return make(transformTween(
        transform, to, seconds, [](Transform& t) { return t.localPosition; },
        [](Transform& t, const glm::vec3& v) { t.localPosition = v; }));
}

Tween TweenService::LocalMoveAxis(Transform& transform, Axis axis, float to, float seconds) {
    const int i = static_cast<int>(axis);
    return make(transformTween(
        transform, glm::vec3(to), seconds, [i](Transform& t) { return glm::vec3(t.localPosition[i]); },
        [i](Transform& t, const glm::vec3& v) { t.localPosition[i] = v.x; }));
}

Sequence TweenService::CreateSequence() {
    auto s = std::make_shared<TweenState>();
    s->isSequence = true;
    // make() returns a plain Tween, so a weak pointer is kept before the move to build the
    // Sequence handle from. While it has no entries and no duration, advancing it adds no time.
    std::weak_ptr<TweenState> weak = s;
    make(std::move(s));
    return Sequence(weak);
}

int TweenService::KillLinked(const SceneObject& owner, bool complete) {
    int n = 0;
    auto killIn = [&](std::vector<std::shared_ptr<TweenState>>& list) {
        for (auto& s : list) {
            // A part of a sequence cannot be killed alone, so it is not counted either.
            if (s->ended || s->inSequence || !s->linked) continue;
            auto o = s->linkObject.lock();
            auto c = s->linkComponent.lock();
            // A tween linked to a component counts as linked to the object that carries it.
            const SceneObject* target = o ? o.get() : (c ? &c->object() : nullptr);
            if (target != &owner) continue;
            ++n;
            Tween(s).Kill(complete);
        }
    };
    killIn(impl_->active);
    // Covers tweens created by callbacks earlier in the same frame.
    killIn(impl_->pending);
    return n;
}

int TweenService::KillAll(bool complete) {
    int n = 0;
    for (auto* list : {&impl_->active, &impl_->pending}) {
        // Copy: a completion callback may create tweens.
        auto copy = *list;
        for (auto& s : copy) {
            if (s->ended || s->inSequence) continue;
            ++n;
            Tween(s).Kill(complete);
        }
    }
    return n;
}

size_t TweenService::activeCount() const {
    size_t n = 0;
    for (auto* list : {&impl_->active, &impl_->pending})
        for (auto& s : *list)
            if (!s->ended && !s->inSequence && detail::isAlive(*s)) ++n;
    return n;
}

void TweenService::frame(FramePhase phase) {
    if (phase != FramePhase::Tweens) return;
    // Both steps are read once, so every tween in this pass moves by the same scaled or unscaled
    // time.
    const double scaled = engine().deltaTime();
    const double unscaled = engine().time().unscaledDeltaTime;
    auto& active = impl_->active;
    impl_->advancing = true;
    // Callbacks only flag tweens as ended and put new ones in `pending`, so `active` stays put.
    for (size_t i = 0; i < active.size(); ++i) {
        TweenState& s = *active[i];
        // A tween added to a sequence stays in this list until the sweep below; advancing it here
        // too would move it twice.
        if (s.inSequence) continue;
        detail::advance(s, s.unscaled ? unscaled : scaled);
    }
    impl_->advancing = false;
    // Erasing waits until the loop is over, since it shifts the elements. For a sequence part this
    // drops just the list's reference.
    std::erase_if(active, [](const std::shared_ptr<TweenState>& s) { return s->ended || s->inSequence; });
    if (!impl_->pending.empty()) {
        // Joins after the sweep, so a pending tween that was already killed or put in a sequence
        // is removed in the next frame.
        for (auto& s : impl_->pending) active.push_back(std::move(s));
        impl_->pending.clear();
    }
}

}  // namespace engine
