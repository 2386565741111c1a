/*
 * Lays out the children of `content` as evenly spaced cells and moves the content along one axis.
 * RefreshView derives the pitch, places and limits that the rest reads, so it must run again when
 * cells are added or removed. Drags move the content through SmoothTo, which leaves its speed in
 * `velocity`; after the release Step coasts, then pulls the content to the current cell or back
 * inside the limits. isScrolling and isInertia pick between these phases. MyScrollViewEffect
 * removes a cell and slides the rest into their new places.
 */
#include "ui/my_scroll_view.h"

#include <cmath>
#include <limits>

#include "common/game_helper.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "ui/animation_ui.h"
#include "ui/preset_curves.h"

namespace game {

// --- cells -------------------------------------------------------------------------------------

void ScrollCell::SetAction(std::function<void()> action) {
    engine::Button* button = gameObject().GetComponentInChildren<engine::Button>(true);
    if (button == nullptr) return;
    // RefreshView calls this again for cells that already have an action; without the clearing,
    // one click would also report an outdated index.
    button->onClick.RemoveAllListeners();
    if (action) button->onClick.AddListener(std::move(action));
}

void ScrollCellScale::SetAnimation() {
    const engine::Ref<ScrollCellScale> self(this);
    // The lambda holds a Ref instead of `this`, so a call after the cell is gone does nothing.
    // With minScale 0.8, a closeness of 0.5 gives 0.8 + 0.2 * 0.5 = 0.9.
    updateCellMethods = [self](float closeness) {
        ScrollCellScale* cell = self.Get();
        if (cell == nullptr) return;
        const float s = cell->minScale + (1.0f - cell->minScale) * engine::Clamp01(closeness);
        cell->transform().SetLocalScale({s, s, 1});
    };
}

// --- layout ------------------------------------------------------------------------------------

std::vector<float> MyScrollView::Places(int n, float pitch) {
    std::vector<float> places;
    if (n <= 0) return places;
    places.reserve(static_cast<std::size_t>(n));
    // An odd count has a cell at 0, an even count straddles it by half a pitch. With pitch 110,
    // three cells give 110, 0, -110 and four give 165, 55, -55, -165.
    if (n % 2 == 1) {
        for (int i = (n - 1) / 2; i >= -(n - 1) / 2; --i)
            places.push_back(pitch * i);
    } else {
        for (int i = n - 1; i >= -(n - 1); i -= 2)
            places.push_back(pitch * 0.5f * i);
    }
    return places;
}

void MyScrollView::Init(int amount) {
    engine::RectTransform* box = content.Get();
    if (box == nullptr) return;
    for (int i = 0; i < amount; ++i) {
        engine::GameObject* copy = engine::Instantiate(world(), prefabItem, &box->transform());
        if (copy == nullptr) break;
        const std::string base = copy->name();
        copy->SetName(base + " (" + std::to_string(i) + ")");
        if (i == 0) {
            if (auto* rect = copy->GetComponent<engine::RectTransform>()) {
                width = rect->sizeDelta.x;
                height = rect->sizeDelta.y;
            }
        }
        if (OnFill) OnFill(i, *copy);
    }
    if (engine::Transform* parent = box->transform().parent()) {
        if (auto* window = parent->gameObject().GetComponent<engine::RectTransform>()) {
            ViewportRect = engine::Ref<engine::RectTransform>(*window);
        }
    }
    RefreshView();
    // RefreshView only computes places, so the cells are moved here. With fillOrigin -1 the first
    // cell lands at the negative end.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (ScrollCell* cell = cells[i].Get()) {
            if (auto* rect = cell->gameObject().GetComponent<engine::RectTransform>()) {
                rect->SetAnchoredPosition(listPosition[i] * static_cast<float>(fillOrigin));
            }
        }
    }
}

