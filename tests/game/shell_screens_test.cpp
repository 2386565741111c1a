// The shell's screens as a player meets them in the assembled game: the skin popup over the
// home figure, the level map's cards, the season's end, the banner along the bottom, and the
// ads' close by the back key and by the autoplay's tap on their X.

#include <algorithm>
#include <cmath>

#include "ads/max_manager.h"
#include "app/autoplay.h"
#include "platform/services/ad_network.h"
#include "platform/services/app_open_ads.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "shell/ad_overlay.h"
#include "shell/core/data_skin.h"
#include "shell/popups/popup_winall.h"
#include "shell/shell_services.h"
#include "shell/skins/player_skin_manager.h"
#include "shell/skins/popup_skin.h"
#include "shell/test_ads.h"
#include "shell/ui_kit.h"
#include "tests/game/game_fixture.h"

namespace game::test {
namespace {

// Strict comparisons, so rectangles that only share an edge do not overlap: {0, 0, 10, 10} and
// {10, 0, 5, 5} fail on b.x < a.x + a.width, 10 < 10.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// The tests drive the running game by object names, so renaming a button, card or popup part in
// the shell means changing it here too. A record set in `saved` has to be there before the launch
// that should start from it.
class ShellScreensTest : public GameTest {
  protected:
    // A failed ASSERT here or in Click leaves only the helper: the failure is recorded, but the
    // calling test goes on with its next line.
    void LaunchHome() {
        Launch(Pilot::Person);
        ASSERT_TRUE(RunUntil([this] { return InScene(kSceneHome); }, 30.0));
        Run(2.0);  // the session's app-open ad comes and goes
    }
    // A first start makes the record's lists; `change` then edits it and the game starts again.
    void RelaunchHomeWith(const std::function<void(GameSave&)>& change) {
        LaunchHome();
        // A copy, because the game it comes from is torn down before the edited record is used.
        GameSave record = save();
        change(record);
        running->SendApplicationQuit();
        running.reset();
        // Set once the first game is gone, so that the second launch is the one to start from it.
        saved = record;
        LaunchHome();
    }
    // Looks for the button before tapping it, so a missing one fails under its own name and not as
    // a puzzling mismatch later. The 0.6 s of play afterwards lets the screen it opens or closes
    // settle.
    void Click(const std::string& name) {
        ASSERT_TRUE(running->Get<engine::UiSystem>()->LocateElement(name).has_value())
            << name << " is not on screen";
        running->Get<engine::ScriptedInput>()->ClickElement(name);
        Run(0.6);
    }
    bool OnScreen(const std::string& name) {
        return running->Get<engine::UiSystem>()->LocateElement(name).has_value();
    }
    // Null when there is no such object or it has no RectTransform, so callers check before they
    // measure.
    engine::RectTransform* Rect(std::string_view name) {
        engine::GameObject* object = running->world().Find(name);
        return object != nullptr ? object->GetComponent<engine::RectTransform>() : nullptr;
    }
    Popup_Skin& SkinPopup() { return static_cast<Popup_Skin&>(*SceneManager::ins->popup_Skin); }
    // Looked up on each call instead of being kept, so it can be asked again after a scene change.
    AdOverlay* Overlay() {
        engine::GameObject* object = running->world().Find("AdOverlay");
        return object != nullptr ? object->GetComponent<AdOverlay>() : nullptr;
    }
    // The shell's buttons on screen (the ad overlay's own aside) whose rectangles meet `strip`.
    std::vector<std::string> ButtonsOver(const engine::Rect& strip) {
        std::vector<std::string> under;
        for (engine::Button* button : running->world().FindObjectsOfType<engine::Button>()) {
            if (!button->gameObject().activeInHierarchy()) continue;
            if (button->gameObject().name() == "BtnCloseAd") continue;
            const auto* rect = button->GetComponent<engine::RectTransform>();
            if (rect == nullptr) continue;
            engine::Rect area = rect->GetWorldRect();
            // A list's cells are seen (and touched) only inside its window.
            if (const auto* list =
                    button->gameObject().GetComponentInParent<engine::ScrollRect>()) {
                const engine::Rect window =
                    list->GetComponent<engine::RectTransform>()->GetWorldRect();
                // Cuts the cell down to the part inside the window: a cell from y 100 to 200 in a
                // window from y 150 to 400 leaves 150 to 200, so its hidden lower half cannot
                // count as lying under the strip.
                const float x0 = std::max(area.x, window.x), y0 = std::max(area.y, window.y);
                const float x1 = std::min(area.x + area.width, window.x + window.width);
                const float y1 = std::min(area.y + area.height, window.y + window.height);
                // A cell scrolled wholly out of the window would give a zero or negative size
                // here, so it is dropped before Overlap sees it.
                if (x1 <= x0 || y1 <= y0) continue;
                area = {x0, y0, x1 - x0, y1 - y0};
            }
            if (Overlap(area, strip)) {
                // Names and not a count, so that a failed comparison with the empty list prints
                // which buttons are in the way.
                under.push_back(button->gameObject().name());
            }
        }
        return under;
    }
};

TEST_F(ShellScreensTest, TheSkinPopupClearsTheFigureAndShowsEachTabsOwnPriceAndPreview) {
    const std::vector<Data_Skin> hair = DefaultHairCatalogue();
    const std::vector<Data_Skin> body = DefaultBodyCatalogue();
    int locked = -1;  // a hair that costs more than the player has
    for (int i = 1; i < static_cast<int>(hair.size()); ++i) {
        // The 40 here and the gold given below belong together: a hair at 41 or more is out of
        // reach of a player with 40. Entry 0 is not considered, and if nothing matches, `locked`
        // stays -1 and the assertion after the loop stops the test.
        if (hair[static_cast<std::size_t>(i)].cost > 40) {
            locked = i;
            break;
        }
    }
    ASSERT_GT(locked, 0);
    saved.gold = 40;
    LaunchHome();
    // Checked before the popup opens; without it, the null expected below would also pass for a
    // heading that was never there.
    ASSERT_NE(running->world().Find("txt_Day"), nullptr);
    Click("Btn_Skin");
    Popup_Skin& popup = SkinPopup();
    ASSERT_TRUE(popup.isOpened);
    EXPECT_EQ(running->world().Find("txt_Day"), nullptr) << "the heading leaves the figure";
    EXPECT_EQ(running->world().Find("txt_Level"), nullptr);
    EXPECT_FALSE(OnScreen("Btn_Play")) << "nothing of the home screen behind the panel";
    EXPECT_FALSE(OnScreen("Btn_Levels"));

    // A locked hair out of reach: the price is greyed, and a tap on it shakes it and buys
    // nothing.
    popup.ClickToSkin_Hair(locked);
    Run(0.1);
    engine::Button* buy = popup.btn_Buy.Get();
    ASSERT_NE(buy, nullptr);
    const auto* buyImage = buy->GetComponent<engine::Image>();
    EXPECT_EQ(buyImage->color, popup.color_BuyOutOfReach);
    EXPECT_EQ(popup.txt_Cost->text, std::to_string(hair[static_cast<std::size_t>(locked)].cost));
    auto* buyRect = buy->GetComponent<engine::RectTransform>();
    // The resting place, read before the tap; both the width of the shake and the return are
    // measured from it.
    const float rest = buyRect->anchoredPosition.x;
    running->Get<engine::ScriptedInput>()->ClickElement("BtnBuy");
    float widest = 0;
    // Sampled frame by frame, since the shake ends where it began and a single look afterwards
    // would find no movement. The largest distance to either side is kept.
    for (int i = 0; i < 30; ++i) {
        running->Frame(kStep);
        widest = std::max(widest, std::abs(buyRect->anchoredPosition.x - rest));
    }
    EXPECT_GT(widest, 5.0f) << "the price shakes";
    Run(0.6);
    EXPECT_FLOAT_EQ(buyRect->anchoredPosition.x, rest) << "and comes back to its place";
    EXPECT_EQ(save().gold, 40);
    EXPECT_FALSE(save().listSkins_Hair[static_cast<std::size_t>(locked)].isUnlock);

    // The outfit tab: the hair preview goes back to the worn hair, the price is the outfit's.
    Click("BtnTabBody");
    PlayerSkinManager* figure = PlayerSkinManager::User();
    ASSERT_NE(figure, nullptr);
    // The locked hair was only being previewed, so changing tabs must put the figure back in the
    // hair the record says is worn.
    EXPECT_EQ(figure->shownHair(), save().idSkin_Hair);
    EXPECT_EQ(popup.txt_Cost->text,
              std::to_string(body[static_cast<std::size_t>(popup.idSelecting_Body)].cost));

    // The gender switch and the price buttons keep apart.
    engine::RectTransform* gender = Rect("BtnGender");
    ASSERT_NE(gender, nullptr);
    popup.ClickToSkin_Body(static_cast<int>(body.size()) - 1);
    Run(0.1);
    engine::Rect buyArea = buyRect->GetWorldRect();
    // Widens the button's area by 8 units below and 8 above: one from y 100 to 160 becomes 92 to
    // 168. The gender switch must therefore clear it by a margin, not merely avoid touching it.
    buyArea.y -= 8;
    buyArea.height += 16;
    EXPECT_FALSE(Overlap(gender->GetWorldRect(), buyArea));

    Click("BtnClose");
    EXPECT_NE(running->world().Find("txt_Day"), nullptr) << "the heading comes back";
    EXPECT_TRUE(OnScreen("Btn_Play"));
}

TEST_F(ShellScreensTest, TheWornSkinIsInViewWhenTheSkinPopupOpens) {
    int last = 0;
    // The lambda runs inside this call, between the two launches, so `last` is filled in by the
    // time it is read below.
    RelaunchHomeWith([&last](GameSave& record) {
        // The last hair shown to men.
        const std::vector<Data_Skin> hair = DefaultHairCatalogue();
        // No break on a match: each later one overwrites `last`, which leaves the highest index.
        for (int i = 0; i < static_cast<int>(hair.size()); ++i) {
            if (hair[static_cast<std::size_t>(i)].isMan) last = i;
        }
        record.listSkins_Hair[static_cast<std::size_t>(last)].isUnlock = true;
        record.idSkin_Hair = last;
        // Both flags are set so that they agree with the hair chosen, which is one marked for men.
        record.isMan = true;
        record.isWoman = false;
    });
    // A hair near the top would be in view without any scrolling, and the test would then prove
    // nothing.
    ASSERT_GT(last, 8) << "a catalogue longer than the window";
    const Data_Skin worn = DefaultHairCatalogue()[static_cast<std::size_t>(last)];
    Click("Btn_Skin");
    engine::RectTransform* card = Rect("Card_" + worn.keyID);
    ASSERT_NE(card, nullptr);
    auto* scroll = card->gameObject().GetComponentInParent<engine::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    const engine::Rect window = scroll->GetComponent<engine::RectTransform>()->GetWorldRect();
    const engine::Rect shown = card->GetWorldRect();
    // One unit of slack at each end of the window absorbs rounding in the layout.
    EXPECT_GE(shown.y, window.y - 1) << "the worn card is inside the list's window";
    EXPECT_LE(shown.y + shown.height, window.y + window.height + 1);
}

TEST_F(ShellScreensTest, LevelCardsKeepTheirNameClearOfTheLockAndTheMarker) {
    // A level part of the way through, so that there are cards both before and after the current
    // one.
    saved.level = 2;
    LaunchHome();
    Click("Btn_Levels");
    int checked = 0;
    for (int i = 0; i < 9; ++i) {
        engine::GameObject* card = running->world().Find("Card" + std::to_string(i));
        // A missing card is passed over here and caught by the count after the loop.
        if (card == nullptr) continue;
        // Searches this card's own children, because the same part names recur from card to card
        // and a search of the whole world could return another card's. Inactive parts give null,
        // so a hidden lock is not held against the name.
        auto part = [card](std::string_view name) -> engine::RectTransform* {
            for (engine::Transform* child : card->transform().children()) {
                if (child->gameObject().name() == name && child->gameObject().activeSelf()) {
                    return child->gameObject().GetComponent<engine::RectTransform>();
                }
            }
            return nullptr;
        };
        engine::RectTransform* name = part("Name");
        ASSERT_NE(name, nullptr);
        for (const char* other : {"Lock", "Current", "Demo"}) {
            if (engine::RectTransform* r = part(other)) {
                EXPECT_FALSE(Overlap(name->GetWorldRect(), r->GetWorldRect()))
                    << "card " << i << ": the name under " << other;
            }
        }
        ++checked;
    }
    EXPECT_EQ(checked, 9);
    EXPECT_NE(running->world().Find("Current"), nullptr) << "the current level is marked";
}

TEST_F(ShellScreensTest, TheSeasonEndCoversWhatIsBelowAndItsConfettiFalls) {
    LaunchHome();
    // Opened directly, which spares the test from playing a season through.
    SceneManager::ins->ShowPopup_WinAll();
    Run(1.0);
    auto* popup = static_cast<Popup_WinAll*>(SceneManager::ins->popup_WinAll.Get());
    ASSERT_NE(popup, nullptr);
    engine::GameObject* backdrop = nullptr;
    for (engine::Transform* child : popup->transform().children()) {
        if (child->gameObject().name() == "Backdrop") backdrop = &child->gameObject();
    }
    ASSERT_NE(backdrop, nullptr);
    // Full alpha is what hides the screen below; anything less would let it show through.
    EXPECT_FLOAT_EQ(backdrop->GetComponent<engine::Image>()->color.a, 1.0f);
    // One second in, the button must still be held back; the same name is looked for again after
    // three more seconds.
    EXPECT_FALSE(OnScreen("BtnNext"));
    ASSERT_TRUE(popup->txt_NextWait);
    EXPECT_TRUE(popup->txt_NextWait->gameObject().activeInHierarchy())
        << "the continue button's place is not empty while it waits";
    EXPECT_NE(popup->txt_NextWait->text.find("Season 2"), std::string::npos);

    engine::GameObject* confetti = popup->obj_EffectFirework.Get();
    ASSERT_NE(confetti, nullptr);
    ASSERT_TRUE(confetti->activeInHierarchy());
    // Any one piece will do to see movement; this needs the effect to have at least four children.
    auto* piece =
        confetti->transform().GetChild(3)->gameObject().GetComponent<engine::RectTransform>();
    const float before = piece->anchoredPosition.y;
    // Two short frames are enough to see the direction, and y grows upwards, so a falling piece
    // ends lower than `before`.
    running->Frame(kStep);
    running->Frame(kStep);
    EXPECT_LT(piece->anchoredPosition.y, before) << "confetti falls";
    Run(3.0);
    EXPECT_TRUE(OnScreen("BtnNext"));
    EXPECT_FALSE(popup->txt_NextWait->gameObject().activeInHierarchy());
    // By now the popup has been up for about eight seconds, so a single burst of confetti would
    // have had time to end.
    Run(4.0);
    EXPECT_TRUE(confetti->activeInHierarchy()) << "it keeps falling while the popup shows";
}

TEST_F(ShellScreensTest, TheBannerIsDrawnAndNoButtonLiesUnderIt) {
    LaunchHome();
    AdOverlay* overlay = Overlay();
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(RunUntil([overlay] { return overlay->BannerShown(); }, 5.0));
    const engine::Rect strip =
        overlay->banner->GetComponent<engine::RectTransform>()->GetWorldRect();
    EXPECT_GT(strip.width, 500.0f);
    struct Screen {
        const char* opens;
        const char* closes;
    };
    // The first entry is the home screen itself. The others are opened by home screen buttons, so
    // each must be closed again before the next; Settings has no close button named here and goes
    // by the back key.
    for (const Screen s : {Screen{nullptr, nullptr}, Screen{"Btn_Skin", "BtnClose"},
                           Screen{"Btn_Levels", "BtnClose"}, Screen{"Btn_Settings", nullptr}}) {
        if (s.opens != nullptr) Click(s.opens);
        EXPECT_EQ(ButtonsOver(strip), std::vector<std::string>{})
            << "under the banner on " << (s.opens ? s.opens : "the home screen");
        if (s.closes != nullptr) {
            Click(s.closes);
        } else if (s.opens != nullptr) {
            running->Get<engine::ScriptedInput>()->PressBack();
            Run(0.6);
        }
    }
    // No-ads players see no banner.
    running->Get<engine::AdNetwork>()->HideBanner(MaxManager::Ins->BannerAdUnitId);
    Run(0.2);
    EXPECT_FALSE(overlay->BannerShown());
}

TEST_F(ShellScreensTest, TheBackKeyClosesAnAdWhoseCloseButtonShowsAndNothingBelowIt) {
    LaunchHome();
    auto* ads = running->Get<engine::AdNetwork>();
    // With automatic closing off, the ad can only go by the key press under test.
    ads->SetAutoClose(false);
    // Opened before the ad so that something lies beneath it that the back key could also close.
    Click("Btn_Settings");
    ASSERT_TRUE(SceneManager::ins->popup_Settings->isOpened);
    int finished = 0;
    services::Interstitial("BackKeyTest", [&finished] { ++finished; });
    ASSERT_TRUE(RunUntil([ads] { return ads->IsShowing(); }, 5.0));
    Run(0.1);
    ASSERT_TRUE(OnScreen("BtnCloseAd"));
    running->Get<engine::ScriptedInput>()->PressBack();
    Run(0.3);
    EXPECT_FALSE(ads->IsShowing()) << "the back key closed the ad";
    // Exactly one: closing by the back key must still report the ad's end to whoever asked for it,
    // and not twice.
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(SceneManager::ins->popup_Settings->isOpened)
        << "the popup under the ad did not take the back key as well";
}

TEST_F(ShellScreensTest, TheAutoplayClosesAnAdByItsXOnceItInvitesTheClose) {
    Launch(Pilot::Autopilot);
    app::AutoplaySettings settings;
    settings.levels = 1;
    // Replaces the autoplay's printing with a function that does nothing, which keeps its lines
    // out of the test's output.
    app::Autoplay::Install(*running, settings).print = [](const std::string&) {};
    auto* appOpen = running->Get<engine::AppOpenAdService>();
    auto* ads = running->Get<engine::AdNetwork>();
    ASSERT_TRUE(RunUntil([appOpen] { return appOpen->IsShowing(); }, 30.0))
        << "a session starts with an app-open ad";
    // Both services must have automatic closing off; otherwise the ad's disappearance below would
    // not show that the autoplay pressed anything.
    EXPECT_FALSE(appOpen->AutoClose()) << "the ad waits for the player";
    EXPECT_FALSE(ads->AutoClose());
    ASSERT_TRUE(RunUntil([appOpen] { return !appOpen->IsShowing(); }, 10.0))
        << "the autoplay pressed its X";
    // Either scene will do, since the autoplay may already have left the home screen for the first
    // level when this looks.
    EXPECT_TRUE(RunUntil(
        [this] { return InScene(kSceneHome) || InScene("RedLightGreenLight_reskin"); }, 30.0))
        << "and played on";
}

TEST_F(ShellScreensTest, TheAdTestFormIsASceneByNameAndAsksForItsAds) {
    LaunchHome();
    auto* ads = running->Get<engine::AdNetwork>();
    ads->SetAutoClose(false);
    running->LoadScene(kSceneTestAds);
    ASSERT_TRUE(RunUntil([this] { return running->activeSceneName() == kSceneTestAds; }, 5.0));
    Run(1.0);
    // The home screen has already brought a banner up, so it is hidden first; otherwise the wait
    // after BtnLoadBanner would be met without the button doing anything.
    MaxManager::Ins->HideBanner();
    Run(0.2);
    ASSERT_FALSE(Overlay()->BannerShown());
    Click("BtnLoadBanner");
    EXPECT_TRUE(RunUntil([this] { return Overlay()->BannerShown(); }, 3.0));
    Click("BtnLoadInter");
    EXPECT_TRUE(RunUntil([ads] { return ads->IsShowing(); }, 3.0))
        << "an interstitial with no placement";
}

}  // namespace
}  // namespace game::test
