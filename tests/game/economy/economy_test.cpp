// The wallet and its displays, the wand store, the coin offers and the daily reward, on small
// scenes written as scene files are. Rewarded videos go through the facade's no-ad back-end, which
// pays at once.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/core/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/economy/btn_store.h"
#include "game/economy/coins.h"
#include "game/economy/daily_reward_controller.h"
#include "game/economy/not_enough_coin.h"
#include "game/economy/page_coin.h"
#include "game/economy/store_controller.h"
#include "game/platform/daily_reward.h"
#include "game/services/sdk_manager.h"
#include "game/ui/panel.h"
#include "tests/game/game_fixture.h"
#include "tests/game/services/scripted_back_end.h"

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

class Economy : public game_test::GameFixture {
protected:
    // Puts a GameManager in front of the given objects and joins them with a comma, so the
    // argument must be at least one JSON object, without the enclosing brackets. A failed ASSERT
    // leaves this function only; the calling test goes on.
    void load(const std::string& objects) {
        engine.addSceneText(
            "Economy", R"({"objects": [{"name": "GM", "components": [{"type": "GameManager"}]},)" + objects + "]}");
        ASSERT_TRUE(engine.LoadSceneNow("Economy")) << logText();
    }
    // A missing object or text gives a marker with the path instead of a null dereference, so a
    // failed comparison tells which path was wrong.
    std::string text(const std::string& path) {
        auto* o = engine.Find(path, true);
        auto* t = o ? o->GetComponent<engine::ui::Text>() : nullptr;
        return t ? t->text : "<no text at " + path + ">";
    }
    // Reads the object's own switch, not its parents': a child of a hidden object may still count
    // as active. A missing object counts as inactive.
    bool active(const std::string& path) {
        auto* o = engine.Find(path, true);
        return o && o->activeSelf();
    }
    // Asserts the result of Click as well, so a button that refuses the press fails here and not
    // in a later check.
    void click(const std::string& path) {
        auto* o = engine.Find(path, true);
        ASSERT_TRUE(o) << path;
        ASSERT_TRUE(o->GetComponent<engine::ui::Button>()->Click()) << path;
    }
    // Reads the stored balance, the one value the displays, the store and the rewards share; no
    // key yet counts as 0.
    int32_t coins() { return engine.prefs().GetInt("Coins", 0); }
    // A back-end that records the advertising requests (for tests that watch no video).
    test::ScriptedBackEnd& recordAds() {
        // The SDK manager takes ownership, so the returned reference is good until the back-end is
        // replaced. Call this before the action whose requests are to be counted.
        auto backEnd = std::make_unique<test::ScriptedBackEnd>();
        auto* b = backEnd.get();
        VelaSDK::SDKManager::ResetForTests(std::move(backEnd));
        return *b;
    }
    // Compares whole strings, so a call recorded with an argument must be given with it, as in
    // "ShowBanner(0)".
    static int count(const test::ScriptedBackEnd& b, const std::string& call) {
        return static_cast<int>(std::count(b.calls.begin(), b.calls.end(), call));
    }
};

// A plain display and a level-complete display (hidden until the test shows it).
constexpr const char* kDisplays = R"(
    {"name": "Hud", "active": false, "children": [
      {"name": "Coins", "components": [{"type": "Text"}, {"type": "Coins", "txtCoins": "/Hud/Coins"}]}]},
    {"name": "Win", "active": false, "children": [
      {"name": "Award", "children": [
        {"name": "Coins", "components": [{"type": "Text"},
          {"type": "Coins", "useForLevelComplete": true, "txtCoins": "/Win/Award/Coins"}]}]}]})";

