/*
 * Ties the UI to the engine's frame: after late update the canvases are sorted and laid out,
 * events are processed against that layout, and painting lays out once more. Canvases enter and
 * leave enabled_ by registration, while sorted_ is a derived copy refreshed before each layout.
 * The callbacks given to the engine, the input system and the renderer point back to this object,
 * so the destructor withdraws them.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/renderer_link.h"

namespace engine {

UiSystem& UiSystem::Install(Engine& engine) {
    // A second call returns before anything is added, so the hook, the painter and the EventSystem
    // are not doubled.
    if (UiSystem* existing = engine.Get<UiSystem>()) return *existing;
    InputSystem& input = InputSystem::Install(engine);
    UiSystem& ui = engine.Emplace<UiSystem>(engine);
    ui.events_ = &engine.Emplace<EventSystem>(engine, ui);
    input.SetElementLocator([&ui](std::string_view name) { return ui.LocateElement(name); });
    // Catches up on canvases that existed before the UI system; RegisterCanvas drops nested ones
    // and duplicates.
    for (Canvas* canvas : engine.world().FindObjectsOfType<Canvas>())
        ui.RegisterCanvas(*canvas);
    return ui;
}

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
    enabled_.reserve(16);
    sorted_.reserve(16);
    hook_ = engine_.AddHook(FramePhase::AfterLateUpdate, [this] { OnAfterLateUpdate(); });
    ConnectRenderer();
}

UiSystem::~UiSystem() {
    engine_.RemoveHook(hook_);
    if (painter_ >= 0) RemoveUiPainter(engine_, painter_);
    if (InputSystem* input = engine_.Get<InputSystem>()) input->SetElementLocator(nullptr);
}

void UiSystem::ConnectRenderer() {
    // A negative painter_ means not connected yet, so the attempt is repeated each frame until an
    // id is received, and no second painter is added after that.
    if (painter_ < 0)
        painter_ = AddUiPainter(engine_, kOverlayOrder, [this](Draw2D& d) { Paint(d); });
}

void UiSystem::RegisterCanvas(Canvas& canvas) {
    if (std::find(enabled_.begin(), enabled_.end(), &canvas) != enabled_.end()) return;
    if (!canvas.isRootCanvas()) return;  // laid out as part of its parent canvas
    enabled_.push_back(&canvas);
}

void UiSystem::UnregisterCanvas(Canvas& canvas) {
    std::erase(enabled_, &canvas);
}

void UiSystem::SortCanvases() {
    // sortingOrder is a plain field, so the order is worked out every time. Insertion sort is
    // stable (equal orders stay in enable order) and allocates nothing.
    sorted_.assign(enabled_.begin(), enabled_.end());
    for (std::size_t i = 1; i < sorted_.size(); ++i) {
        Canvas* c = sorted_[i];
        std::size_t j = i;
        // Strictly greater, so equal orders never swap: 5, 0, 5 becomes 0, 5, 5 with the first 5
        // still ahead of the second.
        while (j > 0 && sorted_[j - 1]->sortingOrder > c->sortingOrder) {
            sorted_[j] = sorted_[j - 1];
            --j;
        }
        sorted_[j] = c;
    }
}

// The span views sorted_, so it is good only until the next sort reassigns that vector.
std::span<Canvas* const> UiSystem::canvases() {
    SortCanvases();
    return sorted_;
}

void UiSystem::RebuildLayout() {
    SortCanvases();
    layout_.Build(sorted_);
    layoutFrame_ = engine_.clock().frameCount();
}

const UiLayout& UiSystem::EnsureLayout() {
    // Compares frame numbers only, so a UI change made after this frame's layout goes unnoticed
    // here; RebuildLayout is the call for that.
    if (layoutFrame_ != engine_.clock().frameCount()) RebuildLayout();
    return layout_;
}

void UiSystem::Paint(Draw2D& draw) {
    RebuildLayout();  // events this frame may have changed the UI
    layout_.Paint(draw);
}

void UiSystem::OnAfterLateUpdate() {
    ConnectRenderer();  // a renderer made after the UI joins here
    // Must precede Process, so that the pointer is matched against this frame's positions.
    RebuildLayout();
    events_->Process();
}

std::optional<Vec2> UiSystem::LocateElement(std::string_view name) {
    RebuildLayout();
    const int found = layout_.FindReachable(name);
    if (found < 0) return std::nullopt;
    const UiNode& node = layout_.nodes()[found];
    return node.toScreen.Apply(
        {node.local.x + node.local.width * 0.5f, node.local.y + node.local.height * 0.5f});
}

}  // namespace engine
