/*
 * Keeps the save-failure strip in step with the storage layer by polling it, with no callbacks.
 * Install builds a canvas holding a coloured band with text, then puts the component on the canvas
 * and hands it the band to switch on and off. From then on Update reads the last save's result,
 * retries on a timer while it is a failure, and shows or hides the band to match.
 */
#include "app/save_notice.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"

namespace app {

void SaveFailureNotice::Update() {
    const bool failing = engine::PlayerPrefs::LastSaveFailed();
    if (failing) {
        const double now = world().engine().clock().realtimeSinceStartup();
        if (now >= nextRetryAt_) {
            // Set before the attempt, so a retry that fails also waits the full interval: one at
            // 10.0 s puts the next at 13.0 s. The initial 0 lets the first failing frame retry at
            // once.
            nextRetryAt_ = now + kRetrySeconds;
            engine::PlayerPrefs::Save();
        }
    }
    // Asked again because the Save above may have changed the answer, and then the strip follows
    // in this same frame.
    const bool show = engine::PlayerPrefs::LastSaveFailed();
    if (engine::GameObject* s = strip.Get(); s != nullptr && s->activeSelf() != show) {
        s->SetActive(show);
    }
}

SaveFailureNotice& InstallSaveFailureNotice(engine::Engine& engine) {
    namespace ui = engine::ui;
    engine::World& world = engine.world();
    // Above every form, popup and input blocker; it never takes a touch.
    engine::Canvas& canvas = ui::CreateCanvas(world, "SaveNoticeCanvas", 32000);
    world.DontDestroyOnLoad(canvas.gameObject());
    engine::Image& band = ui::CreateImage(world, "SaveNotice", canvas.transform(), {0, 0},
                                          {1080, 110}, {0.55f, 0.08f, 0.10f, 0.92f});
    band.raycastTarget = false;
    engine::RectTransform& rect = *band.GetComponent<engine::RectTransform>();
    // Anchored to both top corners, so a sizeDelta width of 0 means the parent's full width; the
    // top pivot makes the 110 units hang down from the edge.
    rect.anchorMin = {0, 1};
    rect.anchorMax = {1, 1};
    rect.pivot = {0.5f, 1};
    rect.anchoredPosition = {0, 0};
    rect.sizeDelta = {0, 110};
    engine::Text& text = ui::CreateText(world, "SaveNoticeText", band.transform(), kSaveFailedText);
    text.fontSize = 44;
    text.raycastTarget = false;
    text.GetComponent<engine::RectTransform>()->Stretch();
    band.gameObject().SetActive(false);
    // The component sits on the canvas object, not on the band: the band is inactive most of the
    // time, and an Update living there would stop with it and never show it again.
    SaveFailureNotice& notice = canvas.gameObject().AddComponent<SaveFailureNotice>();
    notice.strip = engine::Ref<engine::GameObject>(band.gameObject());
    return notice;
}

}  // namespace app
