/*
 * Turns the result of a drawn gesture into feedback on screen and game events. Start() collects
 * the pattern previews; OnRecognize() then writes the result text and blinks the matching preview.
 * In custom mode it also uses the id to choose one of three static events, which listeners
 * elsewhere act on.
 */
#include "game/spells/example_gesture_handler.h"

#include <cmath>

#include "engine/core/type_registry.h"
#include "engine/gesture/drawing_surface.h"
#include "engine/gesture/pattern_preview.h"
#include "engine/ui/text.h"

void ExampleGestureHandler::describe(engine::TypeBuilder<ExampleGestureHandler>& t) {
    t.field("textResult", &ExampleGestureHandler::textResult)
        .field("referenceRoot", &ExampleGestureHandler::referenceRoot)
        .field("references", &ExampleGestureHandler::references)
        .field("custom", &ExampleGestureHandler::custom)
        .op("ShowAll", &ExampleGestureHandler::ShowAll);
}

// Static, so the events are shared by all handlers and outlast each of them until ResetStatics()
// clears them.
engine::Event<SpellType> ExampleGestureHandler::ActivePattern;
engine::Event<const std::string&> ExampleGestureHandler::CheckCustomObsticle;
engine::Event<> ExampleGestureHandler::CheckCustomEnemy;

void ExampleGestureHandler::ResetStatics() {
    ActivePattern.clear();
    CheckCustomObsticle.clear();
    CheckCustomEnemy.clear();
}

namespace {
// 21 phases of 0.1 s last 2.1 s; the odd count makes the last phase a visible one.
constexpr int kBlinkSteps = 21;  // 11 visible and 10 hidden phases
constexpr float kBlinkPhase = 0.1f;
}  // namespace

void ExampleGestureHandler::Start() {
    // Only the previews present and active now: later ones are not seen.
    references.clear();
    if (auto* root = referenceRoot.get()) {
        for (auto* p : root->GetComponentsInChildren<engine::gesture::PatternPreview>(false))
            references.push_back(p->ref<engine::gesture::PatternPreview>());
    }
}

// A score of 0.125 makes 12.5 and shows as 12%, while 0.375 makes 37.5 and shows as 38%.
std::string ExampleGestureHandler::ResultText(const engine::gesture::RecognitionResult& result) {
    if (result == engine::gesture::RecognitionResult::Empty()) return "?";
    // nearbyint rounds in the default mode, to nearest with halves to the even neighbour.
    const auto percent = static_cast<long long>(std::nearbyint(static_cast<double>(result.score()) * 100.0));
    return result.id() + "\n" + std::to_string(percent) + "%";
}

void ExampleGestureHandler::OnRecognize(const engine::gesture::RecognitionResult& result) {
    // Ends the blink of the previous result; two running at once would switch previews against
    // each other.
    StopAllRoutines();
    ShowAll();  // a blink cut off while hidden must not leave its preview hidden
    if (auto* text = textResult.get()) text->text = ResultText(result);
    if (result == engine::gesture::RecognitionResult::Empty()) {
        if (custom) clearStrokes();
        return;
    }
    const std::string id = result.id();
    StartRoutine(Blink(id));
    if (!custom) return;
    // Tested before "Enemy", so an id containing both words raises only CheckCustomObsticle. Both
    // tests are case-sensitive and match anywhere in the id.
    if (id.find("Custom") != std::string::npos) {
        clearStrokes();
        CheckCustomObsticle.raise(id);
        return;
    }
    if (id.find("Enemy") != std::string::npos) {
        clearStrokes();
        CheckCustomEnemy.raise();
        return;
    }
    // Ids left over here must name a spell; otherwise only the error is logged and no event is
    // raised.
    const auto spell = SpellTypeFromName(id);
    if (!spell) {
        // The strokes stay: the player sees the figure that named nothing.
        LogError("ExampleGestureHandler: the pattern id \"" + id + "\" is not a spell name");
        return;
    }
    // The selector clears the strokes once it has accepted or refused the spell.
    ActivePattern.raise(*spell);
}

void ExampleGestureHandler::ShowAll() {
    for (const auto& r : references)
        if (auto* p = r.get()) p->object().SetActive(true);
}

// The id is taken by value because the routine outlives the call in OnRecognize(); a reference to
// its local string would dangle after the first wait.
engine::Routine ExampleGestureHandler::Blink(std::string id) {
    engine::Ref<engine::gesture::PatternPreview> preview;
    for (const auto& r : references) {
        // With duplicate ids, only the first preview in the list blinks.
        if (auto* p = r.get(); p && p->id() == id) {
            preview = r;
            break;
        }
    }
    if (!preview) co_return;
    for (int i = 0; i < kBlinkSteps; ++i) {
        // Resolved anew in each phase, since the preview may be gone after a wait. Even steps show
        // it and odd steps hide it, starting with visible.
        if (auto* p = preview.get()) p->object().SetActive(i % 2 == 0);
        co_await engine::Seconds{kBlinkPhase};
    }
    if (auto* p = preview.get()) p->object().SetActive(true);
}

void ExampleGestureHandler::clearStrokes() {
    // Without a drawing surface component there is nothing to clear and the call does nothing.
    if (auto* surface = GetComponent<engine::gesture::DrawingSurface>()) surface->ClearStrokes();
}
