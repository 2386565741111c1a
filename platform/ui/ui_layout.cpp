/*
 * Flattens the canvases into nodes_ on each Build, then answers drawing and pointer queries from
 * that list. Visit appends a node and VisitChildren recurses, so a parent precedes its descendants
 * and subtreeEnd marks where they stop. Alpha, group flags and the clip index are handed down the
 * recursion, which leaves a node complete without a look at its parents. Objects may be freed
 * between builds, so code that follows node.rect checks IsAlive first.
 */
#include "platform/ui/ui_layout.h"

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace engine {

namespace {

// Writes the layout into the Transform only when it differs, so nothing is marked as moved
// when the UI stands still.
void Mirror(Transform& t, Vec2 position, std::optional<float> uniformScale) {
    const Vec3 p = t.localPosition();
    if (p.x != position.x || p.y != position.y) t.SetLocalPosition({position.x, position.y, p.z});
    // Only root canvases pass a scale; children pass nullopt and keep their own localScale.
    if (uniformScale) {
        const Vec3 s = t.localScale();
        if (s.x != *uniformScale || s.y != *uniformScale || s.z != 1) {
            t.SetLocalScale({*uniformScale, *uniformScale, 1});
        }
    }
}

}  // namespace

UiLayout::UiLayout() {
    // Build empties the vectors with clear(), which keeps this capacity, so layouts of up to 256
    // nodes and 16 clips need no regrowth.
    nodes_.reserve(256);
    clips_.reserve(16);
    clipEnds_.reserve(16);
}

void UiLayout::Build(std::span<Canvas* const> canvases) {
    nodes_.clear();
    clips_.clear();
    for (std::size_t i = 0; i < canvases.size(); ++i) {
        Canvas* canvas = canvases[i];
        RectTransform* rt = canvas->rectTransform();
        if (!rt || !canvas->isActiveAndEnabled()) continue;
        const RectFrame frame = canvas->RootFrame();
        Mirror(rt->transform(), frame.toScreen.origin, frame.toScreen.axisX.x);
        // The index is the position in the span, so a skipped canvas leaves a gap and does not
        // shift the numbers of those after it.
        Visit(*rt, frame, 1, true, true, -1, static_cast<int>(i));
    }
}

// The settings arrive by value and are combined with this element's own CanvasGroup before the
// node is stored, so they reach the element and its descendants but not its siblings. A group
// alpha of 0.5 inside another of 0.5 gives 0.25, and a flag once false stays false further down.
void UiLayout::Visit(RectTransform& rt, const RectFrame& frame, float alpha, bool interactable,
                     bool blocks, int clip, int canvas) {
    if (CanvasGroup* group = rt.canvasGroup(); group && group->enabled()) {
        alpha *= group->alpha;
        interactable = interactable && group->interactable;
        blocks = blocks && group->blocksRaycasts;
    }
    const int index = static_cast<int>(nodes_.size());
    UiNode& node = nodes_.emplace_back();
    node.rect = &rt;
    node.id = rt.Id();
    node.toScreen = frame.toScreen;
    node.local = frame.local;
    node.bounds = frame.toScreen.Bounds(frame.local);
    node.alpha = alpha;
    node.interactable = interactable;
    node.blocksRaycasts = blocks;
    // A clipping element keeps the clip from above for itself; its own bounds limit only its
    // descendants.
    node.clip = clip;
    node.canvas = canvas;
    node.pixelScale = glm::length(frame.toScreen.axisY);

    int childClip = clip;
    if (rt.clipsChildren()) {
        const Rect bounds = nodes_[index].bounds;
        // Stored already intersected with the outer clip, so later tests need just this one
        // rectangle: bounds from x 0 to 100 inside a clip from 50 to 200 leave 50 to 100.
        clips_.push_back(clip >= 0 ? IntersectRects(clips_[clip], bounds) : bounds);
        childClip = static_cast<int>(clips_.size()) - 1;
    }
    const UiNode self = nodes_[index];  // the vector may grow below
    VisitChildren(rt, self, childClip, canvas);
    // Indexed again because the reference node may dangle once children were appended. An element
    // at index 3 with two childless children fills 3 to 5 and gets subtreeEnd 6.
    nodes_[index].subtreeEnd = static_cast<int>(nodes_.size());
}

void UiLayout::VisitChildren(RectTransform& rt, const UiNode& self, int clip, int canvas) {
    const auto& children = rt.transform().children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        GameObject& child = children[i]->gameObject();
        if (!child.activeInHierarchy() || child.IsDestroyQueued()) continue;
        RectTransform* childRect = child.GetComponent<RectTransform>();
        if (!childRect) continue;  // not a UI object: its subtree is not UI either
        const RectFrame frame = childRect->ComputeFrameIn(self.toScreen, self.local);
        Mirror(child.transform(), frame.pivotInParent, std::nullopt);
        Visit(*childRect, frame, self.alpha, self.interactable, self.blocksRaycasts, clip, canvas);
    }
}