TEST_F(Economy, DisplaysShowTheBalanceAndTheAwardIsGivenOnEveryEnabling) {
    load(kDisplays);
    engine.Find("/Hud", true)->SetActive(true);
    EXPECT_EQ(text("/Hud/Coins"), "<sprite=0> 0");  // no key yet: icon, space, 0

    engine.prefs().SetInt("Coins", 5);
    // Enabling the level-complete display pays its award of 10 within the call: 5 + 10 = 15. The
    // plain display follows without a frame being stepped.
    engine.Find("/Win", true)->SetActive(true);
    EXPECT_EQ(coins(), 15);
    EXPECT_EQ(text("/Hud/Coins"), "<sprite=0>15");  // a change: no space
    EXPECT_EQ(text("/Win/Award/Coins"), "X10");
    EXPECT_TRUE(active("/Win/Award"));

    // Hiding and showing again pays once more, 15 + 10 = 25; the award is tied to enabling, not to
    // the level.
    engine.Find("/Win", true)->SetActive(false);
    engine.Find("/Win", true)->SetActive(true);
    EXPECT_EQ(coins(), 25);
    EXPECT_EQ(text("/Hud/Coins"), "<sprite=0>25");

    engine.Find("/Hud", true)->SetActive(false);  // a disabled display no longer follows
    // 25 - 40 = -15. The display still enabled gives up its "X10" for the new balance, while the
    // hidden one keeps its old text.
    Coins::AddCoin(engine, -40);
    EXPECT_EQ(coins(), -15);  // nothing stops the balance below 0
    EXPECT_EQ(text("/Hud/Coins"), "<sprite=0>25");
    EXPECT_EQ(text("/Win/Award/Coins"), "<sprite=0>-15");
}

TEST_F(Economy, BalancesSaturateInsteadOfWrapping) {
    struct Case {
        int32_t balance;
        int32_t amount;
        int32_t expected;
    };
    // The cases go just past each limit, and two mix the signs: kMin + kMax = -1 fits and must
    // come out exactly, while -10 + kMin is below the range and stops at kMin. The last is plain
    // arithmetic, 100 - 30 = 70.
    for (const Case& c : {Case{kMax, 1, kMax}, Case{kMax - 5, 10, kMax}, Case{kMin, -1, kMin}, Case{kMin, kMax, -1},
                          Case{-10, kMin, kMin}, Case{100, -30, 70}}) {
        SCOPED_TRACE(std::to_string(c.balance) + " + " + std::to_string(c.amount));
        engine.prefs().SetInt("Coins", c.balance);
        Coins::AddCoin(engine, c.amount);
        EXPECT_EQ(coins(), c.expected);
    }
}

TEST_F(Economy, CoinsAddedByNameRefuseAnythingButAWholeNumber) {
    load(kDisplays);
    engine.Find("/Hud", true)->SetActive(true);
    auto* display = engine.FindFirst<Coins>(true);
    // The operation is found by name in the type registry and takes its argument as text. It may
    // run on whichever display is found first, because the balance is shared.
    const auto* add = engine.types().of<Coins>()->operation("AddCoin");
    add->call(*display, "12");
    // An empty text, a fraction, a word and a whole number too large for 32 bits are refused, so
    // only the 12 is added.
    for (const char* bad : {"", "1.5", "ten", "99999999999"}) add->call(*display, bad);
    EXPECT_EQ(coins(), 12);
    EXPECT_EQ(loggedCount("Coins: AddCoin wants a whole number, got '1.5'"), 1) << logText();
}

