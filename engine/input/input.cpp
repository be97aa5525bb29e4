/*
 * Turns queued input events into per-frame pointer, touch and key state. Once per frame, sample()
 * clears what belongs to the last frame, drains the script and then the device, and applies the
 * events in that order. One pointer at a time owns the press, from its down event to its own up
 * event.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/engine.h"
#include "engine/input/scripted_input_source.h"

namespace engine::input {

Input::Input(Engine& engine) : Service(engine), scripted_(std::make_shared<ScriptedInputSource>()) {
    source_ = scripted_;
}

Input::~Input() = default;

Input& Input::install(Engine& engine) {
    if (auto* in = engine.service<Input>()) return *in;
    return engine.addService<Input>();
}

// Falling back to the script makes both pointers equal, which sample() tests so as not to drain it
// twice.
void Input::setSource(std::shared_ptr<InputSource> source) { source_ = source ? std::move(source) : scripted_; }

ScriptedInputSource& Input::scripted() { return *scripted_; }

std::optional<Key> Input::keyFromName(std::string_view name) {
    std::string lower(name);
    // Taking unsigned char matters: std::tolower is undefined for negative char values.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "space") return Key::Space;
    if (lower == "escape") return Key::Escape;
    if (lower == "home") return Key::Home;
    return std::nullopt;
}

bool ScriptedInputSource::key(std::string_view name) {
    auto k = Input::keyFromName(name);
    if (!k) return false;
    key(*k);
    return true;
}

void Input::frame(FramePhase phase) {
    if (phase == FramePhase::Input) sample();
}

void Input::sample() {
    const int64_t frame = engine().time().frameCount;
    // A second pass in the same frame would wipe the edges and steps already gathered.
    if (frame == sampledFrame_) return;
    sampledFrame_ = frame;
    // Only edges, keys, events and steps restart; the held state, owner, touches and position
    // carry over.
    wentDown_ = wentUp_ = false;
    keys_.reset();
    events_.clear();
    steps_.clear();
    // The script's events of the frame come first: they were queued before the frame began, as a
    // recording of the window replays them.
    scripted_->drain(events_);
    if (source_ && source_ != scripted_) source_->drain(events_);
    for (const auto& e : events_) apply(e);
}

void Input::apply(const InputEvent& e) {
    const bool touch = e.pointer != kMousePointer;
    switch (e.type) {
        case InputEvent::Type::PointerDown:
            // A repeated down event for the same id is counted once.
            if (touch && std::find(touches_.begin(), touches_.end(), e.pointer) == touches_.end())
                touches_.push_back(e.pointer);
            // Later pointers cannot take over a press. If finger 1 lifts while finger 2 stays
            // down, touchCount() is 1 but nothing is held, and finger 2's moves are ignored.
            if (!owner_) {
                owner_ = e.pointer;
                held_ = true;
                wentDown_ = true;
                position_ = downPosition_ = e.position;
                steps_.push_back({PointerStep::Kind::Down, e.position});
            }
            break;
        case InputEvent::Type::PointerMove:
            // The mouse moves the pointer even when not pressed (hover); another touch than the
            // first one does not.
            if (owner_ ? *owner_ == e.pointer : !touch) position_ = e.position;
            // Hovering updates the position above but records no step.
            if (owner_ && *owner_ == e.pointer) steps_.push_back({PointerStep::Kind::Move, e.position});
            break;
        case InputEvent::Type::PointerUp:
            if (touch) std::erase(touches_, e.pointer);
            // Another finger lifting changes only the touch count.
            if (owner_ && *owner_ == e.pointer) {
                owner_.reset();
                held_ = false;
                wentUp_ = true;
                position_ = e.position;
                steps_.push_back({PointerStep::Kind::Up, e.position});
            }
            break;
        case InputEvent::Type::KeyDown:
            // Lasts until the next sampling resets the keys, so no release event is needed.
            keys_.set(static_cast<size_t>(e.key));
            break;
    }
}

}  // namespace engine::input
