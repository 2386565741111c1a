/*
 * Builds UI objects in layers: CreateElement makes a child object with its RectTransform,
 * CreateImage and CreateText add a graphic to it, and the control builders assemble these into
 * buttons, toggles, sliders and scroll views. The RectTransform is essential, because UiLayout
 * skips a child without one together with its whole subtree. Controls are wired up after their
 * parts exist, since they point at those parts.
 */
#include "platform/ui/ui_factory.h"

#include "platform/core/game_object.h"
#include "platform/ui/mask.h"

namespace engine::ui {

Canvas& CreateCanvas(World& world, std::string name, int sortingOrder) {
    GameObject& object = world.CreateObject(std::move(name));
    object.AddComponent<RectTransform>();
    Canvas& canvas = object.AddComponent<Canvas>();
    // UiSystem reads sortingOrder afresh at each sort, so setting it after the component was added
    // is still in time.
    canvas.sortingOrder = sortingOrder;
    return canvas;
}

RectTransform& CreateElement(World& world, std::string name, Transform& parent) {
    GameObject& object = world.CreateObject(std::move(name), &parent);
    return object.AddComponent<RectTransform>();
}

RectTransform& CreateElement(World& world, std::string name, Transform& parent, Vec2 position,
                             Vec2 size) {
    RectTransform& rt = CreateElement(world, std::move(name), parent);
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return rt;
}

Image& CreateImage(World& world, std::string name, Transform& parent, Vec2 position, Vec2 size,
                   Vec4 color) {
    RectTransform& rt = CreateElement(world, std::move(name), parent, position, size);
    Image& image = rt.gameObject().AddComponent<Image>();
    image.color = color;
    return image;
}

Text& CreateText(World& world, std::string name, Transform& parent, std::string text) {
    RectTransform& rt = CreateElement(world, std::move(name), parent);
    rt.Stretch();
    Text& t = rt.gameObject().AddComponent<Text>();
    t.text = std::move(text);
    return t;
}

Button& CreateButton(World& world, std::string name, Transform& parent, Vec2 position, Vec2 size,
                     std::string label) {
    Image& image = CreateImage(world, std::move(name), parent, position, size);
    Button& button = image.gameObject().AddComponent<Button>();
    button.SetTargetGraphic(&image);
    // An empty label makes no child at all, so code that looks for a Text inside the button must
    // expect to find none.
    if (!label.empty()) {
        Text& text = CreateText(world, "Label", image.transform(), std::move(label));
        text.color = {0.1f, 0.1f, 0.1f, 1};
    }
    return button;
}

Toggle& CreateToggle(World& world, std::string name, Transform& parent, Vec2 position, Vec2 size) {
    Image& box = CreateImage(world, std::move(name), parent, position, size);
    Toggle& toggle = box.gameObject().AddComponent<Toggle>();
    toggle.SetTargetGraphic(&box);
    // The mark is 70% of the box in both directions and centred in it: a 50 by 50 box gets a 35 by
    // 35 mark.
    Image& mark = CreateImage(world, "Checkmark", box.transform(), {0, 0}, size * 0.7f,
                              {0.1f, 0.6f, 0.2f, 1});
    // The mark lies on top of the box and would be hit first; with raycastTarget off,
    // UiLayout::Raycast goes on to the box, whose object carries the Toggle.
    mark.raycastTarget = false;
    toggle.SetCheckmark(&mark);
    return toggle;
}

Slider& CreateSlider(World& world, std::string name, Transform& parent, Vec2 position, Vec2 size) {
    Image& background =
        CreateImage(world, std::move(name), parent, position, size, {0.3f, 0.3f, 0.3f, 1});
    GameObject& object = background.gameObject();

    RectTransform& fillArea = CreateElement(world, "Fill Area", object.transform());
    fillArea.Stretch();
    Image& fill =
        CreateImage(world, "Fill", fillArea.transform(), {0, 0}, {0, 0}, {0.2f, 0.7f, 1, 1});
    // The pointer passes through the fill in the same way, on to the background whose object
    // carries the Slider.
    fill.raycastTarget = false;
    fill.GetComponent<RectTransform>()->Stretch();

    RectTransform& handleArea = CreateElement(world, "Handle Slide Area", object.transform());
    handleArea.Stretch();
    // The handle is as wide as the slider is tall, so a 200 by 20 slider gets a handle 20 wide.
    Image& handle =
        CreateImage(world, "Handle", handleArea.transform(), {0, 0}, {size.y, 0}, {1, 1, 1, 1});

    Slider& slider = object.AddComponent<Slider>();
    slider.fillRect = fill.GetComponent<RectTransform>();
    slider.handleRect = handle.GetComponent<RectTransform>();
    slider.SetTargetGraphic(&handle);
    // Called after the fill and handle rects are assigned, so this first refresh has both to work
    // on.
    slider.UpdateVisuals();
    return slider;
}

ScrollRect& CreateScrollView(World& world, std::string name, Transform& parent, Vec2 position,
                             Vec2 size, float contentHeight) {
    Image& view =
        CreateImage(world, std::move(name), parent, position, size, {0.15f, 0.15f, 0.15f, 1});
    RectTransform& content = CreateElement(world, "Content", view.transform());
    // Both anchors lie on the viewport's top edge, from its left end to its right, and the pivot
    // is the content's top centre. A sizeDelta.x of 0 therefore means the viewport's full width,
    // sizeDelta.y is the plain height, and position 0 brings the top edges together. In a view 400
    // tall, content of 1000 reaches 600 below the bottom edge.
    content.anchorMin = {0, 1};
    content.anchorMax = {1, 1};
    content.pivot = {0.5f, 1};
    content.sizeDelta = {0, contentHeight};
    content.anchoredPosition = {0, 0};
    ScrollRect& scroll = view.gameObject().AddComponent<ScrollRect>();
    scroll.content = &content;
    return scroll;
}

InputBlocker& CreateInputBlocker(World& world, std::string name, int sortingOrder) {
    // The name is copied here and moved only on the next line; in the other order the canvas would
    // be named from a moved-from string.
    Canvas& canvas = CreateCanvas(world, name + " Canvas", sortingOrder);
    RectTransform& rt = CreateElement(world, std::move(name), canvas.transform());
    rt.Stretch();
    return rt.gameObject().AddComponent<InputBlocker>();
}

}  // namespace engine::ui
