/*
 * Builds the bridge, its goal and its effects, and holds the rules of a pane pair. GenGlass lays
 * the pairs out once and links start ground, pairs and goal through nextGround, the chain the bots
 * follow. Each pair draws which of its panes breaks and marks it by turning its collider into a
 * trigger; hints and revival go by that same choice. Child order ties the builders to the readers:
 * children 0 and 1 of a pair are its panes, child 0 of a pane is its sheet, and child 0 of the
 * goal is where bots land.
 */
#include "minigames/glass_bridge/glass_bridge.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "common/humanoid_setup.h"
#include "common/prop_shadow.h"
#include "minigames/glass_bridge/glass_events.h"
#include "minigames/glass_bridge/glass_rules.h"
#include "minigames/glass_bridge/glass_sound.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particles.h"
#include "shell/core/data_manager.h"
#include "shell/core/sound.h"

namespace GlassGame3 {
namespace {

using engine::Vec3;
using engine::Vec4;

engine::GameObject& Solid(engine::World& world, const std::string& name, engine::Transform* parent,
                          engine::PrimitiveType type, Vec3 at, Vec3 scale, Vec4 color,
                          Vec4 emission = {0, 0, 0, 0}) {
    return game::MakeSolid(world, name, parent, type, at, scale, color, emission);
}

// Changes the sheet only; frame and glint keep their colours. A null pane is ignored, so callers
// can pass an expired Ref's result straight in.
void SetLook(engine::GameObject* pane, Vec4 color, Vec4 emission) {
    if (pane == nullptr) return;
    if (engine::MeshRenderer* sheet = ManageGlassObj::Sheet(*pane)) {
        engine::Material& m = sheet->material();
        m.color = color;
        m.emission = emission;
        // Follows the alpha, so an opaque hint colour also turns blending off for as long as it
        // shows.
        m.transparent = color.a < 1.0f;
    }
}

// One pane: a thin see-through sheet (child 0) in a dark metal frame, with a glint across it so
// it reads as glass from above. The collider is the pane's own; it is made a trigger when the
// pane breaks.
engine::GameObject& BuildPane(engine::World& world, const GlassSettings& s,
                              engine::Transform* parent, const std::string& name, float x) {
    engine::GameObject& pane = world.CreateObject(name, parent);
    pane.transform().SetLocalPosition({x, 0, 0});
    const float t = s.paneThickness;
    engine::Material glass;
    // Both panes start in the holding colour; the breaking one gets its own when the pair chooses.
    glass.color = s.paneColorHolding;
    glass.emission = s.paneEmission;
    glass.transparent = true;
    // Must stay the first child created, because Sheet finds the renderer to recolour as child 0.
    engine::GameObject& sheet = world.CreateObject("Sheet", &pane.transform());
    // Lowered by half its thickness so that the top of the glass lies at the pane's own height, y
    // = 0.
    sheet.transform().SetLocalPosition({0, -0.5f * t, 0});
    sheet.transform().SetLocalScale({s.paneWidth, t, s.paneDepth});
    sheet.AddComponent<engine::MeshRenderer>(engine::Mesh::Primitive(engine::PrimitiveType::Box),
                                             glass);
    const float f = s.frameWidth;
    const float hw = 0.5f * s.paneWidth;
    const float hd = 0.5f * s.paneDepth;
    // The frame bars are 0.02 thicker than the sheet around the same centre, so they stand 0.01
    // above and below it and their faces do not coincide with the glass.
    Solid(world, "FrameNear", &pane.transform(), engine::PrimitiveType::Box, {0, -0.5f * t, -hd},
          {s.paneWidth + f, t + 0.02f, f}, s.frameColor);
    Solid(world, "FrameFar", &pane.transform(), engine::PrimitiveType::Box, {0, -0.5f * t, hd},
          {s.paneWidth + f, t + 0.02f, f}, s.frameColor);
    Solid(world, "FrameLeft", &pane.transform(), engine::PrimitiveType::Box, {-hw, -0.5f * t, 0},
          {f, t + 0.02f, s.paneDepth + f}, s.frameColor);
    Solid(world, "FrameRight", &pane.transform(), engine::PrimitiveType::Box, {hw, -0.5f * t, 0},
          {f, t + 0.02f, s.paneDepth + f}, s.frameColor);
    engine::GameObject& glint =
        Solid(world, "Glint", &pane.transform(), engine::PrimitiveType::Box, {0, 0.004f, 0},
              {0.12f, 0.004f, s.paneDepth * 1.05f}, {1, 1, 1, 0.45f});
    glint.transform().SetLocalEulerAngles({0, 35.0f, 0});
    glint.GetComponent<engine::MeshRenderer>()->material().transparent = true;
    auto& box = pane.AddComponent<engine::BoxCollider>();
    // The collider is 0.3 deep whatever the visible thickness, and its centre at -0.15 puts its
    // top at y = 0, level with the glass.
    box.SetSize({s.paneWidth, 0.3f, s.paneDepth});
    box.SetCenter({0, -0.15f, 0});
    return pane;
}

}  // namespace

// --- ManageGlassObj ---------------------------------------------------------------------------

engine::MeshRenderer* ManageGlassObj::Sheet(const engine::GameObject& pane) {
    engine::Transform* child =
        pane.transform().childCount() > 0 ? pane.transform().GetChild(0) : nullptr;
    return child != nullptr ? child->gameObject().GetComponent<engine::MeshRenderer>() : nullptr;
}

// Looks one level up only: a pane gives its pair, while a pane's own sheet or the goal's landing
// point gives null. Bots rely on that null to recognise the goal.
ManageGlassObj* ManageGlassObj::PairOf(const engine::GameObject& pane) {
    engine::Transform* parent = pane.transform().parent();
    return parent != nullptr ? parent->gameObject().GetComponent<ManageGlassObj>() : nullptr;
}

// isGlass1 means that glass1 is the one that breaks. The answer is meaningful only after Choose
// has run; before that the references may be empty.
engine::GameObject* ManageGlassObj::BreakingPane() const {
    return isGlass1 ? glass1.Get() : glass2.Get();
}

engine::GameObject* ManageGlassObj::HoldingPane() const {
    return isGlass1 ? glass2.Get() : glass1.Get();
}

void ManageGlassObj::Start() {
    // A pair that was already given its choice through Choose keeps it, and the start platform has
    // no panes to choose between.
    if (isStartPlatform || chosen_) return;
    Choose(engine::Random::Global().Range(1, 10));
}

// Turns the drawn number into the breaking side, then brings looks and colliders into line with
// it. Everything that later asks which pane holds reads isGlass1, so the three must change
// together.
void ManageGlassObj::Choose(int r) {
    chosen_ = true;
    // True means nobody has yet shown which pane holds; a bot's landing or a break clears it.
    isPerfect = true;
    if (transform().childCount() >= 2) {
        // Relies on BuildPanePair creating the left and right pane before the beams and the sound.
        glass1 = engine::Ref<engine::GameObject>(transform().GetChild(0)->gameObject());
        glass2 = engine::Ref<engine::GameObject>(transform().GetChild(1)->gameObject());
    }
    isGlass1 = Glass1Breaks(r);
    SetLook(BreakingPane(), matGlass, emission);
    SetLook(HoldingPane(), matFlor, emission);
    for (engine::GameObject* pane : {glass1.Get(), glass2.Get()}) {
        if (pane == nullptr) continue;
        if (auto* box = pane->GetComponent<engine::BoxCollider>()) {
            // The breaking pane becomes a trigger, so it carries no weight, and bots test this
            // same flag on landing. The holding pane is set solid explicitly, which also corrects
            // it if Choose runs a second time with the other result.
            box->SetIsTrigger(pane == BreakingPane());
        }
    }
}

void ManageGlassObj::Hint() {
    engine::GameObject* safe = HoldingPane();
    // A second request during the blinking is dropped and not counted, so two coroutines never set
    // the same pane's look in turn.
    if (safe == nullptr || hinting) return;
    hinting = true;
    ++hintsShown;
    StartCoroutine(Blink(engine::Ref<engine::GameObject>(safe)));
}

engine::Routine ManageGlassObj::Blink(engine::Ref<engine::GameObject> pane) {
    co_await engine::NextFrame{};
    // Even steps show the hint, odd ones the pane's own look; the hint shows at least once.
    // (One wait at the end of each step: with WebAssembly exceptions the web build's compiler
    // cannot split this coroutine when the first look is set before the loop.)
    const int steps = std::max(1, hintBlinks);
    for (int i = 0; i < steps; ++i) {
        if (i % 2 == 0) {
            SetLook(pane.Get(), hintMat, hintEmission);
        } else {
            SetLook(pane.Get(), matFlor, emission);
        }
        co_await engine::WaitForSeconds{hintStep};
    }
    // The blinking ends on the holding pane's own look, which it had before the hint.
    SetLook(pane.Get(), matFlor, emission);
    // Cleared last, so a new hint can begin only once the pane has its own look back.
    hinting = false;
}

// Records the break and plays its sound but leaves the pane active; the caller switches it off
// afterwards.
void ManageGlassObj::OnBroke() {
    isPerfect = false;
    if (game::SoundObject* s = sound.Get()) s->PlaySound(0);
}

void ManageGlassObj::OnPlayerRevive() {
    // An untouched pair has nothing to bring back. For the others the breaking pane returns, still
    // a trigger, so it breaks again if stepped on. isPerfect stays false, so bots go on treating
    // the pair as known.
    if (isPerfect) return;
    if (engine::GameObject* pane = BreakingPane()) pane->SetActive(true);
}

// --- ManageEnviGlass ---------------------------------------------------------------------------

void ManageEnviGlass::Start() {
    const engine::Ref<ManageEnviGlass> self(this);
    Events().OnGlassGameStart.Add(this, [self] {
        if (self) self->DeactiveBorder();
    });
}

void ManageEnviGlass::DeactiveBorder() {
    if (engine::GameObject* b = border.Get()) b->SetActive(false);
}

// --- GenGlass ------------------------------------------------------------------------------

void GenGlass::Start() {
    const engine::Ref<GenGlass> self(this);
    Events().OnGoal.Add(this, [self] {
        if (self) self->OnPlayerGoal();
    });
    const int seasons =
        game::DataManager::ins ? game::DataManager::ins->gameSave.victoryAllCount : 0;
    // The level's length has to be known before GenGround, which reads numOfG for both the pairs
    // and the goal's place.
    numOfG = SetupLevelData(UserData::Instance(), seasons).numOfGround;
    GenGround();
}

void GenGlass::GenGround() {
    engine::GameObject* start = groundStart.Get();
    // Generates once only: a second call finds pairs filled and returns, as does a call without a
    // start ground.
    if (start == nullptr || !pairs.empty()) return;
    engine::World& w = world();
    const Vec3 step{0, 0, settings.distancePerG};
    Vec3 at = start->transform().position() + step;
    // Makes the start ground a child like the pairs, so BlowUp reaches it as well.
    start->transform().SetParent(&transform());
    ManageGlassObj* before = start->GetComponent<ManageGlassObj>();
    // Each pass links the previous ground to the new pair, so the chain runs start, pair 0, pair 1
    // and so on. With numOfG zero the loop is skipped and the start is linked directly to the
    // goal.
    for (int i = 0; i < numOfG; ++i) {
        ManageGlassObj& pair = BuildPanePair(w, settings, &transform(), at, i);
        at += step;
        if (before != nullptr)
            before->nextGround = engine::Ref<engine::GameObject>(pair.gameObject());
        before = &pair;
        pairs.emplace_back(pair);
    }
    // Pairs sit at 1 to numOfG steps from the start and the goal's root half a step beyond the
    // last: 10 pairs put it at 10.5 steps. BuildGoal counts on that half step when it places the
    // floor.
    const Vec3 goalAt = start->transform().position() + (static_cast<float>(numOfG) + 0.5f) * step;
    GoalGlassObj& g = BuildGoal(w, settings, goalAt);
    goal = engine::Ref<engine::GameObject>(g.gameObject());
    // The goal ends the chain. It is not a child of this object, so it is left standing when the
    // bridge blows up.
    if (before != nullptr) before->nextGround = goal;
}

ManageGlassObj* GenGlass::FirstPair() const {
    return pairs.empty() ? nullptr : pairs.front().Get();
}

void GenGlass::OnPlayerGoal() {
    StartCoroutine(BlowUp());
}

engine::Routine GenGlass::BlowUp() {
    co_await engine::WaitForSeconds{1.3f};
    if (game::SoundObject* s = sound.Get()) s->PlaySound(0);
    // Counted once before the waits. The effects spawned in the loop are not parented here, so
    // they do not add to the children being walked.
    const int n = transform().childCount();
    for (int i = 0; i < n; ++i) {
        co_await engine::WaitForSeconds{settings.delayPerBroke};
        engine::Transform* child = transform().GetChild(i);
        if (child == nullptr) continue;
        SpawnFx(world(), GlassFx::Shards, child->position(), 1.5f);
        // Only the first two children go, which in a pair are the panes; its beams stay. The
        // shards above appear at the child's own position, for a pair midway between the panes.
        for (int k = 0; k < 2 && k < child->childCount(); ++k) {
            child->GetChild(k)->gameObject().SetActive(false);
        }
        ++brokenChildren;
    }
}

// --- ActiveBrokenGlass ---------------------------------------------------------------------

void ActiveBrokenGlass::Start() {
    // The height at which the piece came loose, kept as a ceiling for Update.
    maxY = transform().position().y;
}

void ActiveBrokenGlass::Update() {
    const float dt = engine::Time::deltaTime();
    velocity.y += gravity * dt;
    Vec3 p = transform().position() + velocity * dt;
    // Some pieces start with a little upward speed; the ceiling holds them at pane level until
    // gravity turns them down. The velocity itself is not cleared, so the fall begins slightly
    // later for those.
    if (p.y > maxY) p.y = maxY;
    transform().SetPosition(p);
    transform().Rotate(spin * dt);
}

// --- effects -------------------------------------------------------------------------------

engine::GameObject& SpawnFx(engine::World& world, GlassFx kind, Vec3 at, float seconds, Vec4 tint) {
    // Indexed by the value of kind, so the names must stay in the order of the enumerators, and a
    // new kind needs an entry here as well as a case below.
    static constexpr const char* kNames[] = {"BrokenGlass", "fxSoul", "Fx_Water", "MagicBuffGreen"};
    engine::GameObject& fx = world.CreateObject(kNames[static_cast<int>(kind)]);
    fx.transform().SetPosition(at);
    auto& ps = fx.AddComponent<engine::ParticleSystem>();
    // With no loop and an emission rate of zero, all particles come from the single burst that
    // each case sets.
    ps.loop = false;
    ps.emissionRate = 0.0f;
    ps.duration = 0.1f;
    switch (kind) {
        case GlassFx::Shards:
            ps.burstCount = 60;
            ps.startSpeed = 4.5f;
            ps.spreadAngle = 80.0f;
            ps.startLifetime = 1.1f;
            ps.startSize = 0.24f;
            ps.endSize = 0.1f;
            ps.startColor = {0.85f, 0.97f, 1.0f, 0.95f};
            ps.endColor = {0.6f, 0.85f, 1.0f, 0.0f};
            ps.gravity = {0, -14.0f, 0};
            break;
        case GlassFx::Soul:
            ps.burstCount = 18;
            ps.startSpeed = 1.2f;
            ps.spreadAngle = 20.0f;
            ps.startLifetime = 1.3f;
            ps.startSize = 0.3f;
            ps.endSize = 0.6f;
            ps.startColor = {1, 1, 1, 0.7f};
            ps.endColor = {0.8f, 0.9f, 1.0f, 0.0f};
            break;
        case GlassFx::Splash:
            ps.burstCount = 60;
            ps.startSpeed = 6.0f;
            ps.spreadAngle = 30.0f;
            ps.startLifetime = 1.0f;
            ps.startSize = 0.35f;
            ps.endSize = 0.15f;
            ps.startColor = {0.85f, 0.95f, 1.0f, 0.9f};
            ps.endColor = {0.4f, 0.7f, 0.9f, 0.0f};
            ps.gravity = {0, -12.0f, 0};
            break;
        case GlassFx::Revive:
            ps.burstCount = 30;
            ps.startSpeed = 2.0f;
            ps.spreadAngle = 40.0f;
            ps.startLifetime = 1.0f;
            ps.startSize = 0.25f;
            ps.endSize = 0.05f;
            ps.startColor = {0.4f, 1.0f, 0.5f, 0.9f};
            ps.endColor = {0.2f, 0.9f, 0.3f, 0.0f};
            break;
    }
    if (kind == GlassFx::Shards) {
        // Real pieces of the pane, tumbling down into the dark.
        engine::Rng& rng = engine::Random::Global();
        // Pieces are placed around the effect's centre, within 0.7 to the sides and 0.8 along the
        // bridge. They are children of fx, so they share its lifetime; tint colours these pieces
        // only, not the particles.
        for (int k = 0; k < 14; ++k) {
            engine::GameObject& piece =
                Solid(world, "Shard", &fx.transform(), engine::PrimitiveType::Box,
                      {rng.Range(-0.7f, 0.7f), 0, rng.Range(-0.8f, 0.8f)},
                      {rng.Range(0.3f, 0.7f), 0.04f, rng.Range(0.3f, 0.7f)}, tint);
            piece.GetComponent<engine::MeshRenderer>()->material().transparent = true;
            auto& broken = piece.AddComponent<ActiveBrokenGlass>();
            broken.velocity = {rng.Range(-1.5f, 1.5f), rng.Range(-1.0f, 0.5f),
                               rng.Range(-1.5f, 1.5f)};
            broken.spin = {rng.Range(-300.0f, 300.0f), rng.Range(-200.0f, 200.0f),
                           rng.Range(-300.0f, 300.0f)};
        }
    }
    // The caller's seconds bound the whole effect, pieces included. A value below the particle
    // lifetime, at most 1.3 here, cuts the fade short, and the returned reference must not be used
    // after that time.
    world.Destroy(fx, seconds);
    return fx;
}

// --- templates -----------------------------------------------------------------------------

ManageGlassObj& BuildPanePair(engine::World& world, const GlassSettings& s,
                              engine::Transform* parent, Vec3 at, int index) {
    engine::GameObject& root = world.CreateObject(fmt::format("GlassObjectNew_{}", index), parent);
    root.transform().SetPosition(at);
    // The panes come before any other child because Choose takes children 0 and 1 as glass1 and
    // glass2, so the left pane is glass1.
    BuildPane(world, s, &root.transform(), fmt::format("Glass_{}_L", index), -s.paneX);
    BuildPane(world, s, &root.transform(), fmt::format("Glass_{}_R", index), s.paneX);
    // The steel under the pair: a beam across each end and one down the middle.
    const float span = 2.0f * s.paneX + s.paneWidth + 0.6f;
    for (float z : {-0.5f * s.paneDepth - 0.1f, 0.5f * s.paneDepth + 0.1f}) {
        Solid(world, "Beam", &root.transform(), engine::PrimitiveType::Box, {0, -0.2f, z},
              {span, 0.16f, 0.16f}, s.frameColor);
    }
    ManageGlassObj& pair = root.AddComponent<ManageGlassObj>();
    pair.index = index;
    // The pair keeps its own copies of the looks and hint timing, so Choose and Blink work without
    // the settings. matGlass belongs to the breaking pane and matFlor to the holding one.
    pair.matGlass = s.paneColorBreaking;
    pair.matFlor = s.paneColorHolding;
    pair.emission = s.paneEmission;
    pair.hintMat = s.hintColor;
    pair.hintEmission = s.hintEmission;
    pair.hintStep = s.hintStep;
    pair.hintBlinks = s.hintBlinks;
    // Marks one pair by its index; a bot's landing that holds on it raises the lights event if the
    // hub allows that.
    pair.isTrigger = index == s.lightsOutPair;
    pair.sound = engine::Ref<game::SoundObject>(
        MakeSound(world, "PairSound", &root.transform(), {"glass_break"}));
    return pair;
}

GoalGlassObj& BuildGoal(engine::World& world, const GlassSettings& s, Vec3 at) {
    // The name has to contain "Goal": ChooseLanding recognises the end of the chain by it.
    engine::GameObject& root = world.CreateObject("GoalObjectWood");
    root.transform().SetPosition(at);
    // The floor begins 1.5 units past the far edge of the last pair.
    const float nearEdge = 0.5f * s.paneDepth + 1.5f - 0.5f * s.distancePerG;
    const float mid = nearEdge + 0.5f * s.goalDepth;
    // Child 0: where bots land.
    engine::GameObject& landing = world.CreateObject("GoalLanding", &root.transform());
    landing.transform().SetLocalPosition({0, 0, nearEdge + 1.2f});
    const Vec4 wood{0.62f, 0.42f, 0.24f, 1};
    engine::GameObject& floor =
        Solid(world, "GoalFloor", &root.transform(), engine::PrimitiveType::Box, {0, -0.25f, mid},
              {s.goalWidth, 0.5f, s.goalDepth}, wood);
    floor.AddComponent<engine::BoxCollider>();
    // The strips have fixed spacing and do not follow goalDepth: they lie from 0.4 to 4.4 past the
    // near edge, so a floor shorter than that would leave the last ones hanging over its end.
    for (int k = 0; k < 6; ++k) {
        Solid(world, "Plank", &root.transform(), engine::PrimitiveType::Box,
              {0, 0.005f, nearEdge + 0.4f + 0.8f * static_cast<float>(k)},
              {s.goalWidth, 0.01f, 0.05f}, {0.45f, 0.3f, 0.16f, 1});
    }
    engine::GameObject& trigger = world.CreateObject("GoalTrigger", &root.transform());
    trigger.SetTag("goal");
    // Shifted by 0.3 and shortened by 0.6, the box begins 0.6 past the floor's near edge and ends
    // at its far edge, so touching the very rim does not yet count as the goal. In height it
    // covers 0.1 to 1.7, clear of the floor's surface.
    trigger.transform().SetLocalPosition({0, 0.9f, mid + 0.3f});
    auto& box = trigger.AddComponent<engine::BoxCollider>();
    box.SetIsTrigger(true);
    box.SetSize({s.goalWidth, 1.6f, s.goalDepth - 0.6f});
    // An arch over the finish with a green banner.
    const Vec4 post{0.9f, 0.9f, 0.92f, 1};
    // The posts stand 0.4 in from each side edge, in line with the banner and the glow at 0.6 past
    // the near edge.
    for (float side : {-1.0f, 1.0f}) {
        game::AddPropShadow(
            Solid(world, "ArchPost", &root.transform(), engine::PrimitiveType::Cylinder,
                  {side * (0.5f * s.goalWidth - 0.4f), 1.6f, nearEdge + 0.6f}, {0.25f, 1.6f, 0.25f},
                  post),
            {.spread = 2.0f});
    }
    Solid(world, "ArchBanner", &root.transform(), engine::PrimitiveType::Box,
          {0, 3.3f, nearEdge + 0.6f}, {s.goalWidth - 0.5f, 0.6f, 0.15f}, {0.15f, 0.75f, 0.35f, 1},
          {0.05f, 0.25f, 0.1f, 0});
    engine::GameObject& glow =
        Solid(world, "CameraGlow", &root.transform(), engine::PrimitiveType::Cone,
              {0, 2.4f, nearEdge + 0.6f}, {2.2f, 1.8f, 2.2f}, {1, 0.95f, 0.7f, 0.22f},
              {0.4f, 0.35f, 0.2f, 0});
    glow.SetTag("cameraGlow");
    // The glow's low alpha needs blending switched on for this material, as for the glint on the
    // panes.
    glow.GetComponent<engine::MeshRenderer>()->material().transparent = true;
    engine::GameObject& camPost = world.CreateObject("WonCamPost", &root.transform());
    // wonCamOffset is counted from the bots' landing point, so the camera post moves with the
    // floor when pane depth or spacing changes.
    camPost.transform().SetLocalPosition(Vec3{0, 0, nearEdge + 1.2f} + s.wonCamOffset);
    GoalGlassObj& goal = root.AddComponent<GoalGlassObj>();
    goal.wonCamPost = engine::Ref<engine::GameObject>(camPost);
    goal.landing = engine::Ref<engine::GameObject>(landing);
    return goal;
}

}  // namespace GlassGame3
