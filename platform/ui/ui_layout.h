#pragma once
// This frame's UI, flattened: every active element of every canvas in draw order (canvases by
// sortingOrder, then depth first with later siblings on top), with its screen placement, the
// CanvasGroup settings and the clip in force. Drawing walks it forwards; the pointer walks it
// backwards, so the topmost element is found first.

#include <span>
#include <string_view>
#include <vector>

#include "platform/render/draw2d.h"
#include "platform/ui/ui_node.h"

namespace engine {

class Canvas;
class RectTransform;
struct RectFrame;

class UiLayout {
  public:
    UiLayout();

    // Lays out the canvases (already sorted bottom to top) and mirrors positions into the
    // Transforms.
    void Build(std::span<Canvas* const> canvases);
    void Paint(Draw2D& draw) const;
    // The topmost node whose graphic takes the point, or -1.
    int Raycast(Vec2 screenPoint) const;
    // Topmost first: the first element named `name` the pointer could reach, at its centre.
    int FindReachable(std::string_view name) const;

    const std::vector<UiNode>& nodes() const { return nodes_; }
    const std::vector<Rect>& clips() const { return clips_; }
    bool IsAlive(const UiNode& node) const;
    bool InsideClip(const UiNode& node, Vec2 screenPoint) const;
    bool TakesPointer(const UiNode& node, Vec2 screenPoint) const;

  private:
    void Visit(RectTransform& rt, const RectFrame& frame, float alpha, bool interactable,
               bool blocks, int clip, int canvas);
    void VisitChildren(RectTransform& rt, const UiNode& self, int clip, int canvas);

    std::vector<UiNode> nodes_;
    std::vector<Rect> clips_;
    mutable std::vector<int> clipEnds_;  // scratch for Paint
};

}  // namespace engine
