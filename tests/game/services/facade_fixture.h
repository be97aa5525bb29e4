#pragma once
// An engine with a captured log and the game's process state reset around each test, optionally with a
// scripted back-end.

#include <gtest/gtest.h>

#include <memory>

#include "app/setup.h"
#include "engine/app_platform/application.h"
#include "engine/app_platform/toast.h"
#include "engine/core/engine.h"
#include "game/game_types.h"
#include "game/services/sdk_manager.h"
#include "scripted_back_end.h"

namespace test {

class FacadeTest : public ::testing::Test {
protected:
    // With a scripted back-end unless the test asks for the chosen one.
    explicit FacadeTest(bool scripted = true) {
        game::resetProcessState();
        engine.log().addSink(log);
        if (scripted) {
            auto backEnd = std::make_unique<ScriptedBackEnd>();
            sdk = backEnd.get();
            VelaSDK::SDKManager::ResetForTests(std::move(backEnd));
        } else {
            VelaSDK::SDKManager::ResetForTests();
        }
    }
    ~FacadeTest() override { game::resetProcessState(); }

    VelaSDK::SDKManager& facade() { return VelaSDK::SDKManager::Instance(engine); }
    engine::Application& app() { return engine::Application::of(engine); }
    engine::Toast& toast() { return engine::Toast::of(engine); }
    // Log lines written since the last call.
    std::vector<std::string> takeLog() {
        auto texts = log->texts();
        log->clear();
        return texts;
    }

    engine::Engine engine{
        engine::EngineConfig{.types = app::allTypes()}};  // operations are called by name, as the runner does
    std::shared_ptr<engine::CaptureSink> log = std::make_shared<engine::CaptureSink>();
    ScriptedBackEnd* sdk = nullptr;
};

}  // namespace test