void MyScrollView::RefreshView() {
    engine::RectTransform* box = content.Get();
    if (box == nullptr) return;
    const auto& children = box->transform().children();
    maxItem = static_cast<int>(children.size());
    cells.clear();
    listPosition.clear();
    const float n = static_cast<float>(maxItem);
    // Five cells of width 100 with spacing 10 and padding 20 give a length of 40 + 500 + 40 = 580
    // and a pitch of 110.
    const float gaps = maxItem > 0 ? spacing * (n - 1) : 0.0f;
    if (Horizontal()) {
        sizePerItem = width + spacing;
        contentLength_ = 2 * padding + width * n + gaps;
        box->sizeDelta = {contentLength_, height};
    } else {
        sizePerItem = height + spacing;
        contentLength_ = 2 * padding + height * n + gaps;
        box->sizeDelta = {width, contentLength_};
    }
    float window = 0;
    if (engine::RectTransform* view = ViewportRect.Get()) {
        const auto r = view->rect();
        window = Horizontal() ? r.width : r.height;
    }
    // How far the content can move either way before its end comes inside the window: length 580
    // in a window of 300 gives 140. Content shorter than the window gives a negative limit.
    limitContentPosition = OnAxis((contentLength_ - window) * 0.5f);
    for (const float place : Places(maxItem, sizePerItem))
        listPosition.push_back(OnAxis(place));

    const engine::Ref<MyScrollView> self(this);
    for (int i = 0; i < maxItem; ++i) {
        engine::GameObject& child = children[static_cast<std::size_t>(i)]->gameObject();
        ScrollCell* cell = child.GetComponent<ScrollCell>();
        if (cell == nullptr) cell = &child.AddComponent<ScrollCell>();
        cells.emplace_back(*cell);
        if (IsSnap) {
            cell->SetAction([self, i] {
                if (MyScrollView* view = self.Get()) view->LefpToStage(i);
            });
        }
    }
}

// --- positions ---------------------------------------------------------------------------------

float MyScrollView::Position() const {
    const engine::RectTransform* box = content.Get();
    return box != nullptr ? Along(box->anchoredPosition) : 0.0f;
}

void MyScrollView::SetPosition(float along) {
    engine::RectTransform* box = content.Get();
    if (box == nullptr) return;
    engine::Vec2 p = box->anchoredPosition;
    (Horizontal() ? p.x : p.y) = along;
    box->SetAnchoredPosition(p);
}

// The content moves by the opposite of the cell's own offset. With fillOrigin -1 and a place of
// 220 the cell sits at -220, so the content goes to 220.
float MyScrollView::CentringPosition(int index) const {
    if (index < 0 || index >= static_cast<int>(listPosition.size())) return 0.0f;
    return -static_cast<float>(fillOrigin) * Along(listPosition[static_cast<std::size_t>(index)]);
}

int MyScrollView::GetIndex() const {
    // The cell whose centring position is nearest: past either end, the end cell.
    const float at = Position();
    int best = 0;
    float nearest = std::numeric_limits<float>::max();
    for (int i = 0; i < static_cast<int>(listPosition.size()); ++i) {
        const float d = std::abs(at - CentringPosition(i));
        if (d < nearest) {
            nearest = d;
            best = i;
        }
    }
    return best;
}

bool MyScrollView::InBound() const {
    // Snap mode allows the half length because an end cell has to reach the centre: in
    // RefreshView's example the first cell is centred at 220, past the limit of 140 but within
    // 290.
    const float bound = IsSnap ? HalfContentLength() : Limit();
    return std::abs(Position()) <= bound;
}

float MyScrollView::SmoothTime() const {
    const float bound = IsSnap ? HalfContentLength() : Limit();
    const float over = std::abs(Position()) - bound;
    if (over <= 0 || sizePerItem <= 0) return smoothTime;
    // Movement gets slower the further the content is past its bound: 55 units over with a pitch
    // of 110 add 0.5 s to the base 0.08 s.
    return smoothTime + over / sizePerItem;
}

float MyScrollView::NormalizedPosition() const {
    const float limit = Limit();
    // A list that fits its window has nowhere to go: it is always at its start.
    if (IsSnap || limit <= 0) return 0.0f;
    // With fillOrigin -1 and a limit of 140 the list starts at 140 and ends at -140, so position
    // 70 gives 70 / 280 = 0.25.
    return std::abs(limit * static_cast<float>(-fillOrigin) - Position()) / (2 * limit);
}

