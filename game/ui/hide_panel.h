#pragma once
// Hides its own scene object; bound by the designer to buttons or animation events.

#include "engine/core/engine.h"

class HidePanel : public engine::Component {
public:
    static void describe(engine::TypeBuilder<HidePanel>& t);

    void DeActive() { object().SetActive(false); }
};
