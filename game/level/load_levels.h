#pragma once
// The launcher: loads the level saved in the settings store. Its operations can also be bound to
// buttons. MainMenu marks the menu scene and has no behaviour.

#include "engine/core/engine.h"

class LoadLevels : public engine::Component {
public:
    static void describe(engine::TypeBuilder<LoadLevels>& t);

    bool NotOnStart = false;

    void FunLoadLevel();
    void FunLoadMainMenu();
    void Start() override;
};

class MainMenu : public engine::Component {};