// A store of three wands at 0, 100 and 300, the not-enough-coins panel and the hand. Each wand's
// button sits in a slot (wand 0's hidden until the store shows it as owned); its label is the text
// below the button.
constexpr const char* kStore = R"(
    {"name": "Store", "components": [{"type": "Panel"},
      {"type": "StoreController", "PanelStore": "/Store", "coinPanel": "/Offer", "btnBack": "/Store/Back",
       "btnWatchAds": "/Store/Watch",
       "btns": [{"price": 0, "btn": "/Store/Slot 0/Button"}, {"price": 100, "btn": "/Store/Slot 1/Button"},
                {"price": 300, "btn": "/Store/Slot 2/Button"}]}],
     "children": [
      {"name": "Slot 0", "active": false, "children": [{"name": "Button", "components": [{"type": "Button"}],
        "children": [{"name": "Frame", "children": [{"name": "Label", "components": [{"type": "Text"}]}]}]}]},
      {"name": "Slot 1", "children": [{"name": "Button", "components": [{"type": "Button"}],
        "children": [{"name": "Label", "components": [{"type": "Text"}]}]}]},
      {"name": "Slot 2", "children": [{"name": "Button", "components": [{"type": "Button",
          "onClick": [{"target": "/Store/Sparkle", "operation": "DeActive"}]}],
        "children": [{"name": "Label", "components": [{"type": "Text"}]}]}]},
      {"name": "Back", "components": [{"type": "Button"}]},
      {"name": "Watch", "components": [{"type": "Button"}]},
      {"name": "Sparkle", "components": [{"type": "HidePanel"}]}]},
    {"name": "Offer", "components": [{"type": "NotEnoughCoin", "panel": "/Offer/Panel", "content": "/Offer/Panel",
        "btnOkay": "/Offer/Panel/Okay", "btnWatchAds": "/Offer/Panel/Watch"}],
     "children": [{"name": "Panel", "active": false, "components": [{"type": "Panel"}],
       "children": [{"name": "Okay", "components": [{"type": "Button"}]},
                    {"name": "Watch", "components": [{"type": "Button"}]}]}]},
    {"name": "Hand", "components": [{"type": "LoadWand", "wandHands": ["/Hand/Wand 0", "/Hand/Wand 1", "/Hand/Wand 2"]}],
     "children": [{"name": "Wand 0"}, {"name": "Wand 1"}, {"name": "Wand 2"}]})";

TEST_F(Economy, StoreFirstStartOwnsWandZeroAndLabelsItSelected) {
    load(kStore);
    frames(1);
    // The wand priced 0 is recorded as owned on the first start, which gives the hand something to
    // show without a purchase.
    EXPECT_EQ(engine.prefs().GetInt("Buy0", 0), 1);
    EXPECT_EQ(text("/Store/Slot 1/Button/Label"), "<sprite=0> 100");
    EXPECT_EQ(text("/Store/Slot 2/Button/Label"), "<sprite=0> 300");
    EXPECT_FALSE(engine.prefs().HasKey("SelectedWand"));  // labels of owned wands wait for the first refresh
    EXPECT_FALSE(active("/Store/Slot 0"));

    engine.FindFirst<StoreController>(true)->ShowStore();
    // The label is 已选 (selected) for the wand in use and 选择 (select) for others that are owned;
    // wands not owned show their price.
    EXPECT_EQ(text("/Store/Slot 0/Button/Frame/Label"), "已选");  // depth first below the button
    EXPECT_TRUE(active("/Store/Slot 0"));
    EXPECT_EQ(engine.prefs().GetInt("SelectedWand", -1), 0);
    EXPECT_TRUE(active("/Hand/Wand 0"));

    // Hidden by hand, so that seeing it active after the click proves the hand was refreshed
    // although the selection did not change.
    engine.Find("/Hand/Wand 0", true)->SetActive(false);
    click("/Store/Slot 0/Button");  // the selected wand again: saved again, the hand refreshed
    EXPECT_TRUE(logged("Purchase Already"));
    EXPECT_EQ(engine.prefs().GetInt("LastSelect", -1), 0);
    EXPECT_TRUE(active("/Hand/Wand 0"));
}

