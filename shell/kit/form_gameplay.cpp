/*
 * Runs the in-game form: builds its readouts, keeps them current and passes results on.
 * BuildGamePlayFormOn creates the form and stores it in the navigator, where Current finds it
 * again. Results and rank are not kept here: each call looks up the current MiniGameSession, and
 * without one reports are dropped and queries give a neutral answer. The rank is polled in Update,
 * while the clock changes only when SetTime is called.
 */
#include "shell/kit/form_gameplay.h"

#include "common/ui_helpers.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_factory.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_manager.h"
#include "shell/scene_manager.h"
#include "shell/ui_kit.h"

namespace game {

// 65 gives 65 / 60 = 1 and a rest of 5, so "1:05". Minutes are not split into hours: 3600 shows as
// "60:00".
std::string Form_GamePlay::FormatCountdown(int seconds) {
    if (seconds < 0) seconds = 0;
    const int s = seconds % 60;
    return std::to_string(seconds / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

void Form_GamePlay::SetTime(int seconds, int warnBelow) {
    // Keeps the raw value, even a negative one or when there is no clock label; only the text is
    // clamped.
    timeCountdown = seconds;
    if (engine::Text* t = txt_Time.Get()) {
        t->text = FormatCountdown(seconds);
        // With `warnBelow` at 0 the colour is left as it is, so a red clock stays red. Otherwise
        // it is set on each call: with 10, 11 is white and 10 is red, and added time turns it
        // white again.
        if (warnBelow > 0) {
            t->color = seconds <= warnBelow ? engine::Vec4{1.0f, 0.25f, 0.25f, 1.0f}
                                            : engine::Vec4{1, 1, 1, 1};
        }
    }
}

Form_GamePlay* Form_GamePlay::Current() {
    SceneManager* navigator = SceneManager::ins.Get();
    if (navigator == nullptr) return nullptr;
    // The slot is typed as FormBase, so an empty slot or a form of another kind gives nullptr.
    return dynamic_cast<Form_GamePlay*>(navigator->form_GamePlay.Get());
}

void Form_GamePlay::ReportWin() {
    // Set even without a session. It says that a result was reported, not which one.
    isEndGame = true;
    if (MiniGameSession* session = MiniGameSession::Current()) session->ReportWin();
}

void Form_GamePlay::ReportLoss() {
    isEndGame = true;
    if (MiniGameSession* session = MiniGameSession::Current()) session->ReportLoss();
}

// Without a session the answer is false and `restore` is dropped without being called.
bool Form_GamePlay::RequestRevive(std::function<void()> restore) {
    MiniGameSession* session = MiniGameSession::Current();
    return session != nullptr && session->RequestRevive(std::move(restore));
}

void Form_GamePlay::SetRank(int rank) {
    if (MiniGameSession* session = MiniGameSession::Current()) session->SetRank(rank);
}

int Form_GamePlay::rank() const {
    const MiniGameSession* session = MiniGameSession::Current();
    // 0 stands for no rank, which Update shows as a hidden label.
    return session != nullptr ? session->rank() : 0;
}

bool Form_GamePlay::IsDecided() const {
    const MiniGameSession* session = MiniGameSession::Current();
    return session != nullptr && session->decided();
}

void Form_GamePlay::Start() {
    // No GameManager means the scene was opened without the shell, so the loading scene is opened
    // instead unless isNoChangeLoading keeps this one.
    if (!GameManager::ins && !isNoChangeLoading && SceneManager::ins) {
        SceneManager::ins->ChangeForm(kSceneLoading, 0.0f);
    }
}

void Form_GamePlay::Show() {
    FormBase::Show();
    GameManager* gm = GameManager::ins.Get();
    // Everything below belongs to the shell; a scene running alone keeps its label texts as built.
    if (gm == nullptr) return;
    if (SoundManager* sound = gm->soundManager.Get()) sound->Disable();
    if (engine::Text* level = txt_Level.Get(); level && DataManager::ins) {
        // The saved level counts from 0, so a stored 0 shows as "Level 1".
        level->text = "Level " + std::to_string(DataManager::ins->gameSave.level + 1);
    }
    if (gm->isHideUI && SceneManager::ins) {
        if (engine::GameObject* canvas = SceneManager::ins->formCanvas.Get()) {
            // The group is on the form canvas, so this makes everything under it invisible while
            // the objects stay active and keep updating.
            if (auto* group = canvas->GetComponent<engine::CanvasGroup>()) group->alpha = 0.0f;
        }
    }
}

void Form_GamePlay::Update() {
    const int top = rank();
    // Touches the label only on a change. shownTop_ starts at -1, which no rank of 0 or more
    // equals, so the first frame sets the label.
    if (top == shownTop_) return;
    shownTop_ = top;
    if (engine::Text* label = txt_Top.Get()) {
        label->gameObject().SetActive(top >= 1);
        label->text = "TOP #" + std::to_string(top);
    }
}

Form_GamePlay& BuildGamePlayFormOn(engine::World& world, SceneUi& scene, FormUI id,
                                   const std::function<Form_GamePlay&(engine::GameObject&)>& add) {
    namespace ui = engine::ui;
    engine::GameObject& canvas = scene.formCanvas.gameObject();
    // A second form on the same canvas reuses the group that Show looks for.
    if (canvas.GetComponent<engine::CanvasGroup>() == nullptr) {
        canvas.AddComponent<engine::CanvasGroup>();
    }
    engine::RectTransform& root = ui::CreateElement(world, "Form_GamePlay", scene.formCanvas);
    root.Stretch();
    // `add` picks the component's class, so a mini-game's own form gets the same readouts.
    Form_GamePlay& form = add(root.gameObject());
    form.idForm = id;
    // The mini-game is found by the form id's name; an id that matches none leaves miniGame as it
    // was.
    if (auto game = MiniGameFromName(NameOf(id))) form.miniGame = *game;
    scene.navigator.formCurrent = engine::Ref<FormBase>(&form);
    scene.navigator.form_GamePlay = scene.navigator.formCurrent;

    // Each readout stands on a head-up pill that fits it wherever the mini-game moves it; the
    // clock and the rank carry their icons.
    engine::Text& level = MakeLabel(world, root.transform(),
                                    {.name = "txt_Level",
                                     .at = {0, -150},
                                     .size = {360, 90},
                                     .fontSize = 56,
                                     .bold = true,
                                     .anchor = {0.5f, 1.0f}});
    form.txt_Level = engine::Ref<engine::Text>(level);
    form.obj_LevelPanel =
        engine::Ref<engine::GameObject>(MakeHudBacking(world, level).gameObject());

    engine::Text& time = MakeLabel(world, root.transform(),
                                   {.name = "txt_Time",
                                    .at = {0, -260},
                                    .size = {400, 110},
                                    .fontSize = 84,
                                    .bold = true,
                                    .anchor = {0.5f, 1.0f}});
    form.txt_Time = engine::Ref<engine::Text>(time);
    form.obj_TimePanel =
        engine::Ref<engine::GameObject>(MakeHudBacking(world, time, "clock").gameObject());

    engine::Text& rank = MakeLabel(world, root.transform(),
                                   {.name = "txt_Top",
                                    .at = {0, -370},
                                    .size = {400, 90},
                                    .fontSize = 60,
                                    .color = palette::kGold,
                                    .bold = true,
                                    .anchor = {0.5f, 1.0f}});
    // Hidden until Update sees a rank of at least 1.
    rank.gameObject().SetActive(false);
    form.txt_Top = engine::Ref<engine::Text>(rank);
    MakeHudBacking(world, rank, "crown");
    return form;
}

}  // namespace game
