#include "shell/popups/popup_widgets.h"
#include "common/ui_helpers.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_factory.h"

namespace game::popups {

namespace ui = engine::ui;
using engine::Vec2;
using engine::Vec4;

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
    engine::Image& panel = ui::CreateImage(world, "Panel", parent, at, size, kPanel);
    return panel.transform();
}

engine::Text& MakeLabel(engine::World& world, std::string name, engine::Transform& parent,
                        std::string text, Vec2 at, Vec2 size, float fontSize, Vec4 color,
                        bool bold) {
    engine::Text& label = ui::CreateText(world, std::move(name), parent, std::move(text));
    engine::RectTransform& rect = RectOf(label);
    rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
    rect.sizeDelta = size;
    rect.anchoredPosition = at;
    label.fontSize = fontSize;
    label.color = color;
    label.bold = bold;
    return label;
}

engine::Button& MakeButton(engine::World& world, std::string name, engine::Transform& parent,
                           Vec2 at, Vec2 size, Vec4 color, std::string caption, float fontSize,
                           std::function<void()> onClick) {
    engine::Button& button = ui::CreateButton(world, std::move(name), parent, at, size);
    if (auto* image = button.GetComponent<engine::Image>()) image->color = color;
    if (!caption.empty()) {
        engine::Text& label =
            ui::CreateText(world, "Label", button.transform(), std::move(caption));
        label.fontSize = fontSize;
        label.bold = true;
        label.color = kWhite;
    }
    if (onClick) button.onClick.AddListener(std::move(onClick));
    return button;
}

void AddAdBadge(engine::World& world, engine::Button& button) {
    const Vec2 size = RectOf(button).sizeDelta;
    engine::Image& badge =
        ui::CreateImage(world, "AdBadge", button.transform(),
                        {size.x * 0.5f - 40.0f, size.y * 0.5f - 10.0f}, {104, 60}, kGold);
    badge.raycastTarget = false;
    engine::Text& ad = ui::CreateText(world, "Label", badge.transform(), "AD");
    ad.fontSize = 40;
    ad.bold = true;
    ad.color = {0.15f, 0.1f, 0.05f, 1};
}

void SparkleBurst::Update() {
    clock_ += engine::Time::unscaledDeltaTime() * speed;
    const auto& children = transform().children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        const float phase = clock_ + static_cast<float>(i) * 1.3f;
        const float s = 0.6f + 0.5f * (0.5f + 0.5f * std::sin(phase));
        children[i]->SetLocalScale({s, s, 1});
        children[i]->SetLocalEulerAngles({0, 0, std::fmod(phase * 40.0f, 360.0f)});
    }
}

}  // namespace game::popups
