#pragma once
// The toolkit's own list view: cells of one size along one axis, centred on the content's
// origin; dragged with smoothing, coasting after a release, pulled back past the ends, and
// optionally snapping to one cell with a notice of the current index. Each cell is told every
// frame how close it is to the centre (1 there, 0.5 one cell away, 0 two cells away).
//
// Cells are laid out at fillOrigin x place; the content position that centres cell i is
// -fillOrigin x place i, so both directions of the layout snap to the cell that is seen.

#include <functional>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/coroutine.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/scene_registry.h"
#include "platform/ui/pointer_events.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

namespace game {

// A cell of the list; a derived cell installs its effect in SetAnimation.
class ScrollCell : public engine::Behaviour {
  public:
    std::function<void(float)> updateCellMethods;
    void Awake() override { SetAnimation(); }
    virtual void SetAnimation() {}
    // How close the cell is to the centre, every frame.
    void UpdateState(float normalizeTime) {
        if (updateCellMethods) updateCellMethods(normalizeTime);
    }
    // Makes `action` the click action of the cell's button (the first one in the cell).
    void SetAction(std::function<void()> action);
};

// A cell that grows as it nears the centre: scale from `minScale` two cells away to 1 there.
class ScrollCellScale : public ScrollCell {
  public:
    float minScale = 0.8f;
    void SetAnimation() override;
};

class MyScrollView : public engine::Behaviour,
                     public engine::IPointerDownHandler,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
  public:
    int Tab = 0;  // 0 horizontal, else vertical
    engine::Template prefabItem;
    engine::Ref<engine::RectTransform> content, ViewportRect;
    float spacing = 0, padding = 0;
    float sensitivity = 1;
    float decelerationRate = 0.05f;
    float elasticity = 0.1f;
    int fillOrigin = -1;
    bool IsSnap = false;
    float width = 100, height = 100;
    std::vector<engine::Vec2> listPosition;
    std::vector<engine::Ref<ScrollCell>> cells;
    bool isScrolling = false, isInertia = false;
    engine::Vec2 velocity{0, 0};
    engine::Vec2 direction{0, 0};
    engine::Vec2 limitContentPosition{0, 0};
    float smoothTime = 0.08f;
    int curIndex = 0;
    float sizePerItem = 0;
    int maxItem = 0;
    std::function<void(int)> OnStageChange;
    std::function<void(int, engine::GameObject&)> OnFill;

    bool Horizontal() const { return Tab == 0; }

    // Makes `amount` cells from the template under the content, lays them out and places them.
    void Init(int amount);
    // Lays out the content's present children as the cells.
    void RefreshView();
    int GetIndex() const;
    bool IsSlowing() const;
    void LefpToStage(int index);
    void PreviousStage();
    void NextStage();
    void UpdateCellState();

    // Free mode only (0 in snap mode): 0 at the start of the list, 1 at its end.
    float NormalizedPosition() const;
    void SetNormalizedPosition(float value);
    float SmoothTime() const;
    bool InBound() const;

    // The content's position along the axis, and the one that centres cell `index`.
    float Position() const;
    void SetPosition(float along);
    float CentringPosition(int index) const;
    // Half the content's length along the axis; the length less the window's, halved.
    float HalfContentLength() const { return contentLength_ * 0.5f; }
    float Limit() const { return Horizontal() ? limitContentPosition.x : limitContentPosition.y; }

    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnBeginDrag(const engine::PointerEventData& data) override;
    void OnDrag(const engine::PointerEventData& data) override;
    void OnEndDrag(const engine::PointerEventData& data) override;
    void Update() override;
    void LateUpdate() override;

    // One frame of the late step with an explicit frame time (the component runs it with the
    // frame's game time).
    void Step(float deltaTime);
    // A drag of `amount` content units along the axis over one frame of `deltaTime`.
    void DragBy(float amount, float deltaTime);

    // Cell places along the axis for n cells of pitch `pitch`, from the positive end.
    static std::vector<float> Places(int n, float pitch);

  private:
    float Along(engine::Vec2 v) const { return Horizontal() ? v.x : v.y; }
    engine::Vec2 OnAxis(float value) const {
        return Horizontal() ? engine::Vec2{value, 0} : engine::Vec2{0, value};
    }
    float& VelocityAlong() { return Horizontal() ? velocity.x : velocity.y; }
    float DeltaInUnits(const engine::PointerEventData& data) const;
    void Select(int index);
    void SmoothTo(float target, float seconds, float deltaTime);

    float contentLength_ = 0;
    float lastDrag_ = 0;  // units of the last drag event along the axis
};

// Removes a cell with a fade and slides the others to their new places.
class MyScrollViewEffect : public engine::Behaviour {
  public:
    engine::Ref<MyScrollView> scrollView;
    void RemoveIndex(int index, std::function<void()> done);

  private:
    engine::Routine Removing(int index, std::function<void()> done);
};

}  // namespace game
