#pragma once
// The bridge: the pane pairs (one holding, one breaking pane in each), the builder that lays
// them from the start platform to the goal, the goal platform that blows the bridge up, the
// barrier at the start line, and the glass effects (shards, a soul rising, a splash, a revive).

#include <vector>

#include "common/singleton.h"
#include "minigames/glass_bridge/glass_settings.h"
#include "platform/core/behaviour.h"
#include "platform/core/coroutine.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {
class GameObject;
class MeshRenderer;
class Transform;
class World;
}  // namespace engine

namespace game {
class SoundObject;
}

namespace GlassGame3 {

// One pair of panes (children 0 and 1, named "Glass..."), or the start platform, which carries
// one too so the chain of pairs begins at it.
class ManageGlassObj : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> glass1, glass2;
    engine::Vec4 matGlass{1, 1, 1, 0.3f};  // the breaking pane's look
    engine::Vec4 matFlor{1, 1, 1, 0.3f};   // the holding pane's look
    engine::Vec4 emission{0, 0, 0, 0};
    engine::Vec4 hintMat{0.3f, 1, 0.4f, 0.8f};
    engine::Vec4 hintEmission{0.1f, 0.6f, 0.2f, 0};
    float hintStep = 0.2f;
    int hintBlinks = 10;
    bool isGlass1 = false;   // the first pane breaks
    bool isPerfect = true;   // nobody has shown this pair yet
    bool isTrigger = false;  // landing here switches the lights off
    bool isStartPlatform = false;
    int index = -1;  // 0 = the nearest pair
    engine::Ref<engine::GameObject> nextGround;
    engine::Ref<game::SoundObject> sound;
    bool hinting = false;
    int hintsShown = 0;

    // Draws the breaking pane (r uniform in 1..9) and gives both panes their looks and
    // colliders. Pairs do this as they start; tests may call it with a chosen r.
    void Choose(int r);
    engine::GameObject* BreakingPane() const;
    engine::GameObject* HoldingPane() const;
    // The glass sheet of a pane: the renderer whose look the set-up, the hint and the end of
    // the hint all change.
    static engine::MeshRenderer* Sheet(const engine::GameObject& pane);
    // The pair a pane belongs to.
    static ManageGlassObj* PairOf(const engine::GameObject& pane);

    void Hint();
    void OnBroke();
    void OnPlayerRevive();

    void Start() override;

  private:
    engine::Routine Blink(engine::Ref<engine::GameObject> pane);
    bool chosen_ = false;
};

// The goal platform at the far end; child 0 is where bots land.
class GoalGlassObj : public game::Singleton<GoalGlassObj> {
  public:
    engine::Ref<engine::GameObject> wonCamPost;
    engine::Ref<engine::GameObject> landing;
};

// The barrier across the start line, down once the play starts.
class ManageEnviGlass : public game::Singleton<ManageEnviGlass> {
  public:
    engine::Ref<engine::GameObject> border;
    void DeactiveBorder();
    void Start() override;
};

// Builds the bridge when it starts and blows it up when the player reaches the goal.
class GenGlass : public game::Singleton<GenGlass> {
  public:
    GlassSettings settings;
    int numOfG = 0;
    engine::Ref<engine::GameObject> groundStart;
    engine::Ref<engine::GameObject> goal;
    std::vector<engine::Ref<ManageGlassObj>> pairs;  // near to far
    engine::Ref<game::SoundObject> sound;
    int brokenChildren = 0;  // children blown up so far

    void GenGround();
    void OnPlayerGoal();
    ManageGlassObj* FirstPair() const;

    void Start() override;

  private:
    engine::Routine BlowUp();
};

// One piece of a broken pane: it flies and falls, never above its starting height.
class ActiveBrokenGlass : public engine::Behaviour {
  public:
    float maxY = 0.0f;
    engine::Vec3 velocity{0, 0, 0};
    engine::Vec3 spin{0, 0, 0};
    float gravity = -22.0f;
    void Start() override;
    void Update() override;
};

enum class GlassFx { Shards, Soul, Splash, Revive };
// An effect at `at` for `seconds` (then destroyed).
engine::GameObject& SpawnFx(engine::World& world, GlassFx kind, engine::Vec3 at, float seconds,
                            engine::Vec4 tint = {0.8f, 0.95f, 1.0f, 0.8f});

// The pane-pair template "GlassObjectNew" at `at` under `parent`.
ManageGlassObj& BuildPanePair(engine::World& world, const GlassSettings& s,
                              engine::Transform* parent, engine::Vec3 at, int index);
// The goal template "GoalObjectWood" at `at`.
GoalGlassObj& BuildGoal(engine::World& world, const GlassSettings& s, engine::Vec3 at);

}  // namespace GlassGame3
