/*
 * Builds the tug-of-war scene in code and connects its parts, with places, sizes and colours taken
 * mostly from TugSettings. Everything is laid out along z: the player's side lies towards negative
 * z, the other side towards positive z, with the pit and the guillotine between them.
 * BuildTugOfWarScene creates the three managers first, since the HUD, blade and camera are handed
 * references to them. The rope, the flag and both teams then go under one assembly object, so that
 * moving it moves them together. The teams must exist before the hanging ropes and the pull ropes,
 * which take the member lists and the rope ends. Objects for later phases are built up front, and
 * the builders hand them over as references instead of creating them during play.
 */
#include "minigames/tug_of_war/tug_scene.h"

#include <string>

#include <fmt/format.h>

#include "common/humanoid_setup.h"
#include "common/prop_shadow.h"
#include "common/ui_helpers.h"
#include "minigames/tug_of_war/tug_assets.h"
#include "minigames/tug_of_war/tug_components.h"
#include "minigames/tug_of_war/tug_figures.h"
#include "minigames/tug_of_war/tug_flag_shadow.h"
#include "minigames/tug_of_war/tug_form.h"
#include "platform/anim/animator.h"
#include "platform/anim/humanoid_rig.h"
#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "shell/core/sound.h"
#include "shell/kit/player_look.h"
#include "shell/kit/scene_sounds.h"
#include "shell/scene_setup.h"
#include "shell/ui_kit.h"

