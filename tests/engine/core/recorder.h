#pragma once
// A component that writes each hook it receives into a shared journal, for lifecycle tests.

#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace test {

using Journal = std::vector<std::string>;

class Recorder : public engine::Component {
public:
    Journal* journal = nullptr;
    std::string label = "r";

    void Awake() override { note("Awake"); }
    void OnEnable() override { note("OnEnable"); }
    void OnDisable() override { note("OnDisable"); }
    void Start() override { note("Start"); }
    void Update() override { note("Update"); }
    void LateUpdate() override { note("LateUpdate"); }
    void OnDestroy() override { note("OnDestroy"); }

    void note(const std::string& what) {
        if (journal) journal->push_back(label + "." + what);
    }
};

// Adds a recorder to an object without running its hooks first: set the journal, then attach.
inline Recorder& addRecorder(engine::SceneObject& o, Journal& j, std::string label) {
    auto r = std::make_shared<Recorder>();
    r->journal = &j;
    r->label = std::move(label);
    Recorder& ref = *r;
    o.attach(r);
    return ref;
}

}  // namespace test
