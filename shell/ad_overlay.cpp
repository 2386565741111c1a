#include "shell/ad_overlay.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/services/ad_network.h"
#include "platform/services/app_open_ads.h"
#include "platform/ui/ui_factory.h"

namespace game {

void AdOverlay::Update() {
    const engine::Engine& e = world().engine();
    const engine::AdNetwork* ads = e.Get<engine::AdNetwork>();
    const engine::AppOpenAdService* appOpen = e.Get<engine::AppOpenAdService>();
    const bool fullScreen = ads != nullptr && ads->IsShowing();
    const bool opening = appOpen != nullptr && appOpen->IsShowing();
    engine::GameObject* cover = panel.Get();
    if (cover == nullptr) return;
    if (cover->activeSelf() != (fullScreen || opening)) cover->SetActive(fullScreen || opening);
    if (!fullScreen && !opening) {
        shownSeconds_ = -2;  // the next ad writes its label afresh
        return;
    }
    const double left = fullScreen ? ads->SecondsLeft() : appOpen->SecondsLeft();
    const bool finished = fullScreen ? ads->CanClose() : true;
    // The label changes once a second, so it is rebuilt only then.
    const int seconds = finished ? -1 : static_cast<int>(std::ceil(std::max(0.0, left)));
    if (seconds == shownSeconds_) return;
    shownSeconds_ = seconds;
    if (engine::Text* text = countdown.Get()) {
        text->SetText(finished ? std::string("Tap X to return to the game")
                               : "Ad ends in " + std::to_string(seconds) + " s");
    }
}

void AdOverlay::CloseAd() {
    engine::Engine& e = world().engine();
    if (auto* ads = e.Get<engine::AdNetwork>(); ads != nullptr && ads->IsShowing()) {
        ads->CloseShowingAd();
    } else if (auto* appOpen = e.Get<engine::AppOpenAdService>(); appOpen && appOpen->IsShowing()) {
        appOpen->CloseShowingAd();
    }
}

AdOverlay& AdOverlay::Create(engine::World& world) {
    namespace ui = engine::ui;
    engine::Canvas& canvas = ui::CreateCanvas(world, "AdOverlay", 31000);
    world.DontDestroyOnLoad(canvas.gameObject());
    AdOverlay& overlay = canvas.gameObject().AddComponent<AdOverlay>();

    engine::Image& cover = ui::CreateImage(world, "Cover", canvas.transform(), {0, 0}, {0, 0},
                                           {0.02f, 0.02f, 0.05f, 0.96f});
    cover.GetComponent<engine::RectTransform>()->Stretch();
    overlay.panel = engine::Ref<engine::GameObject>(cover.gameObject());
    engine::Text& title = ui::CreateText(world, "Title", cover.transform(), "ADVERTISEMENT");
    title.fontSize = 80;
    title.bold = true;
    auto* titleRect = title.GetComponent<engine::RectTransform>();
    titleRect->sizeDelta = {1000, 140};
    titleRect->anchoredPosition = {0, 120};
    engine::Text& count = ui::CreateText(world, "Countdown", cover.transform(), "");
    count.fontSize = 52;
    auto* countRect = count.GetComponent<engine::RectTransform>();
    countRect->sizeDelta = {1000, 100};
    countRect->anchoredPosition = {0, -40};
    overlay.countdown = engine::Ref<engine::Text>(count);
    engine::Button& close =
        ui::CreateButton(world, "BtnCloseAd", cover.transform(), {0, 0}, {140, 140}, "X");
    auto* closeRect = close.GetComponent<engine::RectTransform>();
    closeRect->SetAnchors({1, 1}, {1, 1});
    closeRect->anchoredPosition = {-110, -110};
    if (auto* label = close.gameObject().GetComponentInChildren<engine::Text>(true)) {
        label->fontSize = 72;
        label->bold = true;
    }
    const engine::Ref<AdOverlay> self(overlay);
    close.onClick.AddListener([self] {
        if (self) self->CloseAd();
    });
    overlay.closeButton = engine::Ref<engine::Button>(close);
    cover.gameObject().SetActive(false);
    return overlay;
}

}  // namespace game