namespace game {
namespace {

using engine::PrimitiveType;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
namespace ui = engine::ui;

// The capsule shared by the standing and the hanging figures. BuildFigure centres it at half the
// height, so it reaches from y 0 to 1.8 and a figure's origin lies at its feet; the heights of
// members, blood and ground check rely on that.
constexpr float kBodyRadius = 0.3f;
constexpr float kBodyHeight = 1.8f;

// Looks up each clip name through tug::TugClip and gives the whole list to MakeSoundObject. The
// list may be empty: the countdown sound is made that way and receives its clip afterwards from
// another source.
SoundObject& Sound(engine::World& world, const char* name, engine::Transform* parent,
                   std::initializer_list<std::string_view> clips, bool loop = false,
                   float volume = 1.0f) {
    // Clips are held by shared_ptr, so several sound objects can use the same one.
    std::vector<std::shared_ptr<const engine::AudioClip>> list;
    for (std::string_view clip : clips)
        list.push_back(tug::TugClip(clip));
    return MakeSoundObject(world, name, parent, list, loop, volume);
}

// A rope piece of `length` along local z centred on `at`.
engine::GameObject& RopePiece(engine::World& world, const char* name, engine::Transform* parent,
                              Vec3 at, float length, const TugSettings& s) {
    // The cylinder is 2 units tall at scale 1, hence half the length as its y scale: a rope of
    // length 7 gets 3.5. The two 0.14 values are its thickness.
    engine::GameObject& rope = MakeSolid(world, name, parent, PrimitiveType::Cylinder, at,
                                         {0.14f, 0.5f * length, 0.14f}, s.ropeColor);
    // A cylinder stands along y; a quarter turn about x lays it along z, the axis of the pull.
    rope.transform().SetLocalEulerAngles({90, 0, 0});
    return rope;
}

// --- the set ---------------------------------------------------------------------------------

void BuildSet(engine::World& world, const TugSettings& s) {
    // The ground checks of the team members look for this same layer, so it must be set on
    // whatever a figure can stand on. The pit floor is not given it, and a figure over the pit
    // therefore finds no ground there.
    const int ground = TugGroundLayer();
    const float w = s.platformWidth;
    const float h = s.platformTop;
    struct Side {
        const char* name;
        float z;
    };
    // Boxes are placed by their centre, so half a length is taken off or added to bring the inner
    // face exactly to the pit. With pitNear -6 and a length of 20 the near centre is -16 and the
    // platform runs from -26 to -6.
    const Side sides[] = {{"MyPlatform", s.pitNear - 0.5f * s.platformLength},
                          {"EnemyPlatform", s.pitFar + 0.5f * s.platformLength}};
    for (const Side& side : sides) {
        // Half the height as centre puts the underside at y 0 and the standing surface at
        // platformTop, the height at which the assembly is placed later.
        engine::GameObject& platform =
            MakeSolid(world, side.name, nullptr, PrimitiveType::Box, {0, 0.5f * h, side.z},
                      {w, h, s.platformLength}, s.platformSideColor);
        platform.SetLayer(ground);
        platform.AddComponent<engine::BoxCollider>();
        // A lighter top, so the edge over the pit reads. Its face stays a few millimetres over
        // the platform's, where the figures stand, and below their blob shadows (lifted 12 mm):
        // higher, it would hide every shadow on the platform.
        MakeSolid(world, "Top", nullptr, PrimitiveType::Box, {0, h - 0.016f, side.z},
                  {w + 0.02f, 0.04f, s.platformLength}, s.platformColor);
    }
    // White edges along the pit, and the two limits the flag must reach.
    for (float z : {s.pitNear - 0.15f, s.pitFar + 0.15f}) {
        // The strip is 0.3 deep and its centre lies 0.15 back from the pit, so its outer side is
        // flush with the platform's edge and does not hang over.
        MakeSolid(world, "Edge", nullptr, PrimitiveType::Box, {0, h + 0.04f, z}, {w, 0.03f, 0.3f},
                  {1, 1, 1, 1});
    }
    // Centred 0.01 above the white edges with the same thickness, so its face ends at h + 0.065
    // against their h + 0.055. Where a limit overlaps an edge strip, the coloured line stays
    // visible and the two faces do not flicker. The same holds for the line that marks the loss.
    MakeSolid(world, "WinLine", nullptr, PrimitiveType::Box, {0, h + 0.05f, s.winDistZ},
              {w, 0.03f, 0.35f}, {0.2f, 0.85f, 0.35f, 1});
    MakeSolid(world, "LoseLine", nullptr, PrimitiveType::Box, {0, h + 0.05f, s.loseDistZ},
              {w, 0.03f, 0.35f}, {0.95f, 0.25f, 0.25f, 1});

    // The pit: dark walls and a floor that kills ("Respawn").
    const float pitMid = 0.5f * (s.pitNear + s.pitFar);
    // Positive only while pitFar is greater than pitNear; the floor and the walls take their depth
    // from it.
    const float pitLength = s.pitFar - s.pitNear;
    // One unit thick and centred at -0.5, so its upper face is at y 0. It is 0.2 longer than the
    // pit and reaches 0.1 under each platform, which leaves no gap at the seam.
    engine::GameObject& floor =
        MakeSolid(world, "PitFloor", nullptr, PrimitiveType::Box, {0, -0.5f, pitMid},
                  {w + 8.0f, 1.0f, pitLength + 0.2f}, s.pitColor);
    floor.SetTag("Respawn");
    // Gives falling bodies something to land on; the tag sits on the same object, so a contact
    // with this collider leads straight to it.
    floor.AddComponent<engine::BoxCollider>();
    // What the figures hit plays its own sound.
    SoundObject& thud = floor.AddComponent<SoundObject>();
    // The entry is added by hand because the sound component has to sit on the floor object
    // itself, while the Sound helper goes through MakeSoundObject with a name and a parent.
    Data_Sound data;
    data.clip = tug::TugClip("tug_thud");
    thud.listDataSound.push_back(data);
    // Each wall stands on the pit floor and ends 4 below the platform top: with h = 10 the centre
    // is at 3 and the height is 6, so it runs from 0 to 6. That needs platformTop above 4, or the
    // height is no longer positive. The inner faces are 2 outside the platform's sides.
    for (float side : {-1.0f, 1.0f}) {
        MakeSolid(world, "PitWall", nullptr, PrimitiveType::Box,
                  {side * (0.5f * w + 2.5f), 0.5f * h - 2.0f, pitMid}, {1.0f, h - 4.0f, pitLength},
                  {0.3f, 0.26f, 0.3f, 1});
    }
    // The start line, on the pit floor under the flag's first place.
    MakeSolid(world, "StartLine", nullptr, PrimitiveType::Box, {0, 0.02f, s.startDistZ},
              {w + 8.0f, 0.03f, 0.3f}, {1, 1, 1, 1});
    // Far ground round the set.
    MakeSolid(world, "Land", nullptr, PrimitiveType::Box, {0, -1.5f, pitMid}, {160, 1, 200},
              {0.55f, 0.7f, 0.45f, 1});
}

// --- figures ---------------------------------------------------------------------------------

struct Figure {
    // Plain pointers to objects and components created in the world; the struct owns nothing and
    // only carries them from BuildFigure to the caller, which turns them into Refs for whatever it
    // stores.
    engine::GameObject* root = nullptr;
    G8_PlayerController* front = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::CapsuleCollider* capsule = nullptr;
    // Like dieCol, built inactive and handed to the death data of the component that drops the
    // figure.
    engine::GameObject* blood = nullptr;
    engine::GameObject* dieCol = nullptr;
};

// One humanoid under `parent` with its body, animation front, hair container, scream, blood
// and the flat collider it lies on once dead.
Figure BuildFigure(engine::World& world, engine::Transform* parent, const std::string& name,
                   Vec3 at, float yaw, bool asPlayer, const Vec4* band) {
    Figure f;
    engine::GameObject& root = world.CreateObject(name, parent);
    root.transform().SetLocalPosition(at);
    // The yaw is what makes a team face the other: 0 looks along positive z, 180 looks back.
    root.transform().SetLocalEulerAngles({0, yaw, 0});
    f.root = &root;
    auto& body = root.AddComponent<engine::Rigidbody>();
    // A kinematic body is not moved by gravity or contacts, so the figure stays where its parent
    // carries it. It has to stop being kinematic before it can fall into the pit.
    body.SetIsKinematic(true);
    // Keeps contacts from tipping the body over once physics drives it.
    body.SetFreezeRotation(true);
    body.SetDrag(0.2f);
    f.body = &body;
    auto& capsule = root.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(kBodyRadius);
    capsule.SetHeight(kBodyHeight);
    capsule.SetCenter({0, 0.5f * kBodyHeight, 0});
    f.capsule = &capsule;

    engine::HumanoidLook look;
    engine::GameObject& model = engine::HumanoidRig::Build(world, &root.transform(), look, "Model");
    // The same flag picks the clothes and sets isPlayer on the animation front, so the two cannot
    // disagree. The hanging figures pass false throughout and start in bot clothes.
    if (asPlayer) {
        DressAsPlayer(model);
    } else {
        DressAsBot(model);
    }
    // The skins choose the shirts; a headband in the team's colour tells the sides apart.
    if (auto* rig = model.GetComponent<engine::HumanoidRig>(); rig && rig->head() && band) {
        // Fixed to the head, so it follows the animation. Without a rig, a head or a band colour
        // the figure is simply built without one.
        MakeSolid(world, "Headband", rig->head(), PrimitiveType::Cylinder, {0, 0.175f, 0},
                  {0.262f, 0.025f, 0.262f}, *band);
    }
    // The animator is added before the front, which keeps a reference to it, and both sit on the
    // model and not on the root that carries the body.
    auto& animator = model.AddComponent<engine::Animator>(tug::TugAnimatorController());
    G8_PlayerController& front = model.AddComponent<G8_PlayerController>();
    front.anim = engine::Ref<engine::Animator>(animator);
    front.isPlayer = asPlayer;
    engine::GameObject& hair = world.CreateObject("HairContainer", &model.transform());
    for (int style = 0; style < engine::kHairStyleCount; ++style) {
        // One empty, inactive child per hair style, created in style order, so a child's place
        // under the container equals its style index. Inserting another child here would shift
        // that match.
        world.CreateObject(std::string(tug::HairStyleName(style)), &hair.transform())
            .SetActive(false);
    }
    front.hairContainer = engine::Ref<engine::GameObject>(hair);
    // The scream hangs on the root, so it travels with the figure. BuildHanging passes this same
    // object on to its falling component instead of making a second one.
    front.soundController = engine::Ref<SoundObject>(
        Sound(world, "Scream", &root.transform(), {"tug_scream_a", "tug_scream_b"}, false, 0.7f));
    f.front = &front;

    engine::GameObject& blood =
        MakeSolid(world, "Blood", &root.transform(), PrimitiveType::Cylinder, {0, 0.03f, 0.6f},
                  {1.3f, 0.01f, 1.6f}, {0.55f, 0.02f, 0.04f, 1});
    // Hidden from the start, while the figure is still standing or hanging.
    blood.SetActive(false);
    f.blood = &blood;
    // A low box for a body lying down: 0.3 high with its underside at foot level, and from 0.3
    // behind the feet to 1.5 in front of them. It lives on its own inactive child, so it takes no
    // part in contacts next to the upright capsule.
    engine::GameObject& dieCol = world.CreateObject("DieCollider", &root.transform());
    auto& flat = dieCol.AddComponent<engine::BoxCollider>();
    flat.SetSize({0.8f, 0.3f, 1.8f});
    flat.SetCenter({0, 0.15f, 0.6f});
    dieCol.SetActive(false);
    f.dieCol = &dieCol;
    return f;
}

// A standing member of a team, with its ground check.
G8_PlayerController& BuildMember(engine::World& world, engine::Transform& team, int index,
                                 bool mine, bool isPlayer, const TugSettings& s) {
    // Distance from the flag, growing towards the back. With frontOffset 2 and memberSpacing 1.5
    // the members stand at 2, 3.5, 5 and so on; the player's team takes the negative of it.
    const float offset = s.frontOffset + s.memberSpacing * static_cast<float>(index);
    const Vec3 at{0, 0, mine ? -offset : offset};
    // The local y of 0 is enough to stand on the platform, because the assembly above the team is
    // itself placed at platformTop. The band colour is passed as a pointer into the settings and
    // is read during the call only.
    const Figure f =
        BuildFigure(world, &team, fmt::format("{}_{}", mine ? "Mine" : "Enemy", index), at,
                    mine ? 0.0f : 180.0f, isPlayer, mine ? &s.myBand : &s.enemyBand);
    f.front->isMyTeam = mine;
    f.front->isEnemyTeam = !mine;
    f.front->canScream = true;
    // Left at the root's origin, which is at the feet, so the check looks for ground right where
    // the figure stands.
    engine::GameObject& point = world.CreateObject("GroundCheck", &f.root->transform());
    G8_DieCheck& check = f.root->AddComponent<G8_DieCheck>();
    check.groundCheck = engine::Ref<engine::GameObject>(point);
    // A mask has one bit per layer, so the layer index is shifted into its bit: layer 9 gives 512.
    // Storing the index itself would select other layers.
    check.groundMask = 1u << TugGroundLayer();
    check.radius = s.groundCheckRadius;
    check.body = engine::Ref<engine::Rigidbody>(*f.body);
    // The death data receives both shapes, the upright capsule and the flat box, together with the
    // blood. The box sits on an inactive object, so it has to be fetched through dieCol.
    check.death.col = engine::Ref<engine::Collider>(*f.capsule);
    check.death.dieCol = engine::Ref<engine::Collider>(*f.dieCol->GetComponent<engine::Collider>());
    check.death.effectBlood = engine::Ref<engine::GameObject>(*f.blood);
    check.anim = engine::Ref<G8_PlayerController>(*f.front);
    // Over the edge, towards the other side.
    check.dropPush = {0, 0, mine ? 1.5f : -1.5f};
    // At most one member gets the marker, since the caller sets isPlayer for a single index of the
    // near team. The negative y scale turns the cone over, so that it points down at the head.
    if (isPlayer) {
        // A marker over the player's head.
        engine::GameObject& mark =
            MakeSolid(world, "YouMarker", &f.root->transform(), PrimitiveType::Cone, {0, 2.45f, 0},
                      {0.45f, -0.5f, 0.45f}, palette::kGold, {0.6f, 0.45f, 0.05f, 1});
        (void)mark;
    }
    return *f.front;
}

// The losers hanging from their rope over the pit, on `mine`'s side of the cut, and the hair
// manager that dresses them when the staging is shown.
engine::GameObject& BuildHanging(engine::World& world, bool mine, const TugSettings& s,
                                 const std::vector<engine::Ref<G8_PlayerController>>& team) {
    // Multiplying by this mirrors the staging: the near side extends from the cut towards negative
    // z, the far side towards positive z.
    const float sign = mine ? -1.0f : 1.0f;
    const float ropeY = s.platformTop + s.ropeHeight;
    engine::GameObject& root = world.CreateObject(mine ? "MyHangingRope" : "EnemyHangingRope");
    // The root sits at the cut itself, at rope height, so every local z below is a distance from
    // the blade and hangDepth is measured down from the rope.
    root.transform().SetPosition({0, ropeY, s.guillotineZ});
    const float edge = mine ? s.pitNear : s.pitFar;
    // From the cut to the pit's edge, plus 1 so that the end rests over the platform. With the
    // blade at 0 and pitNear at -6 the length is 7; the piece is centred at -3.5 and runs from 0
    // to -7.
    const float length = std::abs(edge - s.guillotineZ) + 1.0f;
    RopePiece(world, "Rope", &root.transform(), {0, 0, sign * 0.5f * length}, length, s);
    G8_HairManager& hair = root.AddComponent<G8_HairManager>();
    // The hair manager needs the real team here and the hanging doubles in characterFalling below.
    // Both lists are filled by ascending index, so entry k of one belongs to entry k of the other;
    // keep the two loops in step.
    hair.mappingCharacters = team;
    for (int k = 0; k < s.teamSize; ++k) {
        // The first figure hangs hangFirstGap from the blade and the rest follow at equal spacing.
        // Even ones are moved 0.12 to one side of the rope and odd ones to the other, so that they
        // do not hang in one flat row.
        const float z = sign * (s.hangFirstGap + s.hangSpacing * static_cast<float>(k));
        const Figure f =
            BuildFigure(world, &root.transform(), fmt::format("Hanging_{}", k),
                        {0.12f * static_cast<float>(k % 2 == 0 ? 1 : -1), -s.hangDepth, z},
                        mine ? 0.0f : 180.0f, false, mine ? &s.myBand : &s.enemyBand);
        f.front->canScream = false;  // the hanging figures are not counted
        // Even without the kinematic flag the figure would stay up, so a drop needs gravity turned
        // on as well.
        f.body->SetUseGravity(false);
        // A trigger does not push other bodies, so closely spaced figures cannot knock each other
        // off the rope.
        f.capsule->SetIsTrigger(true);
        G8_CharacterFall& fall = f.root->AddComponent<G8_CharacterFall>();
        // The scream is allowed here although it was turned off on the animation front just above:
        // the two flags belong to different components.
        fall.canScream = true;
        fall.soundController = f.front->soundController;
        fall.rb = engine::Ref<engine::Rigidbody>(*f.body);
        fall.death.col = engine::Ref<engine::Collider>(*f.capsule);
        fall.death.dieCol =
            engine::Ref<engine::Collider>(*f.dieCol->GetComponent<engine::Collider>());
        fall.death.effectBlood = engine::Ref<engine::GameObject>(*f.blood);
        fall.anim = engine::Ref<G8_PlayerController>(*f.front);
        // Appended in the same order as the team members, which is what the pairing in the hair
        // manager depends on.
        hair.characterFalling.emplace_back(*f.front);
    }
    // Left shown so that its figures wake with the scene; the match hides it when it starts.
    return root;
}

// The winners' part of the rope alone, from the cut to the back of their team.
engine::GameObject& BuildPullAlone(engine::World& world, bool mine, engine::GameObject& cut,
                                   engine::GameObject& teamEnd, const TugSettings& s) {
    // Position and length are placeholders. One end belongs to a team that moves with the
    // assembly, so no fixed length would fit; the span component is given both end objects
    // instead.
    engine::GameObject& rope =
        MakeSolid(world, mine ? "MyPullRope" : "EnemyPullRope", nullptr, PrimitiveType::Cylinder,
                  {0, 0, 0}, {0.14f, 1, 0.14f}, s.ropeColor);
    TugRopeSpan& span = rope.AddComponent<TugRopeSpan>();
    span.from = engine::Ref<engine::GameObject>(cut);
    span.to = engine::Ref<engine::GameObject>(teamEnd);
    // Hidden because the full rope of the assembly is what shows during the match.
    rope.SetActive(false);
    return rope;
}

// Builds the frame and the blade around a root at the height of the rope, so local y 0 is the line
// to be cut. The three parts of the blade hang under one object, which is the one given to
// G8_Guillotine; the posts and the beam stay outside it and do not move with it.
G8_Guillotine& BuildGuillotine(engine::World& world, const TugSettings& s) {
    engine::GameObject& root = world.CreateObject("Guillotine");
    root.transform().SetPosition({0, s.platformTop + s.ropeHeight, s.guillotineZ});
    const Vec4 wood{0.45f, 0.28f, 0.16f, 1};
    // Leaves room for the raised blade: the weight's upper face is 1.025 above the blade's origin
    // and the beam's underside is 1.1 above it.
    const float top = s.bladeRestHeight + 1.3f;
    // Long enough to reach from the beam down to world y 0. With top 5.3, platformTop 10 and
    // ropeHeight 1 the length is 16.3, the local centre is -2.85 and the foot is at local -11,
    // which is world 0.
    const float postLength = top + s.platformTop + s.ropeHeight;
    for (float side : {-1.0f, 1.0f}) {
        // The posts' inner faces are at 1.75 from the middle and the blade is 1.6 wide to each
        // side, so it passes between them with 0.15 to spare. Widening the blade means moving the
        // posts.
        engine::GameObject& post =
            MakeSolid(world, "Post", &root.transform(), PrimitiveType::Box,
                      {side * 1.9f, top - 0.5f * postLength, 0}, {0.3f, postLength, 0.3f}, wood);
        AddPropShadow(post, {.spread = 1.8f});
    }
    MakeSolid(world, "Beam", &root.transform(), PrimitiveType::Box, {0, top, 0}, {4.2f, 0.4f, 0.4f},
              wood);
    // The lower rim of the edge lies 0.675 under this object's origin, so at a rest height of 4 it
    // waits 3.325 above the rope. Compare bladeDrop with that distance when changing either value.
    engine::GameObject& blade = world.CreateObject("Blade", &root.transform());
    blade.transform().SetLocalPosition({0, s.bladeRestHeight, 0});
    MakeSolid(world, "Steel", &blade.transform(), PrimitiveType::Box, {0, 0.1f, 0},
              {3.2f, 1.2f, 0.14f}, {0.72f, 0.75f, 0.8f, 1});
    MakeSolid(world, "Edge", &blade.transform(), PrimitiveType::Box, {0, -0.55f, 0},
              {3.2f, 0.25f, 0.12f}, {0.95f, 0.97f, 1.0f, 1}, {0.35f, 0.35f, 0.38f, 1});
    MakeSolid(world, "Weight", &blade.transform(), PrimitiveType::Box, {0, 0.85f, 0},
              {3.2f, 0.35f, 0.35f}, {0.75f, 0.12f, 0.12f, 1});
    G8_Guillotine& g = root.AddComponent<G8_Guillotine>();
    g.blade = engine::Ref<engine::GameObject>(blade);
    g.movingDist = s.bladeDrop;
    g.duration = s.bladeDuration;
    g.delay = s.bladeDelay;
    g.soundController =
        engine::Ref<SoundObject>(Sound(world, "BladeSound", &root.transform(), {"tug_blade"}));
    return g;
}

// --- the head-up form ------------------------------------------------------------------------

// The red/green edge glow, hidden until the light changes: the UI kit's screen-edge frame.
engine::GameObject& Frame(engine::World& world, engine::Transform& parent, const char* name,
                          Vec4 color, float thickness) {
    engine::RectTransform& frame = MakeScreenEdgeFrame(world, parent, name, thickness, color);
    frame.gameObject().SetActive(false);
    return frame.gameObject();
}

// Makes one tutorial page from a title and a text. The three pages share the same rectangle on the
// panel and are left active, so showing a single page is up to the manager that holds the
// references.
engine::GameObject& Page(engine::World& world, engine::Transform& parent, const char* name,
                         const char* title, const char* text) {
    engine::RectTransform& page = ui::CreateElement(world, name, parent, {0, 90}, {860, 520});
    MakeLabel(world, page.transform(),
              {.name = "Title",
               .text = title,
               .at = {0, 170},
               .size = {860, 110},
               .fontSize = 70,
               .color = palette::kGold,
               .bold = true});
    MakeLabel(world, page.transform(),
              {.name = "Text", .text = text, .at = {0, -20}, .size = {800, 260}, .fontSize = 50});
    return page.gameObject();
}

struct Hud {
    G8_InputController* input = nullptr;
};

// Builds the interface under the form and stores each element in the component that drives it:
// panels and clock in the game manager, gauge parts in the input controller. Both must exist
// before the call. Later siblings draw over earlier ones, so the order here is also the layering:
// effects lowest, then the play panel, the start panel and the results.
void BuildHud(engine::World& world, TugGamePlayForm& form, G8_GameManager& gm,
              G8_InputController& input, const TugSettings& s) {
    engine::Transform& root = form.transform();
    gm.form = engine::Ref<TugGamePlayForm>(form);
    gm.timerTxt = form.txt_Time;
    // The clock comes ready-made with the form; only its size is changed here, and a form without
    // one is accepted.
    if (engine::Text* clock = form.txt_Time.Get()) {
        clock->fontSize = 110;
        RectOf(*clock).sizeDelta = {420, 150};
    }

    gm.effectRedLightBlur = engine::Ref<engine::GameObject>(
        Frame(world, root, "EffectRedLightBlur", {0.95f, 0.08f, 0.1f, 0.55f}, 44));
    gm.effectGreenLight = engine::Ref<engine::GameObject>(
        Frame(world, root, "EffectGreenLight", {0.2f, 0.95f, 0.35f, 0.45f}, 30));
    engine::Image& red =
        ui::CreateImage(world, "EffectRedLight", root, {0, 0}, {0, 0}, {0.8f, 0.0f, 0.0f, 0.28f});
    // Created with no size and then stretched, so it covers the form at any resolution.
    RectOf(red).Stretch();
    // A full-screen image that took pointer events would catch the taps meant for the game, so it
    // is left out of hit testing, like the other decorative images here.
    red.raycastTarget = false;
    gm.effectRedLight = engine::Ref<engine::GameObject>(red.gameObject());

    // --- play panel: the gauge on the right and the hint below
    engine::RectTransform& play = ui::CreateElement(world, "GamePlayPanel", root);
    play.Stretch();
    gm.gamePlayPanel = engine::Ref<engine::GameObject>(play.gameObject());
    // The gauge's origin is its centre, so heights on it run from -maxTop to maxTop. With maxTop
    // 300 it is 600 tall; the frame adds 14 on each side.
    const float height = 2.0f * s.maxTop;
    engine::Image& back =
        ui::CreateImage(world, "GaugeFrame", play.transform(), {0, 0},
                        {s.gaugeWidth + 28, height + 28}, {0.05f, 0.06f, 0.1f, 0.85f});
    back.raycastTarget = false;
    // On the left, below the far team: the near team and the rope stay clear of it.
    RectOf(back).SetAnchors({0, 0.5f}, {0, 0.5f});
    // Measured from the middle of the screen's left side, where both anchors have just been set.
    RectOf(back).anchoredPosition = {s.gaugeSideMargin, s.gaugeCentreY};
    StyleHudPanel(back, 22);
    engine::Slider& slider =
        ui::CreateSlider(world, "Gauge", back.transform(), {0, 0}, {s.gaugeWidth, height});
    // Without this a drag on the gauge would set its value directly.
    slider.interactable = false;  // only taps move it
    slider.SetDirection(engine::Slider::Direction::BottomToTop);
    auto* gaugeImage = slider.gameObject().GetComponent<engine::Image>();
    gaugeImage->color = {0.16f, 0.17f, 0.22f, 1};
    gaugeImage->raycastTarget = false;
    input.fillBg = engine::Ref<engine::Image>(*gaugeImage);
    // The image is taken from the slider's own fill, so the colour the input controller sets
    // appears on the moving column. It starts in the unsafe colour.
    engine::Image* fill = slider.fillRect->gameObject().GetComponent<engine::Image>();
    fill->color = s.unSafeColor;
    input.fill = engine::Ref<engine::Image>(*fill);
    // The fill is a narrow column up the middle, so that the band reads round it.
    if (engine::Transform* area = slider.transform().Find("Fill Area")) {
        auto* rect = area->gameObject().GetComponent<engine::RectTransform>();
        // On a stretched rect a negative size is an inset: taking away 0.6 of the width leaves
        // 0.4, so a gauge 100 wide gets a column of 40.
        rect->sizeDelta = {-0.6f * s.gaugeWidth, 0};
    }

    engine::Transform& gauge = slider.transform();
    // The height of 100 is a starting value that is not derived from firstBandTop and
    // firstBandBot. The rect goes to the input controller together with both edges.
    engine::Image& band =
        ui::CreateImage(world, "Band", gauge, {0, 0}, {s.gaugeWidth, 100}, s.bandColor);
    band.raycastTarget = false;
    // A thin line at height y from the gauge's centre. It is 24 wider than the gauge, so 12 stick
    // out on either side and mark the band even where the needle covers the middle.
    auto edge = [&](const char* name, float y) -> engine::RectTransform& {
        engine::Image& e = ui::CreateImage(world, name, gauge, {0, y}, {s.gaugeWidth + 24, 10},
                                           {0.75f, 1.0f, 0.75f, 1});
        e.raycastTarget = false;
        return RectOf(e);
    };
    input.topZone = engine::Ref<engine::RectTransform>(edge("TopZone", s.firstBandTop));
    input.botZone = engine::Ref<engine::RectTransform>(edge("BotZone", s.firstBandBot));
    input.band = engine::Ref<engine::RectTransform>(RectOf(band));
    // Drawing order: the band, the fill column over it, the band's edges, the needle on top.
    for (const char* part : {"Fill Area", "TopZone", "BotZone", "Handle Slide Area"}) {
        // Each call moves a child to the end, so after the loop the children stand in the order of
        // the list. The band is not named and thus stays beneath them. A name that is not found is
        // skipped, and that part keeps its old layer.
        if (engine::Transform* child = gauge.Find(part)) child->SetAsLastSibling();
    }
    engine::RectTransform* handle = slider.handleRect.Get();
    handle->sizeDelta = {70, 30};
    if (auto* needle = handle->gameObject().GetComponent<engine::Image>()) {
        needle->color = {1, 1, 1, 1};
        needle->raycastTarget = false;
    }
    engine::Image& tip = ui::CreateImage(world, "NeedleCore", handle->transform(), {0, 0}, {0, 0},
                                         {0.08f, 0.08f, 0.1f, 1});
    RectOf(tip).Stretch();
    // Shrinks the dark core inside the white handle, leaving a rim of 5 at the sides and 7 above
    // and below.
    RectOf(tip).sizeDelta = {-10, -14};
    tip.raycastTarget = false;
    input.handle = engine::Ref<engine::RectTransform>(*handle);
    input.statusSlider = engine::Ref<engine::Slider>(slider);
    input.safe = s.safeColor;
    input.unSafe = s.unSafeColor;
    // The same setting fixes the gauge's height above, so the limit used by the input and the
    // drawn end of the gauge agree. Changing it on one side alone would separate them.
    input.maxTop = s.maxTop;
    input.mean = s.mean;
    input.minTop = s.minTop;
    // The frame ends at maxTop + 14 and the label's lower side is at maxTop + 25, so the title
    // clears it by 11 whatever maxTop is.
    MakeLabel(world, back.transform(),
              {.name = "GaugeTitle",
               .text = "PULL",
               .at = {0, s.maxTop + 60},
               .size = {260, 70},
               .fontSize = 46,
               .color = palette::kGold,
               .bold = true,
               .outline = look::kHudOutline});

    engine::Image& hintBack = ui::CreateImage(world, "HintBack", play.transform(), {0, 150},
                                              {960, 110}, {0.05f, 0.06f, 0.1f, 0.7f});
    // Anchored to the bottom centre, so the 150 given above is the distance up from the screen's
    // lower edge.
    RectOf(hintBack).SetAnchors({0.5f, 0}, {0.5f, 0});
    hintBack.raycastTarget = false;
    StyleHudPanel(hintBack);
    engine::Text& hint = MakeLabel(world, hintBack.transform(),
                                   {.name = "Hint",
                                    .text = "TAP! KEEP THE NEEDLE IN THE GREEN",
                                    .at = {0, 0},
                                    .size = {940, 100},
                                    .fontSize = 46,
                                    .bold = true});
    hint.raycastTarget = false;
    // Switched off last, once the gauge and the hint are complete; the references handed out above
    // stay usable while it is hidden.
    play.gameObject().SetActive(false);

    // --- start panel with the three tutorial pages
    engine::RectTransform& start = ui::CreateElement(world, "StartPanel", root);
    start.Stretch();
    MakeBackdrop(world, start.transform(), 0.35f);
    engine::Transform& panel = MakePanel(world, start.transform(), {0, -120}, {940, 1000});
    gm.startPanel = engine::Ref<engine::GameObject>(start.gameObject());
    gm.tut1 = engine::Ref<engine::GameObject>(
        Page(world, panel, "Tut1", "TAP TO PULL",
             "Every tap raises the needle of the gauge.\nIt sinks back by itself."));
    gm.tut2 = engine::Ref<engine::GameObject>(
        Page(world, panel, "Tut2", "STAY IN THE GREEN",
             "While the needle is inside the green band,\nyour team pulls. The band jumps "
             "every\nfew seconds: follow it!"));
    gm.tut3 =
        engine::Ref<engine::GameObject>(Page(world, panel, "Tut3", "DON'T FALL",
                                             "Outside the band the other team pulls.\nDrag them "
                                             "into the pit before\nthe 30 seconds run out."));
    // The click handlers run long after this function has returned, so they copy this Ref instead
    // of capturing the gm parameter by reference. Each one tests it first, and a click does
    // nothing once the manager is gone.
    const engine::Ref<G8_GameManager> manager(gm);
    engine::Button& next = MakeButton(world, panel,
                                      {.name = "NextButton",
                                       .caption = "NEXT",
                                       .at = {250, -230},
                                       .size = {300, 120},
                                       .color = palette::kTeal,
                                       .fontSize = 50,
                                       .onClick = [manager] {
                                           if (manager) manager->NextBtn();
                                       }});
    engine::Button& backBtn = MakeButton(world, panel,
                                         {.name = "BackButton",
                                          .caption = "BACK",
                                          .at = {-250, -230},
                                          .size = {300, 120},
                                          .color = palette::kGrey,
                                          .fontSize = 50,
                                          .onClick = [manager] {
                                              if (manager) manager->BackBtn();
                                          }});
    MakeButton(world, panel,
               {.name = "StartButton",
                .caption = "START",
                .at = {0, -390},
                .size = {520, 150},
                .color = palette::kGreen,
                .fontSize = 70,
                .onClick = [manager] {
                    if (manager) manager->StarGame();
                }});
    // The manager gets these two so that it can show or hide them as the pages change; the start
    // button is not handed over.
    gm.nextBtn = engine::Ref<engine::GameObject>(next.gameObject());
    gm.backBtn = engine::Ref<engine::GameObject>(backBtn.gameObject());

    // --- result panels
    auto result = [&](const char* name, const char* text, Vec4 color) -> engine::GameObject& {
        // Both results use the same place under the form itself, not under the play panel, so
        // hiding that panel does not hide them.
        engine::Text& t = MakeLabel(world, root,
                                    {.name = name,
                                     .text = text,
                                     .at = {0, 260},
                                     .size = {900, 180},
                                     .fontSize = 120,
                                     .color = color,
                                     .bold = true,
                                     .outline = 7});
        t.raycastTarget = false;
        return t.gameObject();
    };
    gm.winPanel = engine::Ref<engine::GameObject>(result("WinPanel", "YOU WIN!", palette::kGold));
    gm.losePanel = engine::Ref<engine::GameObject>(result("LosePanel", "YOU LOSE", palette::kRed));

    gm.soundController =
        engine::Ref<SoundObject>(Sound(world, "WarningSound", &root, {"tug_warning"}));
    // Made without clips because the beep comes from the audio system's game clips and not from
    // the tug set. Without an audio system one entry with an empty clip is still added, so the
    // list has an element either way.
    gm.countDownSound = engine::Ref<SoundObject>(Sound(world, "CountDownSound", &root, {}));
    if (SoundObject* beep = gm.countDownSound.Get()) {
        Data_Sound data;
        if (auto* audio = world.engine().Get<engine::AudioSystem>())
            data.clip = audio->GameClip("countdown_beep");
        beep->listDataSound.push_back(data);
    }
    // The form and the manager share one sound object, so a change to its clip or volume affects
    // both.
    form.soundLast10Serconds = gm.countDownSound;
    // The only looping sound of the scene, at half volume so that it stays behind the taps and the
    // warning.
    gm.music = engine::Ref<SoundObject>(Sound(world, "Drums", &root, {"tug_drums"}, true, 0.5f));
    input.soundController =
        engine::Ref<SoundObject>(Sound(world, "TapSound", &root, {"tug_tap"}, false, 0.6f));
}

}  // namespace

// The layer is registered on the first call and kept in a static, so later calls return the same
// index without registering again. Platforms and ground checks both ask here, which keeps their
// layers equal.
int TugGroundLayer() {
    static const int layer = engine::LayerMask::RegisterLayer("TugGround");
    return layer;
}

// Builds the scene in an order set by its references: navigator and form, managers, HUD, set,
// teams, then the ending and the camera. The world owns what is created; the returned struct
// merely points to the managers and the form, so its pointers last only as long as those objects.
TugSceneParts BuildTugOfWarScene(engine::World& world, const TugSettings& s, FormUI id) {
    SceneUi sceneUi = BuildSceneNavigator(world);
    TugGamePlayForm& form = BuildGamePlayForm<TugGamePlayForm>(world, sceneUi, id);

    engine::GameObject& managers = world.CreateObject("G8_GameManager");
    G8_GameManager& gm = managers.AddComponent<G8_GameManager>();
    // The input reads the taps before the match takes its steps in the same frame.
    engine::GameObject& inputObject = world.CreateObject("G8_InputController");
    G8_InputController& input = inputObject.AddComponent<G8_InputController>();
    engine::GameObject& matchObject = world.CreateObject("G8_MatchManager");
    G8_MatchManager& match = matchObject.AddComponent<G8_MatchManager>();
    // The managers refer to one another in a circle, so all three are created first and linked
    // afterwards.
    gm.matchManager = engine::Ref<G8_MatchManager>(match);
    gm.inputController = engine::Ref<G8_InputController>(input);
    input.matchManager = engine::Ref<G8_MatchManager>(match);
    input.gameManager = engine::Ref<G8_GameManager>(gm);
    match.gameManager = engine::Ref<G8_GameManager>(gm);
    // These are the same values at which BuildSet paints the start, win and lose lines, so the
    // limits of the match coincide with what the player sees.
    match.startDistZ = s.startDistZ;
    match.winDistZ = s.winDistZ;
    match.loseDistZ = s.loseDistZ;
    BuildHud(world, form, gm, input, s);

    BuildSet(world, s);

    // --- the assembly: rope, flag and both teams move together along z
    engine::GameObject& assembly = world.CreateObject("Assembly");
    // Placed at the height of the platform's surface, so children at local y 0 stand on it. Its z
    // is the flag's z, which makes the start line the assembly's first position.
    assembly.transform().SetPosition({0, s.platformTop, s.startDistZ});
    match.assembly = engine::Ref<engine::GameObject>(assembly);
    // Distance from the flag to just behind the last member. With frontOffset 2, memberSpacing 1.5
    // and a team of 5 it is 2 + 6 + 0.6 = 8.6, and the rope, centred on the flag, is 17.2 long.
    const float reach = s.frontOffset + s.memberSpacing * static_cast<float>(s.teamSize - 1) + 0.6f;
    match.rope = engine::Ref<engine::GameObject>(
        RopePiece(world, "Rope", &assembly.transform(), {0, s.ropeHeight, 0}, 2.0f * reach, s));
    engine::GameObject& flag = world.CreateObject("Flag", &assembly.transform());
    flag.transform().SetLocalPosition({0, s.ropeHeight, 0});
    MakeSolid(world, "Cloth", &flag.transform(), PrimitiveType::Box, {0, -0.55f, 0},
              {0.08f, 0.9f, 0.7f}, s.flagColor, {0.3f, 0.02f, 0.02f, 1});
    MakeSolid(world, "Knot", &flag.transform(), PrimitiveType::Sphere, {0, 0, 0},
              {0.3f, 0.3f, 0.3f}, {0.55f, 0.4f, 0.2f, 1});
    match.flag = engine::Ref<engine::GameObject>(flag);
    AddTugFlagShadow(flag, s);

    engine::GameObject& mine = world.CreateObject("MyTeam", &assembly.transform());
    engine::GameObject& enemy = world.CreateObject("EnemyTeam", &assembly.transform());
    match.myTeam = engine::Ref<engine::GameObject>(mine);
    match.enemyTeam = engine::Ref<engine::GameObject>(enemy);
    // Fills both lists by the same index, which the hanging figures rely on later. Only the near
    // team can contain the player, and a playerIndex outside 0 to teamSize - 1 would leave the
    // scene without one.
    for (int i = 0; i < s.teamSize; ++i) {
        match.teamAnims.emplace_back(
            BuildMember(world, mine.transform(), i, true, i == s.playerIndex, s));
        match.enemyAnims.emplace_back(BuildMember(world, enemy.transform(), i, false, false, s));
    }
    // The two ends lie exactly where the rope stops. As children of the teams they move with the
    // assembly, and the winners' shorter rope follows them.
    engine::GameObject& myEnd = world.CreateObject("MyRopeEnd", &mine.transform());
    myEnd.transform().SetLocalPosition({0, s.ropeHeight, -reach});
    engine::GameObject& enemyEnd = world.CreateObject("EnemyRopeEnd", &enemy.transform());
    enemyEnd.transform().SetLocalPosition({0, s.ropeHeight, reach});

    // --- the end: the blade over the pit's middle, the losers hanging beside it
    G8_Guillotine& guillotine = BuildGuillotine(world, s);
    guillotine.gameManager = engine::Ref<G8_GameManager>(gm);
    match.guillotine = engine::Ref<G8_Guillotine>(guillotine);
    // A separate object at the guillotine's position serves as the fixed end of both pull ropes,
    // independent of the moving blade.
    engine::GameObject& cut = world.CreateObject("CutPoint");
    cut.transform().SetPosition({0, s.platformTop + s.ropeHeight, s.guillotineZ});
    // Has to come after the team loop: the list is passed in full here, and members added later
    // would have no counterpart on the rope.
    match.myHangingRope =
        engine::Ref<engine::GameObject>(BuildHanging(world, true, s, match.teamAnims));
    match.enemyHangingRope =
        engine::Ref<engine::GameObject>(BuildHanging(world, false, s, match.enemyAnims));
    match.myPullRope = engine::Ref<engine::GameObject>(BuildPullAlone(world, true, cut, myEnd, s));
    match.enemyPullRope =
        engine::Ref<engine::GameObject>(BuildPullAlone(world, false, cut, enemyEnd, s));

    // --- camera and light
    engine::GameObject& cameraObject = world.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    // The opening view. The start, win and lose views are given to the camera component below, so
    // moving this one does not change them.
    cameraObject.transform().SetPosition(s.cameraFirstPos);
    cameraObject.transform().SetEulerAngles(s.cameraFirstRot);
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.fieldOfView = s.cameraFieldOfView;
    camera.backgroundColor = s.skyColor;
    G8_CameraMovement& moves = cameraObject.AddComponent<G8_CameraMovement>();
    moves.startGamePos = s.startGamePos;
    moves.startGameRot = s.startGameRot;
    moves.loseGamePos = s.loseGamePos;
    moves.loseGameRot = s.loseGameRot;
    moves.winGamePosStart = s.winGamePosStart;
    moves.winGamePosEnd = s.winGamePosEnd;
    moves.winGameRot = s.winGameRot;
    moves.movingEndDuration = s.movingEndDuration;
    moves.movingStartDuration = s.movingStartDuration;
    moves.winDelay = s.winCameraDelay;
    moves.gameManager = engine::Ref<G8_GameManager>(gm);
    moves.matchManager = engine::Ref<G8_MatchManager>(match);
    engine::GameObject& sun = world.CreateObject("Sun");
    sun.transform().SetEulerAngles({55, 35, 0});
    sun.AddComponent<engine::DirectionalLight>();
    // All four objects were created above, so none of these pointers is null.
    return {&gm, &match, &input, &form};
}

}  // namespace game