TEST_F(Economy, BuyingAtExactlyTheBalanceSelectsTheWandAndShowsItInTheHand) {
    // Exactly the price of wand 2: the purchase must go through at equality and leave 0.
    engine.prefs().SetInt("Coins", 300);
    load(kStore);
    frames(1);
    click("/Store/Slot 2/Button");
    EXPECT_TRUE(logged("Purchase Successfully")) << logText();
    EXPECT_EQ(coins(), 0);
    // The store holds its own copy of the balance, which must match the wallet after the charge.
    EXPECT_EQ(engine.FindFirst<StoreController>(true)->totalCoins, 0);
    EXPECT_EQ(engine.prefs().GetInt("Buy2", 0), 1);
    EXPECT_EQ(engine.prefs().GetInt("LastSelect", -1), 2);
    EXPECT_EQ(engine.prefs().GetInt("SelectedWand", -1), 2);
    // All three label states at once: the bought wand is selected, wand 0 is owned but no longer
    // selected, and wand 1 still shows its price.
    EXPECT_EQ(text("/Store/Slot 2/Button/Label"), "已选");
    EXPECT_EQ(text("/Store/Slot 0/Button/Frame/Label"), "选择");
    EXPECT_EQ(text("/Store/Slot 1/Button/Label"), "<sprite=0> 100");
    EXPECT_TRUE(active("/Hand/Wand 2"));
    EXPECT_FALSE(active("/Hand/Wand 0"));
    // The authored listener of wand 2's button stayed when the store bound its own.
    EXPECT_FALSE(active("/Store/Sparkle"));

    click("/Store/Slot 0/Button");  // owned, not selected: selected without a charge
    EXPECT_EQ(engine.prefs().GetInt("SelectedWand", -1), 0);
    EXPECT_EQ(text("/Store/Slot 0/Button/Frame/Label"), "已选");
    EXPECT_EQ(text("/Store/Slot 2/Button/Label"), "选择");
    EXPECT_TRUE(active("/Hand/Wand 0"));
    // The balance is already 0, so a charge for the owned wand would show as a negative number or
    // as a shortage.
    EXPECT_EQ(coins(), 0);
}

TEST_F(Economy, AShortageChargesNothingOpensTheOfferAndRequestsAnInterstitial) {
    auto& ads = recordAds();
    // One coin short of wand 1's price of 100.
    engine.prefs().SetInt("Coins", 99);
    load(kStore);
    frames(1);
    click("/Store/Slot 1/Button");
    EXPECT_TRUE(logged("No Enough Coins"));
    EXPECT_TRUE(active("/Offer/Panel"));
    EXPECT_EQ(count(ads, "ShowInters"), 1);
    EXPECT_EQ(coins(), 99);
    // The purchase key must stay unset, or the wand would count as owned at the next refresh.
    EXPECT_EQ(engine.prefs().GetInt("Buy1", 0), 0);
}

TEST_F(Economy, TheOfferPaysFiftyToNinetyNineForAVideoAndCloses) {
    engine.prefs().SetInt("Coins", 99);
    load(kStore);
    frames(1);
    click("/Store/Slot 1/Button");
    // No recording back-end is installed here, so the video pays during the click and the balance
    // can be read on the next line.
    click("/Offer/Panel/Watch");
    const int32_t paid = coins() - 99;
    EXPECT_GE(paid, 50);
    EXPECT_LE(paid, 99);
    EXPECT_EQ(engine.FindFirst<StoreController>(true)->totalCoins, coins());  // the store follows the wallet
    // Closing takes between 0.4 and 0.6 s, as the test of the dismissed offer shows, so the panel
    // is hidden by now.
    seconds(0.6f);
    EXPECT_FALSE(active("/Offer/Panel"));  // closed, then hidden

    // Even the smallest payment is enough: 99 + 50 = 149, which leaves 49 after the price of 100.
    click("/Store/Slot 1/Button");  // now affordable
    EXPECT_EQ(engine.prefs().GetInt("SelectedWand", -1), 1);
    EXPECT_EQ(coins(), 99 + paid - 100);
}

TEST_F(Economy, DismissingTheOfferPaysNothing) {
    load(kStore);
    frames(1);
    // Opened directly instead of through a shortage, so no store click or advert takes part and
    // the balance stays at its first value of 0.
    engine.FindFirst<NotEnoughCoin>(true)->Open();
    click("/Offer/Panel/Okay");
    seconds(0.4f);
    EXPECT_TRUE(active("/Offer/Panel"));  // still closing
    seconds(0.2f);
    EXPECT_FALSE(active("/Offer/Panel"));
    EXPECT_EQ(coins(), 0);
}

TEST_F(Economy, StoreVideoButtonPaysFiftyToNinetyNineEachTime) {
    load(kStore);
    frames(1);
    int32_t before = 0;
    // The amount varies from video to video, so twenty payments are each measured against the
    // balance before them; one alone would say little about the range.
    for (int i = 0; i < 20; ++i) {
        click("/Store/Watch");
        frames(1);  // the video's frozen time resumes with its result
        const int32_t paid = coins() - before;
        EXPECT_GE(paid, 50);
        EXPECT_LE(paid, 99);
        before = coins();
    }
}