void MyScrollView::SetNormalizedPosition(float value) {
    if (IsSnap) return;
    const float limit = Limit();
    if (limit <= 0) {
        SetPosition(static_cast<float>(fillOrigin) * -limit);
        return;
    }
    const float v = engine::Clamp01(value);
    SetPosition((limit - 2 * v * limit) * static_cast<float>(-fillOrigin));
}

bool MyScrollView::IsSlowing() const {
    return std::abs(Horizontal() ? velocity.x : velocity.y) <= 1.0f;
}

// --- stages ------------------------------------------------------------------------------------

void MyScrollView::Select(int index) {
    // Cleared even when the index is unchanged, so in snap mode a click on the current cell still
    // lets Step pull it to the centre.
    isScrolling = false;
    if (index == curIndex) return;
    curIndex = index;
    TryInvoke(OnStageChange, index);
}

void MyScrollView::LefpToStage(int index) {
    if (index < 0 || index >= maxItem) return;
    Select(index);
}

void MyScrollView::PreviousStage() {
    if (curIndex <= 0) return;
    --curIndex;
    TryInvoke(OnStageChange, curIndex);
}

void MyScrollView::NextStage() {
    if (curIndex >= maxItem - 1) return;
    ++curIndex;
    TryInvoke(OnStageChange, curIndex);
}

void MyScrollView::UpdateCellState() {
    TryInvoke(OnStageChange, curIndex);
}

// --- dragging ----------------------------------------------------------------------------------

float MyScrollView::DeltaInUnits(const engine::PointerEventData& data) const {
    const engine::RectTransform* view = ViewportRect.Get();
    if (view == nullptr) view = content.Get();
    if (view == nullptr) return Along(data.delta);
    const auto now = view->ScreenPointToLocal(data.position);
    // Both ends of the pointer's move are converted, so the difference is in the view's own units.
    // If either conversion fails, the raw delta serves.
    const auto before = view->ScreenPointToLocal(data.position - data.delta);
    if (!now || !before) return Along(data.delta);
    return Along(*now - *before);
}

void MyScrollView::OnPointerDown(const engine::PointerEventData&) {
    // A press halts a coasting list: isScrolling stays set while isInertia goes off, so Step
    // neither coasts nor pulls back.
    isInertia = false;
    direction = {0, 0};
}

void MyScrollView::OnBeginDrag(const engine::PointerEventData&) {
    isScrolling = true;
    isInertia = false;
}

void MyScrollView::OnDrag(const engine::PointerEventData& data) {
    DragBy(DeltaInUnits(data), engine::Time::deltaTime());
}

void MyScrollView::DragBy(float amount, float deltaTime) {
    isScrolling = true;
    lastDrag_ = amount;
    SmoothTo(Position() + sensitivity * amount, SmoothTime(), deltaTime);
}

void MyScrollView::OnEndDrag(const engine::PointerEventData&) {
    if (InBound()) {
        direction = OnAxis(sensitivity * lastDrag_);
    } else {
        // Released past the bound, the list must not coast further out. Zero velocity makes
        // IsSlowing true, so the next Step starts the pull back.
        direction = {0, 0};
        velocity = {0, 0};
    }
    isInertia = true;
}

void MyScrollView::SmoothTo(float target, float seconds, float deltaTime) {
    // A frame with no elapsed time leaves both position and velocity alone.
    if (deltaTime <= 0) return;
    float& v = VelocityAlong();
    SetPosition(engine::SmoothDamp(Position(), target, v, std::max(seconds, 1e-4f), deltaTime));
}

// --- frames ------------------------------------------------------------------------------------

void MyScrollView::Update() {
    if (sizePerItem <= 0) return;
    const float at = Position();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        ScrollCell* cell = cells[i].Get();
        if (cell == nullptr) continue;
        const float place = static_cast<float>(fillOrigin) * Along(listPosition[i]);
        // Beyond two cells the value goes below 0: four cells away it is 1 - 440 / 220 = -1.
        cell->UpdateState(1.0f - std::abs(at + place) / (2 * sizePerItem));
    }
}

