/*
 * Turns the saved level number into a scene name and loads it, on start unless NotOnStart is set.
 */
#include "game/level/load_levels.h"

#include "engine/core/type_registry.h"
#include "game/level/game_manager.h"

void LoadLevels::describe(engine::TypeBuilder<LoadLevels>& t) {
    t.field("NotOnStart", &LoadLevels::NotOnStart)
        .op("FunLoadLevel", &LoadLevels::FunLoadLevel)
        .op("FunLoadMainMenu", &LoadLevels::FunLoadMainMenu);
}

void LoadLevels::Start() {
    if (!NotOnStart) FunLoadLevel();
}

void LoadLevels::FunLoadLevel() {
    auto& prefs = engine().prefs();
    // A tap kept from an earlier run must not carry over.
    if (prefs.HasKey("tapToPlay")) prefs.DeleteKey("tapToPlay");
    int n = prefs.GetInt(GameManager::pref_levelSave, 1);
    // With 5 scenes, a saved 6 becomes 1 and loads Level 1.
    if (n > engine().sceneCount()) n = 1;
    engine().LoadScene("Level " + std::to_string(n));
}

void LoadLevels::FunLoadMainMenu() { (void)engine().LoadSceneAsync("MainMenu"); }
