#include "shell/ui_kit.h"

#include "common/ui_helpers.h"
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

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace game
