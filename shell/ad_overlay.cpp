/*
 * Mirrors the state of the ad services on screen: a cover with countdown and close button while an
 * ad runs, and a strip while a banner is up. Create builds the objects hidden and keeps Refs to
 * them; Update then polls the services and switches the objects to match. Closing runs the other
 * way: CloseAd only tells the service, and the cover goes when a later Update finds nothing
 * showing. The component sits on the canvas object, so hiding the cover or the strip does not stop
 * its Update.
 */
#include "shell/ad_overlay.h"

#include <cmath>

#include "ads/max_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/services/ad_network.h"
#include "platform/services/app_open_ads.h"
#include "platform/ui/ui_factory.h"
#include "shell/ui_kit.h"

namespace game {

bool AdOverlay::AdOnScreen(const engine::Engine& e) {
    const engine::AdNetwork* ads = e.Get<engine::AdNetwork>();
    const engine::AppOpenAdService* appOpen = e.Get<engine::AppOpenAdService>();
    if ((ads != nullptr && ads->IsShowing()) || (appOpen != nullptr && appOpen->IsShowing())) {
        return true;
    }
    // The cover is asked as well, because after an ad ends it stays active, and in front of the
    // game, until the next Update hides it.
    const AdOverlay* overlay = current.Get();
    const engine::GameObject* cover = overlay != nullptr ? overlay->panel.Get() : nullptr;
    return cover != nullptr && cover->activeSelf();
}

bool AdOverlay::BannerShown() const {
    const engine::GameObject* strip = banner.Get();
    return strip != nullptr && strip->activeSelf();
}

void AdOverlay::ShowBanner() {
    engine::GameObject* strip = banner.Get();
    if (strip == nullptr) return;
    const engine::AdNetwork* ads = world().engine().Get<engine::AdNetwork>();
    const MaxManager* max = MaxManager::Ins.Get();
    // A null state, for instance for want of the network or the manager, counts as no banner and
    // hides the strip.
    const engine::BannerState* state =
        ads != nullptr && max != nullptr
            ? ads->Banner(max->isIOS ? max->BannerAdUnitId_IOS : max->BannerAdUnitId)
            : nullptr;
    const bool shown = state != nullptr && state->loaded && state->visible;
    if (strip->activeSelf() != shown) strip->SetActive(shown);
    if (shown) {
        // Copied on each pass while shown, so a background colour changed by the service is picked
        // up.
        if (auto* image = strip->GetComponent<engine::Image>()) image->color = state->background;
    }
}

void AdOverlay::Update() {
    // Comes before the early returns below, so the banner is kept current whether or not an ad
    // covers the screen.
    ShowBanner();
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
    // The back key closes the ad when its close button is there to press.
    const engine::Button* close = closeButton.Get();
    if (close != nullptr && close->gameObject().activeInHierarchy() &&
        engine::Input::BackPressed()) {
        CloseAd();
        return;
    }
    // The full-screen ad wins if both services are showing, the same order as in CloseAd, so the
    // label and the button concern the same ad. Past the return above, a false fullScreen means
    // opening is true, so appOpen is not null here.
    const double left = fullScreen ? ads->SecondsLeft() : appOpen->SecondsLeft();
    // An app-open ad counts as finished from the start, so its label goes straight to the closing
    // hint.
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

// Each service is told to close only while it is showing, so a press that comes after the ad has
// ended does nothing.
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
    // Sorts above 30000, the default order of CreateInputBlocker, so the ad and its close button
    // stay in front of such a blocker.
    engine::Canvas& canvas = ui::CreateCanvas(world, "AdOverlay", 31000);
    world.DontDestroyOnLoad(canvas.gameObject());
    AdOverlay& overlay = canvas.gameObject().AddComponent<AdOverlay>();
    // AdOnScreen asks only the overlay stored here, so a second Create replaces the first in that
    // role without removing it.
    current = engine::Ref<AdOverlay>(overlay);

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
    // Both anchors sit on the cover's top right corner. The button's centre is 110 in from each
    // edge and half its size is 70, which leaves a margin of 40.
    closeRect->SetAnchors({1, 1}, {1, 1});
    closeRect->anchoredPosition = {-110, -110};
    if (auto* label = close.gameObject().GetComponentInChildren<engine::Text>(true)) {
        label->fontSize = 72;
        label->bold = true;
    }
    // The listener holds a Ref and not a plain reference, so a click after the overlay is gone
    // finds self empty and does nothing.
    const engine::Ref<AdOverlay> self(overlay);
    close.onClick.AddListener([self] {
        if (self) self->CloseAd();
    });
    overlay.closeButton = engine::Ref<engine::Button>(close);
    cover.gameObject().SetActive(false);

    // The banner: a strip across the bottom in the banner's background colour, under the cover.
    engine::Image& strip = ui::CreateImage(world, "Banner", canvas.transform(), {0, 0},
                                           {0, kBannerHeight}, {0, 0, 0, 1});
    auto* stripRect = strip.GetComponent<engine::RectTransform>();
    // Anchored along the whole bottom edge with the pivot at its own bottom, so the strip rises
    // from the screen edge: a width delta of 0 spans the canvas and kBannerHeight is the plain
    // height.
    stripRect->SetAnchors({0, 0}, {1, 0});
    stripRect->pivot = {0.5f, 0.0f};
    stripRect->anchoredPosition = {0, 0};
    stripRect->sizeDelta = {0, kBannerHeight};
    // Later siblings are drawn on top, and the strip was created after the cover; without the move
    // to index 0 it would lie over a running ad.
    strip.transform().SetSiblingIndex(0);
    engine::Text& tag = ui::CreateText(world, "Label", strip.transform(), "AD  Survive every day!");
    tag.fontSize = 44;
    tag.color = {0.75f, 0.77f, 0.85f, 1};
    tag.raycastTarget = false;
    if (auto* tagRect = tag.GetComponent<engine::RectTransform>()) tagRect->Stretch();
    overlay.banner = engine::Ref<engine::GameObject>(strip.gameObject());
    // Stays hidden until ShowBanner finds a banner that is both loaded and visible.
    strip.gameObject().SetActive(false);
    return overlay;
}

}  // namespace game
