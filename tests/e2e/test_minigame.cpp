#include "tests/e2e/test_minigame.h"

#include "common/timer.h"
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
    if (ins.Get() == this) ins.Reset();
}

void TestMiniGame::Start() {
    ++playsStarted;
    TakeNextOutcome();
}

void TestMiniGame::TakeNextOutcome() {
    if (plan.empty()) return;
    const TestOutcome next = plan.front();
    plan.pop_front();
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
    isEnded = true;
    if (SceneManager* nav = SceneManager::ins.Get()) {
        nav->ShowPopup_EndGame(isWin, false);
    } else {
        engine::Log::Error("TestMiniGame: no navigator to report the end to");
    }
}

void TestMiniGame::Die() {
    if (isEnded || isDead) return;
    isDead = true;
    SceneManager* nav = SceneManager::ins.Get();
    if (nav == nullptr) {
        engine::Log::Error("TestMiniGame: no navigator to ask for a revive");
        return;
    }
    const engine::Ref<TestMiniGame> self(this);
    nav->ShowPopup_Revive([self] {
        if (self) self->Revived();
    });
}

void TestMiniGame::Revived() {
    if (!isDead) return;
    isDead = false;
    ++reviveCount;
    TakeNextOutcome();
}

namespace {

void BuildTestScene(engine::World& world, const std::string& sceneName) {
    namespace ui = engine::ui;
    const SceneUi scene = BuildSceneNavigator(world);
    engine::RectTransform& root = ui::CreateElement(world, "Form_TestGame", scene.formCanvas);
    root.Stretch();
    Form_TestGame& form = root.gameObject().AddComponent<Form_TestGame>();
    if (auto id = FormFromName(sceneName)) form.idForm = *id;
    scene.navigator.formCurrent = engine::Ref<FormBase>(&form);
    scene.navigator.form_GamePlay = scene.navigator.formCurrent;
    root.gameObject().SetActive(false);  // shown by the navigator once the shell is ready

    engine::Image& background = ui::CreateImage(world, "Background", root.transform(), {0, 0},
                                                {0, 0}, {0.10f, 0.13f, 0.22f, 1});
    background.GetComponent<engine::RectTransform>()->Stretch();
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
        b.onClick.AddListener([self, call = c.call] {
            if (self) (self.Get()->*call)();
        });
    }
}

}  // namespace

void RegisterTestMiniGame(engine::Engine& engine, std::string sceneName) {
    engine.scenes().Register(
        sceneName, [sceneName](engine::World& world) { BuildTestScene(world, sceneName); });
}

}  // namespace game
