/*
 * Ends or interrupts a play on a button press, a direct call or a planned outcome, and passes the
 * result to the current in-game form. Win and Lose meet in End, which lets one report through; Die
 * hands the form a callback that comes back through Revived. Start and Revived each take one
 * outcome from the static plan, so the plan carries on across scenes. The rest builds the scene
 * and registers it with the engine as a module.
 */
#include "tests/e2e/test_minigame.h"

#include "common/timer.h"
#include "common/ui_helpers.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/ui_factory.h"
#include "shell/core/game_enums.h"
#include "shell/scene_manager.h"
#include "shell/scene_setup.h"

namespace game {

void TestMiniGame::Awake() {
    ins = engine::Ref<TestMiniGame>(this);
}

void TestMiniGame::OnDestroy() {
    // A newer instance may have taken over ins before this one is destroyed; clearing it
    // regardless would lose the live one.
    if (ins.Get() == this) ins.Reset();
}

void TestMiniGame::Start() {
    ++playsStarted;
    TakeNextOutcome();
}

// With the plan {Die, Win}, Start takes Die and the revive takes Win. If the revive is given up,
// Win stays in front for the next play to start. An empty plan leaves the play to buttons and
// direct calls.
void TestMiniGame::TakeNextOutcome() {
    if (plan.empty()) return;
    const TestOutcome next = plan.front();
    plan.pop_front();
    // The scene can go away during the delay, so the timer holds a reference it can test instead
    // of a bare this.
    const engine::Ref<TestMiniGame> self(this);
    Timer::Schedule(*this, autoDelay, [self, next] {
        if (!self) return;
        switch (next) {
            case TestOutcome::Win:
                self->Win();
                break;
            case TestOutcome::Lose:
                self->Lose();
                break;
            case TestOutcome::Die:
                self->Die();
                break;
        }
    });
}

void TestMiniGame::Win() {
    End(true);
}

void TestMiniGame::Lose() {
    End(false);
}

void TestMiniGame::End(bool isWin) {
    if (isEnded) return;
    // Set before the form is called, so a report arriving from within that call is already
    // ignored.
    isEnded = true;
    Form_GamePlay* form = Form_GamePlay::Current();
    if (form == nullptr) {
        engine::Log::Error("TestMiniGame: no in-game form to report the end to");
        return;
    }
    if (isWin) {
        form->ReportWin();
    } else {
        form->ReportLoss();
    }
}

void TestMiniGame::Die() {
    // A second death while a revive is pending is ignored; after Revived clears isDead the player
    // can die again.
    if (isEnded || isDead) return;
    isDead = true;
    Form_GamePlay* form = Form_GamePlay::Current();
    if (form == nullptr) {
        engine::Log::Error("TestMiniGame: no in-game form to ask for a revive");
        return;
    }
    const engine::Ref<TestMiniGame> self(this);
    form->RequestRevive([self] {
        if (self) self->Revived();
    });
}

void TestMiniGame::Revived() {
    if (!isDead) return;
    // Must be cleared before another planned Die fires, or Die would return at its guard.
    isDead = false;
    ++reviveCount;
    TakeNextOutcome();
}

namespace {

void BuildTestScene(engine::World& world, const MiniGameBuild& build) {
    namespace ui = engine::ui;
    const std::string sceneName(build.sceneName);
    SceneUi scene = BuildSceneNavigator(world);
    // A scene name that matches no form gets FormUI::None.
    Form_TestGame& form = BuildGamePlayForm<Form_TestGame>(
        world, scene, FormFromName(sceneName).value_or(FormUI::None));
    engine::RectTransform& root = RectOf(form);
    root.gameObject().SetActive(false);  // shown by the navigator once the shell is ready

    engine::Image& background = ui::CreateImage(world, "Background", root.transform(), {0, 0},
                                                {0, 0}, {0.10f, 0.13f, 0.22f, 1});
    background.GetComponent<engine::RectTransform>()->Stretch();
    background.transform().SetAsFirstSibling();  // behind the in-game form's level and clock
    engine::Text& title =
        ui::CreateText(world, "Title", root.transform(), "TEST GAME\n" + sceneName);
    title.fontSize = 72;
    title.bold = true;
    title.GetComponent<engine::RectTransform>()->sizeDelta = {1000, 300};
    title.GetComponent<engine::RectTransform>()->anchoredPosition = {0, 500};

    engine::GameObject& game = world.CreateObject("TestMiniGame");
    TestMiniGame& mini = game.AddComponent<TestMiniGame>();
    const engine::Ref<TestMiniGame> self(mini);
    struct Command {
        const char* name;
        const char* label;
        float y;
        engine::Vec4 color;
        void (TestMiniGame::*call)();
    };
    // The button centres are 250 apart and the buttons 180 high, which leaves a gap of 70.
    const Command commands[] = {
        {"BtnTestWin", "WIN", 150, {0.12f, 0.62f, 0.58f, 1}, &TestMiniGame::Win},
        {"BtnTestLose", "LOSE", -100, {0.93f, 0.16f, 0.45f, 1}, &TestMiniGame::Lose},
        {"BtnTestDie", "DIE", -350, {0.95f, 0.65f, 0.15f, 1}, &TestMiniGame::Die},
    };
    for (const Command& c : commands) {
        engine::Button& b =
            ui::CreateButton(world, c.name, root.transform(), {0, c.y}, {600, 180}, c.label);
        if (auto* image = b.GetComponent<engine::Image>()) image->color = c.color;
        if (auto* label = b.gameObject().GetComponentInChildren<engine::Text>(true)) {
            label->fontSize = 72;
            label->bold = true;
        }
        // Copies the member pointer, because the commands table is gone by the time a button is
        // clicked.
        b.onClick.AddListener([self, call = c.call] {
            if (self) (self.Get()->*call)();
        });
    }
}

}  // namespace

// The names are kept as views, so the caller's strings must outlive the module.
MiniGameModule TestMiniGameModule(std::vector<std::string_view> scenes) {
    return {.folder = "tests/e2e", .scenes = std::move(scenes), .build = BuildTestScene};
}

void RegisterTestMiniGame(engine::Engine& engine, std::string sceneName) {
    // The module holds views of its scene names: keep every name for the whole run.
    static std::deque<std::string> names;
    // A deque doesn't move its existing elements on push_back, so views of earlier names stay
    // valid; a vector could move them. The view below is taken from the stored name, not from the
    // moved-from argument.
    names.push_back(std::move(sceneName));
    const MiniGameModule modules[] = {TestMiniGameModule({names.back()})};
    RegisterMiniGames(engine, modules, ScenePilot());
}

}  // namespace game
