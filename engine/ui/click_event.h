#pragma once
// The click listeners of a button: the authored ones, bound in the scene file and called by
// operation name, and the run-time ones added by code.
//
// Authored (scene JSON, field "onClick"):
//   "onClick": [ {"target": "/GameManager", "operation": "NextLevel"},
//                {"target": "/Panel", "component": "HidePanel", "operation": "DeActive"},
//                {"target": "/Settings", "operation": "Say", "argument": "On"} ]
// `component` (a registered type name) picks the component on the target; without it the first
// component of the target that has the operation runs it.
//
// A click runs the authored listeners in order, then the run-time ones in the order added.
// RemoveAllListeners() removes only the run-time listeners: what the scene bound stays.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/field_codec.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"

namespace engine::ui {

struct AuthoredListener {
    Ref<SceneObject> target{};
    std::string component{};  // a registered type name, or "" for any
    std::string operation{};
    std::string argument{};  // passed to operations taking one text

    static void describe(FieldList<AuthoredListener>& f) {
        f.field("target", &AuthoredListener::target)
            .field("component", &AuthoredListener::component)
            .field("operation", &AuthoredListener::operation)
            .field("argument", &AuthoredListener::argument);
    }
};

class ClickEvent {
public:
    std::vector<AuthoredListener> authored;

    // A run-time listener; the token removes it again.
    EventToken AddListener(std::function<void()> listener) { return runtime_.subscribe(std::move(listener)); }
    bool RemoveListener(EventToken token) { return runtime_.unsubscribe(token); }
    // Removes every run-time listener; authored listeners stay.
    void RemoveAllListeners() { runtime_.clear(); }
    [[nodiscard]] size_t runtimeListenerCount() const { return runtime_.count(); }

    // Runs every listener once; `owner` names the button in error lines. A listener whose target
    // is gone or lacks the operation logs "UI: ..." and the others still run.
    void Invoke(const SceneObject& owner) const;

private:
    Event<> runtime_;
};

}  // namespace engine::ui

// Scene files author only the listener list; run-time listeners are never copied or saved.
template <>
struct engine::FieldCodec<engine::ui::ClickEvent> {
    using List = std::vector<engine::ui::AuthoredListener>;
    static bool read(const json& j, engine::ui::ClickEvent& v, const FieldContext& ctx, std::string& err) {
        return FieldCodec<List>::read(j, v.authored, ctx, err);
    }
    static void write(const engine::ui::ClickEvent& v, json& out, const FieldContext& ctx) {
        FieldCodec<List>::write(v.authored, out, ctx);
    }
    static std::string label(const TypeRegistry* types) { return FieldCodec<List>::label(types); }
    static void copy(const engine::ui::ClickEvent& s, engine::ui::ClickEvent& d, const CloneMap& map) {
        FieldCodec<List>::copy(s.authored, d.authored, map);
    }
};
