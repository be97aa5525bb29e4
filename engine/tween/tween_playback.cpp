#include "engine/tween/tween_playback.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace engine::detail {

namespace {

void startup(TweenState& s) {
    if (s.started) return;
    s.started = true;
    if (s.read) s.from = s.read();
}

void moveSequence(TweenState& s, double target);

// Writes the value of loop `loopIndex` at `local` seconds into that loop.
void applyLoop(TweenState& s, int loopIndex, double local) {
    const bool backward = s.loopType == LoopType::Yoyo && (loopIndex % 2) == 1;
    double t = s.duration > 0.0f ? local / s.duration : 1.0;
    if (backward) t = 1.0 - t;
    if (s.isSequence) {
        if (loopIndex != s.sequenceLoop && s.sequenceLoop >= 0) {
            // Finish the previous loop in its own direction; a restart then rewinds the parts in
            // reverse order so each returns to the value it started from.
            const bool prevBackward = s.loopType == LoopType::Yoyo && (s.sequenceLoop % 2) == 1;
            moveSequence(s, prevBackward ? 0.0 : s.duration);
            if (s.loopType == LoopType::Restart) moveSequence(s, 0.0);
        }
        s.sequenceLoop = loopIndex;
        moveSequence(s, t * s.duration);
    } else {
        const float e = evaluateEase(s.ease, static_cast<float>(t));
        const glm::vec3 v = s.from + (s.to - s.from) * e;
        if (s.write) s.write(v);
        if (s.onValue) s.onValue(v.x);
    }
    if (s.onUpdate) s.onUpdate();
}

// Applies the tween at `p` seconds after its delay; true when that is its end.
bool applyAt(TweenState& s, double p) {
    int loopIndex = 0;
    double local = 0.0;
    bool end = false;
    if (s.duration <= 0.0f) {
        loopIndex = s.loops < 0 ? 0 : s.loops - 1;
        local = 0.0;
        end = s.loops >= 0;
    } else if (s.loops >= 0 && p >= static_cast<double>(s.duration) * s.loops) {
        loopIndex = s.loops - 1;
        local = s.duration;
        end = true;
    } else {
        loopIndex = static_cast<int>(std::floor(p / s.duration));
        local = p - static_cast<double>(loopIndex) * s.duration;
    }
    s.completedLoops = end ? s.loops : loopIndex;
    applyLoop(s, loopIndex, local);
    return end;
}

// Moves one entry of a sequence to the sequence position `to`, coming from `from`.
void moveEntry(SequenceEntry& e, double from, double to) {
    const bool forward = to >= from;
    if (!e.tween) {  // callback entry
        if (forward && to >= e.at && !e.fired) {
            e.fired = true;
            if (e.callback) e.callback();
        } else if (!forward && to < e.at) {
            e.fired = false;
        }
        return;
    }
    TweenState& c = *e.tween;
    if (!isAlive(c)) return;
    const double length = entryLength(c);
    if (to < e.at && e.last < 0.0) return;  // not reached yet
    const double cp = std::clamp(to - e.at, 0.0, length);
    if (cp == e.last) return;
    const double before = e.last;
    e.last = cp;
    const double p = cp - c.delay;
    if (p < 0.0) {
        if (c.started) applyAt(c, 0.0);
        return;
    }
    startup(c);
    const bool end = applyAt(c, p);
    if (end && forward && before < length && c.onComplete) c.onComplete();
}

void moveSequence(TweenState& s, double target) {
    const double from = s.sequenceLast;
    s.sequenceLast = target;
    if (target >= from) {
        for (size_t i = 0; i < s.entries.size(); ++i) moveEntry(s.entries[i], from, target);
    } else {
        for (size_t i = s.entries.size(); i-- > 0;) moveEntry(s.entries[i], from, target);
    }
}

}  // namespace

bool isAlive(const TweenState& s) {
    if (!s.linked) return true;
    if (auto o = s.linkObject.lock()) return !o->removed();
    if (auto c = s.linkComponent.lock()) return !c->removed();
    return false;
}

double entryLength(const TweenState& s) {
    return static_cast<double>(s.delay) + static_cast<double>(s.duration) * std::max(s.loops, 1);
}

void advance(TweenState& s, double seconds) {
    if (s.ended || !s.playing) return;
    if (!isAlive(s)) {
        s.ended = true;  // the target is gone: end without callbacks
        return;
    }
    if (s.isSequence && s.entries.empty() && s.duration <= 0.0f) return;  // still being built
    s.elapsed += seconds;
    const double p = s.elapsed - s.delay;
    if (p < 0.0) return;
    startup(s);
    const bool end = applyAt(s, p);
    if (!end || s.ended) return;  // a callback may have killed it
    s.ended = true;
    if (s.onComplete) s.onComplete();
}

void complete(TweenState& s) {
    startup(s);
    const int lastLoop = s.loops < 0 ? 0 : s.loops - 1;
    applyLoop(s, lastLoop, s.duration);
    s.completedLoops = std::max(s.loops, 1);
    s.ended = true;
    if (s.onComplete) s.onComplete();
}

}  // namespace engine::detail
