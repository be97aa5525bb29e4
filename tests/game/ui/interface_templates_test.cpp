// The interface templates of assets/templates/ui played through the headless runner, in a scene
// that places them as a level would; scripts click, press keys and print what a player would see.

#include <gtest/gtest.h>

#include "tests/game/ui/interface_scene.h"
#include "tests/support/run_script.h"
#include "tests/support/temp_dir.h"

namespace {

// A scene folder and profile are made in a temporary directory for each test, which then sets any
// starting prefs or screen inset in the shared options and passes a timed script to run(). The
// game plays that script, and expectLines() looks for the wanted pieces of the returned trace in
// order. Because the prefs are dumped at the end, saved values such as Coins=25 stand last in a
// list that has them. Options have to be set before run(), which uses them as they are.
class InterfaceTemplates : public ::testing::Test {
protected:
    InterfaceTemplates() : dir_("interface-templates") {
        options_.session.assets = test::writeInterfaceAssets(dir_.path());
        options_.session.profile = dir_.path() / "profile";
        options_.scene = "Interface";
        options_.dumpPrefs = true;
    }

    // Runs `script` for `seconds`; the trace with the settings dump at its end.
    std::string run(const std::string& script, double seconds) {
        // Callers give a length past their script's last timestamp, such as 4.0 for a last print
        // at 3.7, so that print still happens.
        options_.seconds = seconds;
        std::string trace, messages;
        result_ = test::runScript(options_, dir_.path() / "script", script, trace, messages);
        // A fatal assertion needs a void function, so a failed run is recorded here and the trace
        // still goes back to the caller.
        EXPECT_EQ(result_.exitCode, 0) << messages << trace;
        return trace;
    }
    static void expectLines(const std::string& trace, const std::vector<std::string>& lines) {
        size_t at = 0;
        for (const auto& line : lines) {
            // The search starts after the previous match, which makes the order count. A missing
            // line leaves `at` where it was, so the lines after it are still checked.
            const size_t found = trace.find(line, at);
            EXPECT_NE(found, std::string::npos) << "missing, in order: " << line << "\n" << trace;
            if (found != std::string::npos) at = found + line.size();
        }
        // Searches the whole trace rather than the part after `at`, so text before the first match
        // counts too.
        EXPECT_EQ(trace.find(" E "), std::string::npos) << trace;
    }

    test::TempDir dir_;
    app::RunOptions options_;
    app::RunResult result_;
};

TEST_F(InterfaceTemplates, WinPanelAwardsTheCoinsAndTheCoinPageDoublesThem) {
    options_.prefs = {{"Coins", 5}};
    const std::string trace = run(R"(
0.1 set /Canvas/Win:active true
0.2 print "/Canvas/Win/Coin Award/Page/Won:Text.text"
0.2 print "/Canvas/Game UI/Coin Display/Amount:Text.text"
0.3 print "/Canvas/Win/Coin Award/Page/Skip:active"
3.5 print "/Canvas/Win/Coin Award/Page/Skip:active"
3.6 click "/Canvas/Win/Coin Award/Page/Watch"
3.7 print "/Canvas/Win/Coin Award/Page/Won:Text.text"
3.7 print "/Canvas/Win/Unlock Bar/Frame/Percent:Text.text"
)",
                                  4.0);
    // From 5 coins, the award of 10 shows 15; doubled to 20, it leaves 5 + 20 = 25 in the prefs.
    // Skip is inactive at 0.3 and active by 3.5.
    expectLines(trace, {"Page/Won:Text.text = \"10\"", "Coin Display/Amount:Text.text = \"<sprite=0>15\"",
                        "Page/Skip:active = false", "Page/Skip:active = true", "Page/Won:Text.text = \"20\"",
                        "Percent:Text.text = \"Spell 100 %\"", "Coins=25", "unlockIndex=2"});
}

