/*
 * Plays the side of the advertising and account service that the tests control. The facade's
 * requests arrive through the overridden methods, which append one line of text to a shared list,
 * so a test can compare a whole conversation with a single vector. Answers travel the other way:
 * the test calls one of the reporting helpers, which raises the inherited slots that the facade
 * has filled with listeners. Nothing is reported unless a test asks for it, either by calling a
 * helper or by setting the hook that runs during a video request.
 */
#pragma once
// A services back-end for tests: records every request in order, answers the availability flags
// as the test sets them, and raises its slots when the test tells it to.

#include <functional>
#include <string>
#include <vector>

#include "game/services/vela_sdk_interface.h"

namespace test {

class ScriptedBackEnd final : public VelaSDK::VelaSDKInterface {
public:
    // Arguments are put in the line as plain text without quoting, for example "ShowBanner(top)".
    // Reading an availability flag adds no line, so a request that the facade refuses after asking
    // for a flag leaves the list empty.
    std::vector<std::string> calls;
    bool videoFlag = true;
    bool intersFlag = true;
    bool bigNativeFlag = true;
    bool nativeIntersFlag = true;
    bool hiddenVideoFlag = true;
    // Runs inside ShowReward(), after it was recorded (a back-end that reports at once).
    std::function<void()> duringShowReward;

    // Sends one report to all six status slots, whatever its type. A video report therefore also
    // reaches the banner and splash listeners, and each of them has to compare adType itself to
    // stay silent.
    void report(int32_t adType, int32_t adStatus) {
        VelaSDK::AdParams p;
        p.adType = adType;
        p.adStatus = adStatus;
        for (auto* slot :
             {&OnSplashResult, &OnBannerResult, &OnIntersResult, &OnVideoResult, &OnNativeResult, &OnFloatIconResult})
            Raise(*slot, p);
    }
    void rewardCode(const std::string& code) { Raise(OnRewardVideo, code); }
    void closeCode(const std::string& code) { Raise(OnIntersClose, code); }

    void Login() override { calls.push_back("Login"); }
    void Logout() override { calls.push_back("Logout"); }
    void ShowBanner(const std::string& msg) override { calls.push_back("ShowBanner(" + msg + ")"); }
    void HideBanner() override { calls.push_back("HideBanner"); }
    void ShowSplash() override { calls.push_back("ShowSplash"); }
    void ShowInters() override { calls.push_back("ShowInters"); }
    void ShowReward() override {
        // Recorded before the hook runs, so requests made from inside the hook come later in the
        // list.
        calls.push_back("ShowReward");
        // The test for an empty hook is needed because calling an empty std::function throws.
        if (duringShowReward) duringShowReward();
    }
    void Exit() override { calls.push_back("Exit"); }
    void queryGameData(const std::string& url) override { calls.push_back("queryGameData(" + url + ")"); }
    void Openforum() override { calls.push_back("Openforum"); }
    bool getBigNativeFlag() override { return bigNativeFlag; }
    bool getIntersFlag() override { return intersFlag; }
    bool getVideoFlag() override { return videoFlag; }
    void showBigNative() override { calls.push_back("showBigNative"); }
    void hideBigNative() override { calls.push_back("hideBigNative"); }
    void checkBigNative() override { calls.push_back("checkBigNative"); }
    void OpenMoreGame() override { calls.push_back("OpenMoreGame"); }
    bool isSupportExit() override { return true; }
    void UmCustomEvent(const std::string& name) override { calls.push_back("UmCustomEvent(" + name + ")"); }
    bool getNativeIntersFlag() override { return nativeIntersFlag; }
    void showNativeInters() override { calls.push_back("showNativeInters"); }
    void switchAccount() override { calls.push_back("switchAccount"); }
    void setVibrator(int32_t t) override { calls.push_back("setVibrator(" + std::to_string(t) + ")"); }
    void UmRegisterEvent(const std::string& name) override { calls.push_back("UmRegisterEvent(" + name + ")"); }
    void UmCustomEvents(const std::string& name, const std::string& str) override {
        calls.push_back("UmCustomEvents(" + name + "," + str + ")");
    }
    void setGameArchive(const std::string& v, const std::string& d) override {
        calls.push_back("setGameArchive(" + v + "," + d + ")");
    }
    void getGameArchive(const std::string& v) override { calls.push_back("getGameArchive(" + v + ")"); }
    void ClearGameArchive(const std::string& v) override { calls.push_back("ClearGameArchive(" + v + ")"); }
    bool getHiddenVideoFlag() override { return hiddenVideoFlag; }
    void ShowHiddenVideo() override { calls.push_back("ShowHiddenVideo"); }
    void ShowFloatIcon(float x, float y) override {
        // std::to_string writes a float with six decimals, so 0.25 is recorded as "0.250000" and
        // expectations must spell it that way.
        calls.push_back("ShowFloatIcon(" + std::to_string(x) + "," + std::to_string(y) + ")");
    }
    void HideFloatIcon() override { calls.push_back("HideFloatIcon"); }
    void CentermutualPush(int32_t v) override { calls.push_back("CentermutualPush(" + std::to_string(v) + ")"); }
    void getBlockedWords(const std::string& w) override { calls.push_back("getBlockedWords(" + w + ")"); }
    // A fixed value other than 0, which is what the no-ad back-end answers.
    int32_t requestChannelValue() override { return 7; }
};

}  // namespace test