TEST_F(Economy, StoreWithoutWandsLogsAndBindsNothing) {
    load(R"({"name": "Store", "components": [{"type": "StoreController", "btnBack": "/Back"}]},
            {"name": "Back", "components": [{"type": "Button"}]})");
    frames(1);
    EXPECT_TRUE(logged("StoreController: 'Store' offers no wands"));
    // The back button exists and is given to the store, so a count of zero shows that the store
    // stops at the empty list before binding it.
    EXPECT_EQ(engine.Find("/Back", true)->GetComponent<engine::ui::Button>()->onClick.runtimeListenerCount(), 0u);
}

TEST_F(Economy, StoreButtonPressAnimationRunsOnceForTwoQuickPresses) {
    load(R"({"name": "Slot", "children": [{"name": "Button",
             "components": [{"type": "Button"}, {"type": "btnStore"}]}]})");
    frames(1);
    auto* slot = engine.Find("/Slot", true);
    click("/Slot/Button");
    // Three frames are 0.05 s, halfway through the swell.
    frames(3);
    click("/Slot/Button");  // within the 0.1 s swell: no second animation
    // 0.15 s after the first press the slot is shrinking again. Had the second press restarted the
    // animation, it would be 0.1 s old now and at its largest.
    seconds(0.1f);
    EXPECT_LT(slot->transform().localScale.x, 1.03f);  // on its way back already
    // 0.3 s after the first press the scale is back at 1. What swells is the slot, the button's
    // parent.
    seconds(0.15f);
    EXPECT_NEAR(slot->transform().localScale.x, 1.0f, 1e-4f);
    click("/Slot/Button");  // done: a new press swells again
    // Just before the end of the 0.1 s swell, where the scale is close to its largest.
    seconds(0.09f);
    EXPECT_GT(slot->transform().localScale.x, 1.02f);
}

// The coin page over the level-complete display, as the win panel holds them.
constexpr const char* kPage = R"(
    {"name": "Win", "children": [
      {"name": "Award", "components": [{"type": "Text"},
        {"type": "Coins", "useForLevelComplete": true, "txtCoins": "/Win/Award"}]},
      {"name": "Page", "scale": [0, 0, 0], "components": [{"type": "Panel"},
        {"type": "PageCoin", "_coins": "/Win/Award", "PageCoinPanel": "/Win/Page", "btnSkip": "/Win/Page/Skip",
         "btnWatch": "/Win/Page/Watch"}],
       "children": [{"name": "Skip", "components": [{"type": "Button"}]},
                    {"name": "Watch", "components": [{"type": "Button"}]}]}]})";

TEST_F(Economy, CoinPageOpensWithTheEndOfGameAdvertsAtHalfASecondAndShowsSkipAt3Point2) {
    // Recorded before the scene loads, since the page asks for its adverts by itself, without a
    // click.
    auto& ads = recordAds();
    load(kPage);
    EXPECT_EQ(coins(), 10);  // the display's award when it was enabled
    frames(1);
    EXPECT_EQ(text("/Win/Award"), "10");  // the amount alone, no icon
    EXPECT_FALSE(active("/Win/Page/Skip"));
    // Together with the next step this brackets the half second: no advert at about 0.47 s, one at
    // about 0.57 s.
    seconds(0.45f);
    EXPECT_EQ(count(ads, "ShowInters"), 0);
    seconds(0.1f);
    EXPECT_EQ(count(ads, "ShowInters"), 1);
    EXPECT_EQ(count(ads, "showBigNative"), 1);
    // About 1.17 s in, the page has finished growing from the scale of 0 it has in the scene to 1.
    seconds(0.6f);
    EXPECT_NEAR(engine.Find("/Win/Page", true)->transform().localScale.x, 1.0f, 1e-4f);
    // 1.9 s more brings the clock to about 3.07 s, still before 3.2 s; the 0.15 s after it reaches
    // about 3.22 s, when the skip button is shown.
    seconds(3.1f - 1.2f);
    EXPECT_FALSE(active("/Win/Page/Skip"));
    seconds(0.15f);
    EXPECT_TRUE(active("/Win/Page/Skip"));

    // The counts are taken before the click, so requests made while the page opened do not matter
    // to the checks after it.
    const auto banners = count(ads, "ShowBanner(0)");
    const auto hidden = count(ads, "hideBigNative");
    click("/Win/Page/Skip");
    EXPECT_EQ(count(ads, "hideBigNative"), hidden + 1);
    // The native advert is hidden within the click, but the banner waits for the page to close:
    // not yet at 0.45 s, requested by 0.55 s.
    seconds(0.45f);
    EXPECT_EQ(count(ads, "ShowBanner(0)"), banners);
    seconds(0.1f);
    EXPECT_EQ(count(ads, "ShowBanner(0)"), banners + 1);  // once the page has closed
    // Skipping pays nothing on top of the display's award of 10.
    EXPECT_EQ(coins(), 10);
}

