#pragma once
// The recognition event of a drawing surface: the listeners bound in the scene file, and the
// run-time ones added by code.
//
// Authored (scene JSON, field "onRecognize"):
//   "onRecognize": [ {"target": "/Gestures", "component": "ExampleGestureHandler"},
//                    {"target": "/Debug", "operation": "ShowId"} ]
// Without `operation`, the component on the target (of type `component`, or the first one) that
// implements RecognitionReceiver gets OnRecognize(result). With `operation`, that registered
// operation is called instead, with the result's pattern id as its text ("" for the empty
// result): a one-text operation cannot carry the result itself, so receivers are for code that
// needs the score or the pattern.
//
// Raising runs the authored listeners in order, then the run-time ones in the order added.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/field_codec.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/gesture/recognizer.h"

namespace engine::gesture {

// A component that a scene can bind to a drawing surface's recognition event by name.
class RecognitionReceiver {
public:
    virtual ~RecognitionReceiver() = default;
    virtual void OnRecognize(const RecognitionResult& result) = 0;
};

struct RecognitionBinding {
    Ref<SceneObject> target{};
    std::string component{};  // a registered type name, or "" for the first that fits
    std::string operation{};  // "" to call the component's RecognitionReceiver::OnRecognize

    static void describe(FieldList<RecognitionBinding>& f) {
        f.field("target", &RecognitionBinding::target)
            .field("component", &RecognitionBinding::component)
            .field("operation", &RecognitionBinding::operation);
    }
};

class RecognitionEvent {
public:
    std::vector<RecognitionBinding> authored;

    // A run-time listener; the token removes it again.
    [[nodiscard]] EventToken AddListener(std::function<void(const RecognitionResult&)> listener) {
        return runtime_.subscribe(std::move(listener));
    }
    bool RemoveListener(EventToken token) { return runtime_.unsubscribe(token); }
    [[nodiscard]] size_t runtimeListenerCount() const { return runtime_.count(); }

    // Runs every listener once; `owner` names the surface in error lines. A binding whose target
    // is gone or has nothing that fits logs "Gesture: ..." and the others still run.
    void Invoke(const SceneObject& owner, const RecognitionResult& result) const;

private:
    Event<const RecognitionResult&> runtime_;
};

}  // namespace engine::gesture

// Scene files author only the bindings; run-time listeners are never copied or saved.
template <>
struct engine::FieldCodec<engine::gesture::RecognitionEvent> {
    using List = std::vector<engine::gesture::RecognitionBinding>;
    static bool read(const json& j, engine::gesture::RecognitionEvent& v, const FieldContext& ctx, std::string& err) {
        return FieldCodec<List>::read(j, v.authored, ctx, err);
    }
    static void write(const engine::gesture::RecognitionEvent& v, json& out, const FieldContext& ctx) {
        FieldCodec<List>::write(v.authored, out, ctx);
    }
    static std::string label(const TypeRegistry* types) { return FieldCodec<List>::label(types); }
    static void copy(const engine::gesture::RecognitionEvent& s, engine::gesture::RecognitionEvent& d,
                     const CloneMap& map) {
        FieldCodec<List>::copy(s.authored, d.authored, map);
    }
};
