/*
 * Turns taps into a gauge level, and the level into requests for rope steps. In each playing frame
 * Update compares the slider's handle with the band's edges, sets the match's step flags, advances
 * the band's cycle, then applies tap and drain. The match clears Pulled or IsPulled when it begins
 * a step and sets CanPull or CanBePulled when the step ends; Update clears those and asks again,
 * so steps chain while the level stays on one side. Start has to come first, since it sets the
 * gauge's range and the first request.
 */
#include <algorithm>

#include "minigames/tug_of_war/tug_components.h"
#include "platform/anim/tween.h"
#include "platform/core/coroutine.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/input/input.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "shell/core/sound.h"
#include "shell/ui_kit.h"

namespace game {

namespace {

engine::Vec4 Mix(engine::Vec4 a, engine::Vec4 b, float t) {
    return a + (b - a) * t;
}

// Moves a band edge to `y` over the glide with the default ease.
engine::Tween GlideEdge(engine::RectTransform& edge, float y) {
    engine::RectTransform* p = &edge;
    engine::Tween t =
        engine::Tween::To([p] { return p->anchoredPosition.y; },
                          [p](float v) { p->anchoredPosition.y = v; }, y, tug::kBandGlide);
    // The lambdas hold a bare pointer to the edge, so the tween is linked to the edge's id.
    t.SetTarget(p);
    t.SetLink(p->Id());
    return t;
}

}  // namespace

void G8_InputController::Awake() {
    Ins = engine::Ref<G8_InputController>(this);
}

void G8_InputController::OnDestroy() {
    // Clears the shared reference only while it still points here, so an instance that has since
    // taken it over in Awake keeps it.
    if (Ins.Get() == this) Ins.Reset();
}

float G8_InputController::level() const {
    const engine::Slider* s = statusSlider.Get();
    return s != nullptr ? s->value() : 0.0f;
}

void G8_InputController::SetLevel(float value) {
    if (engine::Slider* s = statusSlider.Get()) s->SetValue(value);
}

// Brings the edges to the scale of handlePos; a missing edge keeps its last value.
void G8_InputController::NormalizedZone() {
    if (const engine::RectTransform* top = topZone.Get()) {
        normalizedTop = tug::NormalizeZone(top->anchoredPosition.y, maxTop);
    }
    if (const engine::RectTransform* bot = botZone.Get()) {
        normalizedBot = tug::NormalizeZone(bot->anchoredPosition.y, maxTop);
    }
}

void G8_InputController::Start() {
    if (engine::Slider* s = statusSlider.Get()) {
        s->SetRange(0.0f, tug::kGaugeMax);
        s->SetValue(tug::kGaugeStart);
    }
    // Beginning outside keeps the first frames from counting as an exit or sounding the warning.
    // Update raises IsPulled only on leaving the band or after a being-pulled step ends, so the
    // first request has to be made here.
    InSafeZone = false;
    NormalizedZone();
    // Until the level reaches the band, the enemy gains.
    if (G8_MatchManager* m = matchManager.Get()) m->IsPulled = true;
    if (topZone) currentTop = topZone->anchoredPosition.y;
    if (botZone) currentBot = botZone->anchoredPosition.y;
    PlaceBand();
}

void G8_InputController::Update() {
    G8_GameManager* gm = gameManager.Get();
    G8_MatchManager* m = matchManager.Get();
    if (gm == nullptr || m == nullptr || !gm->IsPlaying()) return;
    // Read before this frame's tap and drain, so the band test works on the level set earlier.
    if (const engine::RectTransform* h = handle.Get()) handlePos = h->anchorMin.y * 100.0f;

    if (tug::InBand(handlePos, normalizedBot, normalizedTop)) {
        if (!InSafeZone) {
            InSafeZone = true;
            // A tenth of the way to the other colour: with the default colours, red becomes 0.15 +
            // 0.8 * 0.1 = 0.23.
            if (engine::Image* f = fill.Get()) f->color = Mix(safe, unSafe, 0.1f);
            m->Pulled = true;
            m->IsPulled = false;
            SetActive(gm->effectRedLightBlur, false);
            // Play runs on after the verdict until the match is ended, so a late entry must not
            // relight the green effect that the staging hides.
            SetActive(gm->effectGreenLight, !gm->IsDecided());
        }
        // A pulling step that ended while the level was outside leaves CanPull set, and the match
        // begins no pull until it is cleared.
        if (m->CanPull) {
            m->CanPull = false;
            m->Pulled = true;
        }
    } else {
        if (InSafeZone) {
            InSafeZone = false;
            ++exits;
            if (engine::Image* f = fill.Get()) f->color = Mix(unSafe, safe, 0.1f);
            m->IsPulled = true;
            m->Pulled = false;
            SetActive(gm->effectRedLightBlur, true);
            SetActive(gm->effectGreenLight, false);
            if (SoundObject* warning = gm->soundController.Get()) warning->PlaySound(0);
        }
        if (m->CanBePulled) {
            m->CanBePulled = false;
            m->IsPulled = true;
        }
    }

    // False means that no band move is under way and a new one is due.
    if (canChangeZone) {
        NormalizedZone();  // the band may be gliding
    } else {
        canChangeZone = true;
        DrawNextZone();
    }
    WaitThenGlide(engine::Time::deltaTime());

    float value = level();
    if (engine::Input::GetMouseButtonDown(0)) {
        value = tug::RaiseGauge(value, increaseSpeed);
        ++taps;
        if (soundController) soundController->PlaySound(0);
    }
    if (value > 0.0f) value = tug::DrainGauge(value, decreaseSpeed, engine::Time::deltaTime());
    SetLevel(value);
}

void G8_InputController::LateUpdate() {
    PlaceBand();
}

void G8_InputController::PlaceBand() {
    engine::RectTransform* b = band.Get();
    const engine::RectTransform* top = topZone.Get();
    const engine::RectTransform* bot = botZone.Get();
    if (b == nullptr || top == nullptr || bot == nullptr) return;
    const float hi = top->anchoredPosition.y;
    const float lo = bot->anchoredPosition.y;
    // Edges at 200 and -100 give a centre of 50 and a height of 300; crossed edges give height 0.
    b->anchoredPosition.y = 0.5f * (hi + lo);
    b->sizeDelta.y = std::max(0.0f, hi - lo);
}

// A band move, in game time: draw the next band, flip the half tried first, hold the band for
// timeChangeZone seconds, then glide both edges over half a second; the end of the lower
// edge's glide lets the next move begin. (A counter in Update rather than a timed sequence, so
// that a move allocates nothing.)
void G8_InputController::DrawNextZone() {
    tug::BandRanges ranges;
    ranges.maxTop = maxTop;
    ranges.mean = mean;
    ranges.minTop = minTop;
    ranges.minZoneDistance = minZoneDistance;
    ranges.maxZoneDistance = maxZoneDistance;
    // Only the targets change here; the edges, and so the band test, keep the old heights until
    // the hold ends.
    const tug::Band next = tug::DrawBand(engine::Random::Global(), switchDistance, ranges);
    randTop = next.top;
    randBot = next.bot;
    zoneDistance = randTop - randBot;
    switchDistance = !switchDistance;
    holdLeft_ = timeChangeZone;
    holding_ = true;
}

void G8_InputController::WaitThenGlide(float dt) {
    if (!holding_) return;
    holdLeft_ -= dt;
    if (holdLeft_ > 0.0f) return;
    holding_ = false;
    engine::RectTransform* top = topZone.Get();
    engine::RectTransform* bot = botZone.Get();
    // With an edge missing the cycle stops: canChangeZone stays true, so no further band is drawn.
    if (top == nullptr || bot == nullptr) return;
    ++bandMoves;
    GlideEdge(*top, randTop);
    const engine::Ref<G8_InputController> self(this);
    GlideEdge(*bot, randBot).OnComplete([self] {
        if (!self) return;
        self->canChangeZone = false;
        if (self->topZone) self->currentTop = self->topZone->anchoredPosition.y;
        if (self->botZone) self->currentBot = self->botZone->anchoredPosition.y;
    });
}

}  // namespace game
