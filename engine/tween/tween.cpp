/*
 * Implements the handle side of tweens: a call locks the weak pointer, then reads or changes the
 * shared state, and does nothing or answers zero or false when that state is gone. Playback reads
 * the same state on each frame, so settings take effect at the next advance. Sequences are built
 * here as a list of entries with start times, and their duration grows as parts are added.
 * Building has to finish before the sequence starts.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween_playback.h"
#include "engine/tween/tween_state.h"

namespace engine {

using detail::TweenState;

std::shared_ptr<TweenState> Tween::lock() const { return state_.lock(); }

bool Tween::isActive() const {
    auto s = lock();
    // The owner is checked as well, because `ended` is not set until the next advance after its
    // removal.
    return s && !s->ended && detail::isAlive(*s);
}

bool Tween::isPlaying() const {
    auto s = lock();
    // Also true during the delay, since it reports the play flag and not movement.
    return s && !s->ended && s->playing && detail::isAlive(*s);
}

float Tween::duration() const {
    auto s = lock();
    return s ? s->duration : 0.0f;
}

float Tween::elapsed() const {
    auto s = lock();
    return s ? static_cast<float>(s->elapsed) : 0.0f;
}

int Tween::completedLoops() const {
    auto s = lock();
    return s ? s->completedLoops : 0;
}

Tween& Tween::SetEase(Ease ease) {
    // A sequence moves its parts in linear time, so this ease matters for single tweens; each part
    // keeps its own.
    if (auto s = lock()) s->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto s = lock()) {
        // Any negative count becomes -1 and 0 becomes 1, so playback can take loops - 1 as the
        // last loop index.
        s->loops = loops < 0 ? -1 : std::max(loops, 1);
        s->loopType = type;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto s = lock()) s->delay = std::max(seconds, 0.0f);
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (auto s = lock()) s->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetLink(SceneObject& owner) {
    if (auto s = lock()) {
        s->linked = true;
        s->linkObject = owner.weak_from_this();
        // A tween has one link at a time. The object is looked up before the component, so a stale
        // one would decide in place of the new owner.
        s->linkComponent.reset();
    }
    return *this;
}

Tween& Tween::SetLink(Component& owner) {
    if (auto s = lock()) {
        s->linked = true;
        s->linkComponent = owner.weak_from_this();
        s->linkObject.reset();
    }
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (auto s = lock()) s->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto s = lock()) s->onComplete = std::move(callback);
    return *this;
}

namespace {
// Returns true when the call must be dropped, after logging it.
bool controlledBySequence(const TweenState& s, const char* verb) {
    if (!s.inSequence) return false;
    if (s.log)
        s.log->error(std::string("Tween: ") + verb + " on a tween inside a sequence is ignored; control the sequence");
    return true;
}
}  // namespace

Tween& Tween::Play() {
    if (auto s = lock(); s && !controlledBySequence(*s, "Play")) s->playing = true;
    return *this;
}

Tween& Tween::Pause() {
    if (auto s = lock(); s && !controlledBySequence(*s, "Pause")) s->playing = false;
    return *this;
}

void Tween::Kill(bool complete) {
    auto s = lock();
    if (!s || s->ended || controlledBySequence(*s, "Kill")) return;
    // With the owner gone there is nothing to write to, so the tween just ends without its
    // callback.
    if (complete && detail::isAlive(*s)) {
        detail::complete(*s);
        return;
    }
    // Only flags the state; the service drops it from its list after advancing, which makes this
    // callable from a callback.
    s->ended = true;
}

// --- Sequence ------------------------------------------------------------------------------

void Sequence::add(float at, Tween tween, bool join) {
    auto s = lock();
    auto child = tween.lock();
    if (!s || s->ended || !child) return;
    // Time already counted during the sequence's delay also closes it, though `started` is still
    // false then.
    if (s->started || s->elapsed > 0.0) {
        if (s->log) s->log->error("Tween: a sequence that has started takes no more tweens");
        return;
    }
    if (child == s || child->inSequence || child->started || child->isSequence) {
        if (s->log) s->log->error("Tween: only a fresh tween that is in no sequence can be added to a sequence");
        return;
    }
    // Makes the service skip the child and drop it from its list; the entry's shared pointer then
    // keeps it alive.
    child->inSequence = true;
    if (child->loops < 0) child->loops = 1;  // a sequence needs a finite length from each part
    // A last position of -1 means the part has not been reached yet.
    s->entries.push_back({child, {}, at, -1.0, false});
    if (!join) s->lastAppendAt = at;
    // The length is measured now, so set delay and loops before adding. A part at 1.0 with delay
    // 0.5 and two loops of 1 second extends the duration to 3.5.
    s->duration = std::max(s->duration, at + static_cast<float>(detail::entryLength(*child)));
}

Sequence& Sequence::Append(Tween tween) {
    if (auto s = lock()) add(s->duration, std::move(tween), false);
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (auto s = lock()) add(s->lastAppendAt, std::move(tween), true);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween tween) {
    add(std::max(atSeconds, 0.0f), std::move(tween), true);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // Adds no entry: the next Append simply starts later, and a final interval holds the end.
    if (auto s = lock(); s && !s->started) s->duration += std::max(seconds, 0.0f);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (auto s = lock(); s && !s->started)
        s->entries.push_back({nullptr, std::move(callback), s->duration, -1.0, false});
    return *this;
}

}  // namespace engine
