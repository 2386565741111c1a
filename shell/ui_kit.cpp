#include "shell/ui_kit.h"

#include "common/ui_helpers.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"

namespace game {

namespace ui = engine::ui;
using engine::Vec2;

engine::RectTransform& MakePopupRoot(engine::World& world, std::string name) {
    engine::GameObject& root = world.CreateObject(std::move(name));
    engine::RectTransform& rect = root.AddComponent<engine::RectTransform>();
    rect.Stretch();
    return rect;
}

void MakeBackdrop(engine::World& world, engine::Transform& parent, float alpha) {
    engine::Image& dim =
        ui::CreateImage(world, "Backdrop", parent, {0, 0}, {0, 0}, {0, 0, 0, alpha});
    RectOf(dim).Stretch();
}

engine::Transform& MakePanel(engine::World& world, engine::Transform& parent, Vec2 at, Vec2 size) {
    engine::Image& border =
        ui::CreateImage(world, "PanelBorder", parent, at, size + Vec2{16, 16}, {1, 1, 1, 0.18f});
    border.raycastTarget = false;
    engine::Image& panel = ui::CreateImage(world, "Panel", parent, at, size, palette::kPanel);
    return panel.transform();
}

engine::Text& MakeLabel(engine::World& world, engine::Transform& parent, LabelDesc desc) {
    engine::Text& label = ui::CreateText(world, std::move(desc.name), parent, std::move(desc.text));
    engine::RectTransform& rect = RectOf(label);
    rect.anchorMin = rect.anchorMax = desc.anchor;
    rect.sizeDelta = desc.size;
    rect.anchoredPosition = desc.at;
    label.fontSize = desc.fontSize;
    label.color = desc.color;
    label.bold = desc.bold;
    label.raycastTarget = desc.raycastTarget;
    label.outlineWidth = desc.outline;
    return label;
}

engine::Button& MakeButton(engine::World& world, engine::Transform& parent, ButtonDesc desc) {
    engine::Button& button =
        ui::CreateButton(world, std::move(desc.name), parent, desc.at, desc.size);
    RectOf(button).SetAnchors(desc.anchor, desc.anchor);
    if (auto* image = button.GetComponent<engine::Image>()) image->color = desc.color;
    if (!desc.caption.empty()) {
        engine::Text& label =
            ui::CreateText(world, "Label", button.transform(), std::move(desc.caption));
        label.fontSize = desc.fontSize;
        label.bold = true;
        label.color = palette::kWhite;
        label.raycastTarget = false;
    }
    if (desc.onClick) button.onClick.AddListener(std::move(desc.onClick));
    return button;
}

void AddAdBadge(engine::World& world, engine::Button& button) {
    const Vec2 size = RectOf(button).sizeDelta;
    engine::Image& badge =
        ui::CreateImage(world, "AdBadge", button.transform(),
                        {size.x * 0.5f - 40.0f, size.y * 0.5f - 10.0f}, {104, 60}, palette::kGold);
    badge.raycastTarget = false;
    engine::Text& ad = ui::CreateText(world, "Label", badge.transform(), "AD");
    ad.fontSize = 40;
    ad.bold = true;
    ad.color = {0.15f, 0.1f, 0.05f, 1};
}

void Pulse::Update() {
    clock_ += static_cast<float>(engine::Time::unscaledDeltaTime()) * speed;
    const float scale = 1.0f + amount * std::sin(clock_);
    transform().SetLocalScale({scale, scale, 1});
}

void ConfettiRain::OnEnable() {
    clock_ = 0;
}

void ConfettiRain::Update() {
    clock_ += static_cast<float>(engine::Time::unscaledDeltaTime());
    if (!loop && clock_ > seconds) {
        gameObject().SetActive(false);
        return;
    }
    const auto& pieces = transform().children();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        engine::RectTransform* rect = GetRectTransform(pieces[i]->gameObject());
        if (rect == nullptr) continue;
        // Each piece starts at its own height above the top and falls at its own pace.
        const float k = static_cast<float>(i);
        const float start = 1100.0f + 53.0f * std::fmod(k * 7.0f, 13.0f);
        const float pace = fallSpeed * (0.75f + 0.05f * std::fmod(k * 3.0f, 10.0f));
        const float column = -500.0f + 1000.0f * std::fmod(k * 0.618f, 1.0f);
        float fallen = pace * clock_;
        // A looping piece starts again above the top once it is below the bottom.
        if (loop) fallen = std::fmod(fallen, start + 1100.0f);
        rect->anchoredPosition = {column + 40.0f * std::sin(clock_ * 3.0f + k), start - fallen};
        pieces[i]->SetLocalEulerAngles({0, 0, std::fmod(clock_ * 360.0f + k * 40.0f, 360.0f)});
    }
}

engine::GameObject& MakeConfetti(engine::World& world, engine::Transform& parent, int pieces) {
    engine::RectTransform& root = ui::CreateElement(world, "Confetti", parent);
    root.Stretch();
    const engine::Vec4 colours[] = {palette::kPink,  palette::kGold,   palette::kTeal,
                                    palette::kGreen, palette::kOrange, palette::kWhite};
    for (int i = 0; i < pieces; ++i) {
        const Vec2 size = i % 3 == 0 ? Vec2{22, 34} : Vec2{28, 18};
        engine::Image& piece = ui::CreateImage(world, "Piece", root.transform(), {0, 2000}, size,
                                               colours[static_cast<std::size_t>(i) % 6]);
        piece.raycastTarget = false;
    }
    root.gameObject().AddComponent<ConfettiRain>();
    root.gameObject().SetActive(false);
    return root.gameObject();
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace game
