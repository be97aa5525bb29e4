#pragma once
// A persistent component without behaviour of its own: the first one keeps its scene object
// alive across scene loads; a later copy removes itself (only the component, its object stays).

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace VelaSDK {

class Helper : public engine::Component {
public:
    static void describe(engine::TypeBuilder<Helper>& t);
    static void ResetForTests() { Instance.reset(); }

    void Init() {}
    void Awake() override;

private:
    static engine::Ref<Helper> Instance;
};

}  // namespace VelaSDK
