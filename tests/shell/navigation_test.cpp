/*
 * Tests the scene navigator: when a form first shows, scene changes, input blocks, popups and the
 * back key, the mini-game session and pause. SetUp launches the shell, adds input and services,
 * and registers popup templates and two scenes that BuildScene fills alike. A test loads a scene,
 * acts through nav() and steps frames to let the effect happen. Most tests set
 * isFirstOpen_FormHome before loading, which skips the start-up wait; the two timing tests leave
 * it unset. SceneManager::ins changes with the scene, so nav(), form() and the session must be
 * fetched again after a load.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ads/firebase_manager.h"
#include "ads/remote_defaults.h"
#include "platform/input/input_system.h"
#include "platform/services/services.h"
#include "shell/scene_manager.h"
#include "tests/shell/shell_fixture.h"

namespace game::test {
namespace {

// A popup that counts how it was shown and closed.
class CountingPopup : public PopupBase {
  public:
    void Show() override {
        PopupBase::Show();
        ++shown;
    }
    int shown = 0;
};

// Counts calls to Show, which tells a result that was shown once from one that opened the popup
// again.
class TestEndGame : public PopupEndGameBase {
  public:
    void Show() override {
        PopupEndGameBase::Show();
        ++shown;
    }
    int shown = 0;
};

// Replaces the base give-up step without calling it: the popup closes itself and the counter shows
// that the back key came this way.
class TestRevive : public PopupReviveBase {
  public:
    void GiveUp() override {
        Close(true);
        ++gaveUp;
    }
    int gaveUp = 0;
};

class TestForm : public FormBase {
  public:
    void Show() override {
        FormBase::Show();
        shownAt = engine::Time::realtimeSinceStartup();
    }
    // Negative until the first Show, so a test can tell "not shown yet" from any real time.
    float shownAt = -1.0f;
};

class NavigationTest : public ShellTest {
  protected:
    void SetUp() override {
        // Order matters: Launch creates `running` and GameManager::ins, which the lines below
        // install into and fill in.
        ShellTest::SetUp();
        Launch();
        engine::InputSystem::Install(*running);
        engine::ServiceSettings settings;
        // The remote values arrive after 0.1 s, long before the five-second start-up wait is over.
        settings.remoteConfig.delaySeconds = 0.1;
        auto services = engine::Services::InstallWith(*running, settings, dataDir, true);
        RegisterShippedRemoteValues(services.remoteConfig);
        running->world().CreateObject("Analytics").AddComponent<FirebaseManager>();
        RegisterPopups();
        // Both names share one builder, so after a change only the scene name and the new
        // SceneManager object tell them apart.
        running->scenes().Register("Plain", [this](engine::World& w) { BuildScene(w); });
        running->scenes().Register("Other", [this](engine::World& w) { BuildScene(w); });
    }

    void RegisterPopups() {
        auto& templates = running->templates();
        templates.Register("Popup_Settings", [](engine::World& w) -> engine::GameObject& {
            engine::GameObject& go = w.CreateObject("settings");
            go.AddComponent<CountingPopup>();
            return go;
        });
        templates.Register("Popup_Rate", [](engine::World& w) -> engine::GameObject& {
            engine::GameObject& go = w.CreateObject("rate");
            // The one popup here that refuses the back key; the back-key test needs it on top of
            // one that accepts it.
            go.AddComponent<CountingPopup>().isCloseByEscape = false;
            return go;
        });
        templates.Register("Popup_EndGame", [](engine::World& w) -> engine::GameObject& {
            engine::GameObject& go = w.CreateObject("end");
            go.AddComponent<TestEndGame>();
            return go;
        });
        templates.Register("Popup_Revive", [](engine::World& w) -> engine::GameObject& {
            engine::GameObject& go = w.CreateObject("revive");
            go.AddComponent<TestRevive>();
            return go;
        });
        GameManager& gm = *GameManager::ins;
        // The navigator's popups come from these GameManager fields, so they must be set before a
        // test shows one.
        gm.popup_Settings = templates.Get("Popup_Settings");
        gm.popup_Rate = templates.Get("Popup_Rate");
        gm.popup_EndGame = templates.Get("Popup_EndGame");
        gm.popup_Revive = templates.Get("Popup_Revive");
    }

    void BuildScene(engine::World& w) {
        engine::GameObject& root = w.CreateObject("SceneManager");
        SceneManager& nav = root.AddComponent<SceneManager>();
        engine::GameObject& forms = w.CreateObject("FormCanvas");
        engine::GameObject& popups = w.CreateObject("PopupCanvas");
        engine::GameObject& blocker = w.CreateObject("BlockInput");
        blocker.SetActive(false);
        engine::GameObject& formObject = w.CreateObject("Form", &forms.transform());
        // Hidden at the start, so that showing it is left to the navigator and shownAt records
        // when that happened.
        formObject.SetActive(false);
        TestForm& form = formObject.AddComponent<TestForm>();
        nav.formCanvas = forms;
        nav.popupCanvas = popups;
        nav.obj_BlockInput = blocker;
        nav.formCurrent = engine::Ref<FormBase>(&form);
    }

    void Load(std::string_view scene) {
        ASSERT_TRUE(running->LoadSceneNow(scene));
        // One frame lets the new scene start, so a form that shows at once is already shown when
        // Load returns.
        running->Frame(kStep);
    }
    void Run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5); i < n; ++i) {
            running->Frame(kStep);
        }
    }
    SceneManager& nav() { return *SceneManager::ins; }
    bool Blocked() { return nav().IsInputBlocked(); }
    // The cast holds because BuildScene puts a TestForm in formCurrent.
    TestForm& form() { return static_cast<TestForm&>(*nav().formCurrent); }
    void PressBack() {
        running->Get<engine::InputSystem>()->PressBack();
        // The press is only queued on the input system; the frame lets the navigator react to it.
        running->Frame(kStep);
    }

    static constexpr double kStep = 1.0 / 90.0;
};

TEST_F(NavigationTest, FirstFormShowsNoEarlierThanFiveSecondsAfterLaunch) {
    {
        // The inner braces end the stream's life, so the text is flushed and the file closed
        // before any frame runs.
        std::ofstream remote(dataDir / "remote_config.json");
        remote << R"({"AOA_FirstOpen": false})";  // no app-open ad expected
    }
    Load("Plain");
    EXPECT_TRUE(Blocked());
    // Checks both sides of the limit: still hidden after 4.5 s, shown by 5.5 s, with shownAt
    // between 5.0 and 5.2.
    Run(4.5);
    EXPECT_LT(form().shownAt, 0.0f);
    Run(1.0);
    EXPECT_GE(form().shownAt, 5.0f);
    EXPECT_LT(form().shownAt, 5.2f);
    EXPECT_FALSE(Blocked());
}

TEST_F(NavigationTest, AnExpectedAppOpenAdThatNeverLoadsDelaysTheFormAtMostThreeSeconds) {
    Load("Plain");
    // Five seconds of normal wait plus three for the ad make about 8; running to 9 leaves room to
    // see a form that comes too late.
    Run(9.0);
    EXPECT_GE(form().shownAt, 7.9f);
    EXPECT_LE(form().shownAt, 8.2f);
}

TEST_F(NavigationTest, LaterScenesShowTheirFormAtOnce) {
    GameManager::ins->isFirstOpen_FormHome = true;
    Load("Plain");
    EXPECT_GE(form().shownAt, 0.0f);
    EXPECT_FALSE(Blocked());
}

TEST_F(NavigationTest, SecondChangeIsIgnoredAndTheFirstLoadsOnALaterFrame) {
    GameManager::ins->isFirstOpen_FormHome = true;
    Load("Plain");
    const engine::Ref<SceneManager> first = SceneManager::ins;
    // Even with no delay the load waits for a later frame, so code after ChangeForm still runs in
    // the old scene. The second request comes while the first is pending and is dropped, which
    // leaves "Other" as the target.
    nav().ChangeForm("Other", 0.0f);
    nav().ChangeForm("Form_Home_reskin_2", 0.0f);
    EXPECT_TRUE(Blocked());
    EXPECT_EQ(running->activeSceneName(), "Plain");
    Run(0.1);
    EXPECT_EQ(running->activeSceneName(), "Other");
    EXPECT_NE(SceneManager::ins.Get(), first.Get());
}

TEST_F(NavigationTest, AChangeToAnUnknownSceneDoesNotLockNavigation) {
    GameManager::ins->isFirstOpen_FormHome = true;
    Load("Plain");
    // A failed load must clear isChangeForm; if it stayed set, later requests would be dropped
    // like a second change.
    nav().ChangeForm("NoSuchScene", 0.0f);
    Run(0.1);
    EXPECT_FALSE(nav().isChangeForm);
    nav().ChangeForm("Other", 0.0f);
    Run(0.1);
    EXPECT_EQ(running->activeSceneName(), "Other");
}

TEST_F(NavigationTest, OverlappingBlocksLastForTheLongestOne) {
    GameManager::ins->isFirstOpen_FormHome = true;
    Load("Plain");
    // Both blocks start together. At 1.6 s the shorter one has run out and the longer still holds;
    // at 2.2 s both are over.
    nav().BlockInput(2.0f);
    nav().BlockInput(1.0f);
    Run(1.6);
    EXPECT_TRUE(Blocked()) << "a shorter request must not cut the longer block short";
    Run(0.6);
    EXPECT_FALSE(Blocked());
}

TEST_F(NavigationTest, ReleasingAHeldBlockWaitsForARunningTimedBlock) {
    GameManager::ins->isFirstOpen_FormHome = true;
    Load("Plain");
    // A bool holds or releases the block, a number of seconds times it. The release comes at once,
    // yet the timed block keeps input off at 2.6 s and ends before 3.2 s.
    nav().BlockInput(true);
    nav().BlockInput(3.0f);
    nav().BlockInput(false);
    Run(2.6);
    EXPECT_TRUE(Blocked());
    Run(0.6);
    EXPECT_FALSE(Blocked());
}

TEST_F(NavigationTest, BackKeyClosesOnlyTheTopmostPopupAndOnlyWhenItAllows) {
    GameManager::ins->isFirstOpen_FormHome = true;
    Load("Plain");
    nav().ShowPopup_Settings();
    nav().ShowPopup_Rate();  // on top, not closable by the back key
    // The top popup refuses the key, and the key is not passed on to the one below, so both stay
    // open.
    PressBack();
    EXPECT_TRUE(nav().popup_Rate->gameObject().activeSelf());
    EXPECT_TRUE(nav().popup_Settings->gameObject().activeSelf());

    // Settings is still open, and showing it again only moves it above the rate popup, so the next
    // accepted press closes settings alone.
    nav().ShowPopup_Settings();  // brought back on top
    nav().BlockInput(1.0f);
    PressBack();
    EXPECT_TRUE(nav().popup_Settings->gameObject().activeSelf()) << "nothing closes while blocked";
    // Waits out the one-second block; the press made during it was lost, not kept for later.
    Run(1.2);
    PressBack();
    EXPECT_FALSE(nav().popup_Settings->gameObject().activeSelf());
    EXPECT_TRUE(nav().popup_Rate->gameObject().activeSelf());
}

TEST_F(NavigationTest, EndGameReportedTwiceShowsOnceAndTheBackKeyGivesUpARevive) {
    GameManager::ins->isFirstOpen_FormHome = true;
    Load("Plain");
    nav().ShowPopup_EndGame(true, false);
    // The second report must not reach Show again, so the counter stays at 1.
    nav().ShowPopup_EndGame(true, false);
    auto* end = static_cast<TestEndGame*>(nav().popup_EndGame.Get());
    EXPECT_EQ(end->shown, 1);
    EXPECT_TRUE(end->isWin);
    nav().ShowPopup_Revive([] {});
    EXPECT_EQ(nav().popup_Revive.Get(), nullptr) << "no revive over a decided result";

    // Reloading gives a new navigator without an end popup, so a revive can be offered again.
    Load("Plain");
    bool revived = false;
    nav().ShowPopup_Revive([&] { revived = true; });
    PressBack();
    auto* revive = static_cast<TestRevive*>(nav().popup_Revive.Get());
    EXPECT_EQ(revive->gaveUp, 1) << "the back key takes the give-up path";
    EXPECT_FALSE(revived);
}

TEST_F(NavigationTest, TheSessionKeepsTheFirstResultAndOneReviveAtATime) {
    GameManager::ins->isFirstOpen_FormHome = true;
    Load("Plain");
    MiniGameSession& session = nav().session();
    EXPECT_TRUE(session.RequestRevive([] {}));
    EXPECT_FALSE(session.RequestRevive([] {})) << "the revive popup is already open";
    // While the revive popup is open a win is not recorded: no end popup appears and the session
    // stays undecided.
    session.ReportWin();
    EXPECT_EQ(nav().popup_EndGame.Get(), nullptr) << "no end popup over the revive popup";
    EXPECT_FALSE(session.decided());
    // Closing with true counts one revive and lets the session take results again.
    session.ReviveClosed(true);
    EXPECT_EQ(session.revives(), 1);
    session.SetRank(2);
    // The first result stands: the later loss changes neither the outcome nor the popup, and no
    // further revive is granted.
    session.ReportWin();
    session.ReportLoss();  // a death after the win
    EXPECT_EQ(session.outcome(), MiniGameOutcome::Won);
    auto* end = static_cast<TestEndGame*>(nav().popup_EndGame.Get());
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->shown, 1);
    EXPECT_TRUE(end->isWin);
    EXPECT_FALSE(session.RequestRevive([] {}));
    EXPECT_EQ(session.rank(), 2);

    // `session` belonged to the old scene's navigator, so the new one is fetched through nav().
    Load("Plain");
    EXPECT_EQ(nav().session().outcome(), MiniGameOutcome::Playing) << "a new scene, a new session";
}

TEST_F(NavigationTest, PauseStopsTheGameClock) {
    GameManager::ins->isFirstOpen_FormHome = true;
    Load("Plain");
    // The flag is picked up during a frame, not on assignment. Frames go on at time scale 0, which
    // is how clearing it is noticed.
    nav().isPause = true;
    Run(0.1);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    nav().isPause = false;
    Run(0.1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(NavigationTest, WithoutAGameManagerTheNavigatorDoesNothing) {
    // Ends the fixture's engine and its GameManager first; the bare engine has a SceneManager but
    // no shell. The navigator must then neither block input nor show the form, so shownAt stays
    // negative.
    Quit();
    engine::Engine bare;
    bare.scenes().Register("Plain", [this](engine::World& w) { BuildScene(w); });
    ASSERT_TRUE(bare.LoadSceneNow("Plain"));
    for (int i = 0; i < 10; ++i)
        bare.Frame(kStep);
    EXPECT_FALSE(SceneManager::ins->IsInputBlocked());
    EXPECT_LT(static_cast<TestForm&>(*SceneManager::ins->formCurrent).shownAt, 0.0f);
}

}  // namespace
}  // namespace game::test
