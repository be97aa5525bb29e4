#pragma once
// The dispatcher of recognised figures: the one listener of the drawing surface's recognition
// event. It shows each outcome (the id and its score, the matching preview blinking) and turns the
// pattern id into one of three process-wide events: a spell, an obstacle answer ("Custom" in the
// id) or a custom-enemy answer ("Enemy" in the id). It decides nothing about cool-downs, targets or
// damage.

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/gesture/recognition_event.h"
#include "game/spells/spell_type.h"

namespace engine::ui {
class Text;
}
namespace engine::gesture {
class PatternPreview;
}

class ExampleGestureHandler : public engine::Component, public engine::gesture::RecognitionReceiver {
public:
    static void describe(engine::TypeBuilder<ExampleGestureHandler>& t);

    engine::Ref<engine::ui::Text> textResult;
    engine::Ref<engine::SceneObject> referenceRoot;
    // When false, outcomes are only shown: no event, and the strokes are never cleared.
    bool custom = false;

    // Process-wide; handlers run in subscription order over the list as it stood when raised.
    static engine::Event<SpellType> ActivePattern;
    static engine::Event<const std::string&> CheckCustomObsticle;
    static engine::Event<> CheckCustomEnemy;
    static void ResetStatics();

    void OnRecognize(const engine::gesture::RecognitionResult& result) override;

    // "?" for no match, else the id, a line break and the score in percent (half to even).
    [[nodiscard]] static std::string ResultText(const engine::gesture::RecognitionResult& result);

    void Start() override;

private:
    void ShowAll();
    engine::Routine Blink(std::string id);
    void clearStrokes();

    std::vector<engine::Ref<engine::gesture::PatternPreview>> references;
};