TEST_F(Economy, CoinPageVideoDoublesTheAward) {
    load(kPage);
    // Past the opening at half a second and the growth after it, so the page is fully shown when
    // the video is chosen.
    seconds(1.2f);
    click("/Win/Page/Watch");
    // The award is paid a second time, 10 + 10 = 20, and the text shows the doubled amount at
    // once.
    EXPECT_EQ(coins(), 20);
    EXPECT_EQ(text("/Win/Award"), "20");
    seconds(0.6f);
    EXPECT_NEAR(engine.Find("/Win/Page", true)->transform().localScale.x, 0.0f, 1e-4f);
}

TEST_F(Economy, DailyRewardShowsByItselfOnlyInTheFirstSceneOfTheProcess) {
    const std::string scene = R"({"name": "Controller", "components": [{"type": "DailyRewardController",
                                   "DailyReward": "/Daily"}]},
                                 {"name": "Daily", "active": false})";
    load(scene);
    frames(1);
    EXPECT_TRUE(active("/Daily"));
    // The flag is static and outlives the scene, so the second load finds it set and leaves the
    // daily panel hidden. The test needs it clear when it starts.
    EXPECT_TRUE(DailyRewardController::showDailReward);
    load(scene);
    frames(1);
    EXPECT_FALSE(active("/Daily"));
}

TEST_F(Economy, DailyRewardPaysIntoTheWalletAndSaturatesBalanceAndStreak) {
    // The current day comes from a replaceable function that returns a day number, so the test
    // moves time by replacing it instead of waiting.
    DailyReward::today = [] { return 20000; };
    load(kDisplays + std::string(R"(,
        {"name": "Daily", "components": [{"type": "DailyReward", "rewards": [50, 60]}],
         "children": [{"name": "Panel", "active": false}]})"));
    engine.Find("/Hud", true)->SetActive(true);
    frames(1);
    auto* daily = engine.FindFirst<DailyReward>(true);
    engine.prefs().SetInt("Coins", 40);  // a balance stored before: kept, and added to
    daily->Claim();
    // The first claim pays the first listed reward on top of what was stored: 40 + 50 = 90.
    EXPECT_EQ(coins(), 90);
    EXPECT_EQ(text("/Hud/Coins"), "<sprite=0>90");

    // Yesterday claimed with the streak and the balance at their limits.
    engine.prefs().SetInt("DailyRewardDay", 20000);
    engine.prefs().SetInt("DailyRewardStreak", kMax);
    engine.prefs().SetInt("Coins", kMax - 10);
    // One day after the stored claim, so the streak continues and would have to grow beyond its
    // limit. The balance has room for 10 and both listed rewards are larger, so it must stop at
    // the maximum too.
    DailyReward::today = [] { return 20001; };
    // Runs after the day and the stored keys were changed and before the claim, so that the claim
    // is judged by the new day.
    daily->ReinitializeTimer();
    daily->Claim();
    EXPECT_EQ(coins(), kMax);
    EXPECT_EQ(engine.prefs().GetInt("DailyRewardStreak"), kMax);
    EXPECT_FALSE(daily->CanClaim());
    // Looking up the reward with the streak at its limit must still land on a listed amount, and
    // both are positive.
    EXPECT_GT(daily->TodaysReward(), 0);
}

}  // namespace
