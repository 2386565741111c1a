#pragma once
// The UI of one run: keeps the enabled canvases, lays them out each frame, hands pointer input
// to the EventSystem (FramePhase::AfterLateUpdate) and, when a Renderer exists, paints every
// canvas in one overlay painter. Headless, layout and events still run every frame.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/draw2d.h"
#include "platform/ui/ui_layout.h"

namespace engine {

class Canvas;
class EventSystem;
class GameObject;

class UiSystem : public Subsystem {
  public:
    // Emplaces the UI system and its EventSystem (installing InputSystem if needed), or returns
    // the one there. Canvases already enabled are picked up.
    static UiSystem& Install(Engine& engine);
    explicit UiSystem(Engine& engine);
    ~UiSystem() override;

    // Order of the UI among the renderer's overlay painters.
    static constexpr int kOverlayOrder = 100;

    void RegisterCanvas(Canvas& canvas);
    void UnregisterCanvas(Canvas& canvas);
    // Enabled root canvases, bottom to top.
    std::span<Canvas* const> canvases();

    // Lays everything out now (the frame hooks do it; call it after changing UI mid-frame).
    void RebuildLayout();
    // Lays out unless already done this frame.
    const UiLayout& EnsureLayout();
    const UiLayout& layout() const { return layout_; }
    // Lays out and draws every canvas (the overlay painter calls it; tests call it directly).
    void Paint(Draw2D& draw);

    // Screen centre of the topmost active element named `name` that the pointer can reach
    // there (its own or an inner raycast target); searches, so not for per-frame use.
    std::optional<Vec2> LocateElement(std::string_view name);

    EventSystem& eventSystem() const { return *events_; }
    Engine& engine() const { return engine_; }

  private:
    void SortCanvases();
    void ConnectRenderer();
    void OnAfterLateUpdate();

    Engine& engine_;
    EventSystem* events_ = nullptr;
    HookId hook_ = 0;
    int painter_ = -1;
    std::vector<Canvas*> enabled_;  // in the order they were enabled
    std::vector<Canvas*> sorted_;
    UiLayout layout_;
    std::uint64_t layoutFrame_ = ~std::uint64_t{0};
};

}  // namespace engine