void MyScrollView::LateUpdate() {
    Step(engine::Time::deltaTime());
}

void MyScrollView::Step(float deltaTime) {
    if (isScrolling && isInertia) {
        if (!IsSlowing()) {
            const float push = Along(direction);
            SmoothTo(Position() + push, SmoothTime(), deltaTime);
            // Each step trims the push: in bounds by 0.05 + 0.08 = 13 percent with the defaults,
            // so 20 becomes 17.4. Past the bound SmoothTime grows and the push dies faster.
            const float fraction = engine::Clamp01(decelerationRate + SmoothTime());
            direction = direction * (1.0f - fraction);
        } else {
            if (IsSnap) {
                const int index = GetIndex();
                if (index != curIndex) {
                    curIndex = index;
                    TryInvoke(OnStageChange, index);
                }
            }
            isScrolling = false;
            isInertia = false;
        }
    }
    // A held list is not pulled; a coast that has just ended goes on to the pull in this same
    // step.
    if (isScrolling) return;
    const float back = elasticity / std::max(sensitivity, 1e-4f);
    const float at = Position();
    if (IsSnap) {
        const float target = CentringPosition(curIndex);
        if (std::abs(at - target) > 0.1f) SmoothTo(target, back, deltaTime);
        return;
    }
    const float limit = Limit();
    // A negative limit never passes this test, so a short list is pulled to its start: limit -50
    // with fillOrigin -1 gives target -50.
    if (std::abs(at) <= limit) return;
    float target = 0;
    if (limit > 0) {
        target = at >= 0 ? limit : -limit;
    } else {
        target = static_cast<float>(fillOrigin) * -limit;  // a short list rests at its start
    }
    if (std::abs(at - target) > 0.1f) SmoothTo(target, back, deltaTime);
}

// --- removal -----------------------------------------------------------------------------------

void MyScrollViewEffect::RemoveIndex(int index, std::function<void()> done) {
    StartCoroutine(Removing(index, std::move(done)));
}

engine::Routine MyScrollViewEffect::Removing(int index, std::function<void()> done) {
    MyScrollView* view = scrollView.Get();
    if (view == nullptr || index < 0 || index >= static_cast<int>(view->cells.size())) {
        TryInvoke(done);
        co_return;
    }
    // Held by Ref, not by index, since the list may be laid out anew or the cell destroyed during
    // the wait.
    engine::Ref<ScrollCell> cell = view->cells[static_cast<std::size_t>(index)];
    if (ScrollCell* c = cell.Get()) {
        engine::CanvasGroup* group = c->GetComponent<engine::CanvasGroup>();
        if (group == nullptr) group = &c->gameObject().AddComponent<engine::CanvasGroup>();
        DOCrossAlpha(*group, PresetCurves::InEase(), 0.5f, 1.0f, 0.0f);
    }
    co_await engine::WaitForSeconds{0.5f};
    if (ScrollCell* c = cell.Get()) {
        // Out of the list at once, so the new layout does not count it; gone at the frame's end.
        c->transform().SetParent(nullptr, false);
        world().Destroy(c->gameObject());
    }
    co_await engine::WaitForEndOfFrame{};
    view = scrollView.Get();
    if (view == nullptr) {
        TryInvoke(done);
        co_return;
    }
    // Renumbers the cells and rebinds the snap clicks, but moves no cell; the loop below slides
    // each from where it stands.
    view->RefreshView();
    for (std::size_t i = 0; i < view->cells.size(); ++i) {
        ScrollCell* c = view->cells[i].Get();
        auto* rect = c != nullptr ? c->GetComponent<engine::RectTransform>() : nullptr;
        if (rect == nullptr) continue;
        DOMove(*rect, PresetCurves::Linear(), 0.5f, rect->anchoredPosition,
               view->listPosition[i] * static_cast<float>(view->fillOrigin));
    }
    // The wait outlasts the 0.5 s slide, so `done` runs after the cells have settled.
    co_await engine::WaitForSeconds{0.7f};
    TryInvoke(done);
}

}  // namespace game
