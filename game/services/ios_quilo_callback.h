#pragma once
// The iOS callback object: the native iOS side reports login, logout, rewarded video and game
// centre results by calling its operations, each with one text, on the scene object "OSEvent"
// (the runner does the same: `call OSEvent LogoInCallBack 200`). A successful login stores 100
// under "Logo" in the settings store, a logout 0; nothing reads it.
//
// Lifetime: a component on its own scene object "OSEvent", created by the first InitCallback(),
// kept alive across scene loads, recreated if destroyed.

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Engine;
}

namespace VelaSDK {

using LoginSuccessful = std::function<void()>;
using LoginFailed = std::function<void()>;

class IosQuiloCallBack : public engine::Component {
public:
    static void describe(engine::TypeBuilder<IosQuiloCallBack>& t);

    static constexpr const char* kLogoKey = "Logo";

    // The public hooks; nothing in the game fills them.
    LoginSuccessful OnLoginSuccessful;
    LoginFailed OnLoginFailed;

    [[nodiscard]] static IosQuiloCallBack& InitCallback(engine::Engine& engine);
    static void ResetForTests();

    // "200" is a successful login; any other text a failed one.
    void LogoInCallBack(const std::string& msg);
    void LogoOutCallBack(const std::string& msg);
    // Every video report counts as a reward earned: the reward code "1" goes to the facade.
    void ShowVideoCallBack(const std::string& msg);
    // "0" is a failure; any other text a success.
    void GameCenterCallBack(const std::string& msg);
    [[nodiscard]] bool IsLogin() const { return true; }

    void Awake() override;

private:
    static engine::Ref<IosQuiloCallBack> _instance;

    void ShowOnLoginSuccessful();
    void ShowOnLoginFailed();
};

}  // namespace VelaSDK