bool UiLayout::IsAlive(const UiNode& node) const {
    return ObjectRegistry::IsAlive(node.id);
}

bool UiLayout::InsideClip(const UiNode& node, Vec2 screenPoint) const {
    return node.clip < 0 || clips_[node.clip].Contains(screenPoint);
}

bool UiLayout::TakesPointer(const UiNode& node, Vec2 screenPoint) const {
    // The life check has to come before node.rect is followed, as that pointer dangles once the
    // element is freed. The interactable flag is not consulted here.
    if (!node.blocksRaycasts || !IsAlive(node)) return false;
    const Graphic* g = node.rect->graphic();
    if (!g || !g->raycastTarget || !g->isActiveAndEnabled()) return false;
    return InsideClip(node, screenPoint) && g->Raycast(screenPoint, node);
}

void UiLayout::Paint(Draw2D& draw) const {
    clipEnds_.clear();
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        // Closes the clips whose subtree ended before this node, innermost first: one with
        // subtreeEnd 6 is popped when i reaches 6. It runs ahead of the life check, so a freed
        // node cannot keep a clip open for those after it.
        while (!clipEnds_.empty() && clipEnds_.back() <= static_cast<int>(i)) {
            draw.PopClip();
            clipEnds_.pop_back();
        }
        const UiNode& node = nodes_[i];
        if (!IsAlive(node)) continue;
        if (const Graphic* g = node.rect->graphic(); g && g->isActiveAndEnabled()) {
            // Culling skips only this node's own drawing; its children come up as nodes of their
            // own and are tested separately.
            const bool culled = node.clip >= 0 && !RectsOverlap(node.bounds, clips_[node.clip]);
            if (!culled) g->Paint(draw, node);
        }
        // With no nodes below, the clip would be popped before anything was drawn in it, so it is
        // not pushed.
        if (node.rect->clipsChildren() && node.subtreeEnd > static_cast<int>(i) + 1) {
            draw.PushClip(node.bounds);
            clipEnds_.push_back(node.subtreeEnd);
        }
    }
    // Clips that reach the end of the list have no later node to close them.
    while (!clipEnds_.empty()) {
        draw.PopClip();
        clipEnds_.pop_back();
    }
}

int UiLayout::Raycast(Vec2 screenPoint) const {
    for (int i = static_cast<int>(nodes_.size()) - 1; i >= 0; --i) {
        if (TakesPointer(nodes_[i], screenPoint)) return i;
    }
    return -1;
}

int UiLayout::FindReachable(std::string_view name) const {
    for (int i = static_cast<int>(nodes_.size()) - 1; i >= 0; --i) {
        const UiNode& node = nodes_[i];
        if (!IsAlive(node) || node.rect->gameObject().name() != name) continue;
        const Vec2 centre = node.toScreen.Apply(
            {node.local.x + node.local.width * 0.5f, node.local.y + node.local.height * 0.5f});
        // Reachable: the element or something inside it takes the pointer at its centre.
        for (int j = i; j < node.subtreeEnd; ++j) {
            // The result is the named element i, even when an inner element j was the one hit. If
            // nothing takes the point, the search goes on to a lower element of the same name.
            if (TakesPointer(nodes_[j], centre)) return i;
        }
    }
    return -1;
}

}  // namespace engine