TEST_F(InterfaceTemplates, StoreSellsAWandAtItsPriceShowsItInTheHandAndOffersCoinsWhenShort) {
    options_.prefs = {{"Coins", 500}};
    const std::string trace = run(R"(
0.1 click /Store/Safe/Open
0.7 click "/Store/Panel/Wand 2/Button"
0.8 print "/Store/Panel/Wand 2/Button/Label:Text.text"
0.8 print "/Store/Panel/Wand 0/Button/Label:Text.text"
0.8 print "/Store/Panel/Wand 3/Button/Label:Text.text"
0.8 print "/Player/Hands/Wand/Wand 2:active"
0.8 print "/Player/Hands/Wand/Wand 0:active"
0.8 print "/Store/Panel/Coins/Amount:Text.text"
0.9 click "/Store/Panel/Wand 3/Button"
1.6 print "/Store/Not Enough/Panel:active"
1.7 click "/Store/Not Enough/Panel/Okay"
2.4 print "/Store/Not Enough/Panel:active"
2.5 click /Store/Panel/Back
3.2 print /Store/Panel:active
)",
                                  3.5);
    // Wand 2 takes all 500 coins, so wand 3 at 1000 cannot be paid for and the Not Enough panel
    // opens. Panels are read 0.7 s after the click that opens or closes them. Buy0=1 appears
    // although the script never buys wand 0.
    expectLines(trace,
                {"Purchase Successfully", "Wand 2/Button/Label:Text.text = \"已选\"",
                 "Wand 0/Button/Label:Text.text = \"选择\"", "Wand 3/Button/Label:Text.text = \"<sprite=0> 1000\"",
                 "Wand 2:active = true", "Wand 0:active = false", "Amount:Text.text = \"<sprite=0>0\"",
                 "No Enough Coins", "Not Enough/Panel:active = true", "Not Enough/Panel:active = false",
                 "/Store/Panel:active = false", "Buy0=1", "Buy2=1", "Coins=0", "LastSelect=2", "SelectedWand=2"});
}

TEST_F(InterfaceTemplates, SettingsPanelPausesOnEscapeAndTheMusicSwitchSilencesTheListener) {
    // The level is started first because closing the settings shows the in-play interface again
    // only in a started level.
    const std::string trace = run(R"(
0.1 call GameManager TapToPlay
0.2 key escape
0.3 print GameManager.LevelPaused
0.3 print "/Canvas/Game UI:active"
0.4 click /Player/Settings/Safe/Content/Music
0.5 key escape
0.6 print GameManager.LevelPaused
0.6 print "/Canvas/Game UI:active"
)",
                                  1.0);
    expectLines(trace, {"GameManager.LevelPaused = true", "Game UI:active = false", "Phone is Music Off",
                        "GameManager.LevelPaused = false", "Game UI:active = true", "MusicM=0"});
}

TEST_F(InterfaceTemplates, SettingsButtonsKeepClearOfTheNotch) {
    options_.session.safeAreaTop = 72;
    const std::string trace = run("0.1 print /Player/Settings/Safe:RectTransform.anchorMax\n", 0.2);
    // 72 is a tenth of a height of 720, which leaves 0.9. The text is compared digit by digit, and
    // 0.9 held as a float prints this way once widened to double.
    expectLines(trace, {"Safe:RectTransform.anchorMax = [1.0,0.8999999761581421]"});
}

TEST_F(InterfaceTemplates, DamageScreenGoesCriticalAndHealsBack) {
    std::string script;
    // Nine calls at the same moment take health from 100 to 10, 10 each, before the first print at
    // 0.2.
    for (int i = 0; i < 9; ++i) script += "0.1 call TriggerHealth DecreaseHealth\n";
    script += R"(
0.2 print ScreenDamage._health
0.2 print ScreenDamage.opacity
1.3 print "/Damage Screen/Heartbeat:AudioSource.volume"
7.0 print ScreenDamage._health
7.0 print ScreenDamage.opacity
)";
    const std::string trace = run(script, 7.5);
    // The first opacity is cut short on purpose: a match needs only the leading digits, so float
    // rounding after them does not matter.
    expectLines(trace,
                {"ScreenDamage._health = 10.0", "ScreenDamage.opacity = 0.89999", "Heartbeat:AudioSource.volume = 1.0",
                 "ScreenDamage._health = 100.0", "ScreenDamage.opacity = 0.0"});
}

TEST_F(InterfaceTemplates, TutorialHandAppearsOnceTheLevelStarts) {
    // The hand is read after half a second without a start, so its later appearance comes from
    // TapToPlay and not from time passing.
    const std::string trace = run(R"(
0.5 print "/Tutorial/Hand Area/Hand:active"
0.6 call GameManager TapToPlay
0.8 print "/Tutorial/Hand Area/Hand:active"
0.8 print "/Tutorial/Preview:PatternPreview.patternId"
)",
                                  1.0);
    expectLines(trace, {"Hand:active = false", "Hand:active = true", "patternId = \"DefaultAttack\""});
}

}  // namespace
