#pragma once
// The animation controllers of a game, loaded from assets/animation/<name>.json on first use and
// shared by every Animator that names them. Install with `AnimationLibrary::install(engine)`.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/anim/animator_controller.h"
#include "engine/core/service.h"

namespace engine {

class AnimationLibrary final : public Service {
public:
    explicit AnimationLibrary(Engine& engine) : Service(engine) {}
    static AnimationLibrary& install(Engine& engine);

    // The controller, or nullptr after logging why (once per name).
    [[nodiscard]] std::shared_ptr<const AnimatorController> find(std::string_view name);
    // Adds or replaces a controller from JSON text (tests, tools); false (and a logged error) when
    // the text is not a valid controller.
    bool addText(std::string name, std::string_view jsonText);

private:
    std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> controllers_;  // null: failed
};

}  // namespace engine
