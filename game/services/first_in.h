#pragma once
// The start-up object: on creation it wires the login and initialisation callbacks of the
// services back-end and, once per process and only while nobody is logged in, asks the facade
// for the splash advertisement. The first one lives for the process (kept alive across scene
// loads); a later copy removes its whole scene object, still wiring the callbacks again.

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace VelaSDK {

class FirstIn : public engine::Component {
public:
    static void describe(engine::TypeBuilder<FirstIn>& t);
    static void ResetForTests();

    void Awake() override;

private:
    static engine::Ref<FirstIn> Instance;

    void fillCallbacks();
    static void log(bool error, const char* text);
};

}  // namespace VelaSDK
