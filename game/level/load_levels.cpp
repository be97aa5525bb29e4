#include "game/level/load_levels.h"

#include "game/level/game_manager.h"

void LoadLevels::Start() {
    if (!NotOnStart) FunLoadLevel();
}

void LoadLevels::FunLoadLevel() {
    auto& prefs = engine().prefs();
    if (prefs.HasKey("tapToPlay")) prefs.DeleteKey("tapToPlay");
    int n = prefs.GetInt(GameManager::pref_levelSave, 1);
    if (n > engine().sceneCount()) n = 1;
    engine().LoadScene("Level " + std::to_string(n));
}

void LoadLevels::FunLoadMainMenu() { (void)engine().LoadSceneAsync("MainMenu"); }
