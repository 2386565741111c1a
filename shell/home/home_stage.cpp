#include "shell/home/home_stage.h"

#include "common/humanoid_setup.h"
#include "common/shirt_number.h"
#include "shell/kit/player_look.h"

#include <cmath>
#include <string>

#include "platform/anim/animator.h"
#include "platform/anim/humanoid_controller.h"
#include "platform/core/game_object.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "shell/core/constant.h"
#include "shell/core/data_manager.h"
#include "shell/home/home_layout.h"
#include "shell/home/home_look.h"

namespace game {
namespace {

using engine::PrimitiveType;
using engine::Vec3;
using engine::Vec4;

void StaticBox(engine::World& world, std::string name, engine::Transform& parent, Vec3 position,
               Vec3 size) {
    engine::GameObject& wall = world.CreateObject(std::move(name), &parent);
    wall.transform().SetLocalPosition(position);
    wall.AddComponent<engine::BoxCollider>().SetSize(size);
}

engine::GameObject& Figure(engine::World& world, const engine::HumanoidLook& look, std::string name,
                           const StagePlace& place) {
    engine::GameObject& root = engine::HumanoidRig::Build(world, nullptr, look, std::move(name));
    root.transform().SetPosition(place.at);
    root.transform().SetEulerAngles({0, place.yaw, 0});
    if (auto* rig = root.GetComponent<engine::HumanoidRig>()) {
        PrintShirtNumber(world, *rig, ContestantNumberText(rig->number()));
    }
    root.AddComponent<engine::Animator>(engine::HumanoidAnimatorController());
    return root;
}

// The jar's look, in metres above its stand's foot.
constexpr float kStandHeight = 0.06f;
constexpr float kBodyRadius = kStageJarGlassRadius;
constexpr float kBodyHeight = 0.6f;
constexpr float kNeckRadius = 0.22f;
constexpr float kBodyTop = kStandHeight + kBodyHeight;
const Vec4 kGlass{0.62f, 0.84f, 1.0f, 0.3f};
const Vec4 kEdgeGlass{0.45f, 0.70f, 0.95f, 0.6f};
const Vec4 kStandColor{0.30f, 0.20f, 0.32f, 1};
const Vec4 kRimGlass{0.55f, 0.78f, 0.98f, 0.65f};
const Vec4 kPink{0.96f, 0.45f, 0.62f, 1};
const Vec4 kPinkDeep{0.86f, 0.30f, 0.48f, 1};
const Vec4 kGold{0.98f, 0.76f, 0.16f, 1};
const Vec4 kInk{0.12f, 0.06f, 0.10f, 1};

engine::GameObject& Part(engine::World& world, const char* name, engine::Transform& jar,
                         PrimitiveType shape, Vec3 at, Vec3 scale, Vec4 color,
                         Vec3 euler = {0, 0, 0}) {
    engine::GameObject& part = MakeSolid(world, name, &jar, shape, at, scale, color);
    part.transform().SetLocalEulerAngles(euler);
    return part;
}

// The piggy emblem on the jar's front: a round pink face with ears, eyes and a snout, lying on
// the glass so it reads as the jar's label.
void BuildEmblem(engine::World& world, engine::Transform& jar) {
    const float y = kStandHeight + 0.46f, z = kBodyRadius + 0.01f;
    const Vec3 facing{90, 0, 0};  // a cylinder's cap turned to face the camera (+z)
    Part(world, "EmblemFace", jar, PrimitiveType::Cylinder, {0, y, z}, {0.30f, 0.012f, 0.27f},
         kPink, facing);
    for (const float side : {-1.0f, 1.0f}) {
        Part(world, "EmblemEar", jar, PrimitiveType::Cone, {side * 0.09f, y + 0.13f, z - 0.01f},
             {0.09f, 0.09f, 0.03f}, kPinkDeep, {0, 0, -side * 25.0f});
        Part(world, "EmblemEye", jar, PrimitiveType::Sphere, {side * 0.055f, y + 0.04f, z + 0.012f},
             {0.035f, 0.035f, 0.012f}, kInk);
        Part(world, "EmblemNostril", jar, PrimitiveType::Sphere,
             {side * 0.022f, y - 0.045f, z + 0.032f}, {0.02f, 0.022f, 0.01f}, kInk);
    }
    Part(world, "EmblemSnout", jar, PrimitiveType::Cylinder, {0, y - 0.045f, z + 0.012f},
         {0.11f, 0.02f, 0.08f}, kPinkDeep, facing);
}

// A glass jar on a pink stand: a see-through body, a shoulder narrowing to a neck with a rim,
// a gold lid with a coin slot, a light streak on the glass and the piggy emblem. Inside, static
// colliders (a floor and a ring of walls within the glass) hold the coins, which fall in from
// the spawn point under the neck.
PiggyBankControl& BuildJar(engine::World& world, const engine::Template& coin) {
    engine::GameObject& jar = world.CreateObject("PiggyBank");
    jar.transform().SetPosition(kStageJar.centre);
    engine::Transform& t = jar.transform();
    Part(world, "Stand", t, PrimitiveType::Cylinder, {0, kStandHeight / 2, 0},
         {kStageJar.radius * 2, kStandHeight / 2, kStageJar.radius * 2}, kStandColor);
    // The glass's thick bottom, a clear ring the coins lie on.
    Part(world, "Base", t, PrimitiveType::Cylinder, {0, kStandHeight + 0.012f, 0},
         {kBodyRadius * 2 + 0.02f, 0.012f, kBodyRadius * 2 + 0.02f}, kRimGlass);
    Part(world, "Glass", t, PrimitiveType::Cylinder, {0, kStandHeight + kBodyHeight / 2, 0},
         {kBodyRadius * 2, kBodyHeight / 2, kBodyRadius * 2}, kGlass);
    // The glass's edges seen from the front, where a real jar looks thicker: they draw its
    // outline against the light platform.
    for (const float side : {-1.0f, 1.0f}) {
        Part(world, "Edge", t, PrimitiveType::Box,
             {side * (kBodyRadius - 0.012f), kStandHeight + kBodyHeight / 2, 0},
             {0.025f, kBodyHeight, 0.05f}, kEdgeGlass);
    }
    Part(world, "Shoulder", t, PrimitiveType::Sphere, {0, kBodyTop, 0},
         {kBodyRadius * 2, 0.22f, kBodyRadius * 2}, kGlass);
    Part(world, "Neck", t, PrimitiveType::Cylinder, {0, kBodyTop + 0.12f, 0},
         {kNeckRadius * 2, 0.04f, kNeckRadius * 2}, kGlass);
    Part(world, "Rim", t, PrimitiveType::Cylinder, {0, kBodyTop + 0.17f, 0},
         {kNeckRadius * 2 + 0.06f, 0.022f, kNeckRadius * 2 + 0.06f}, kRimGlass);
    Part(world, "Lid", t, PrimitiveType::Cylinder, {0, kBodyTop + 0.225f, 0},
         {kNeckRadius * 2 + 0.05f, 0.035f, kNeckRadius * 2 + 0.05f}, kGold);
    Part(world, "Slot", t, PrimitiveType::Box, {0, kBodyTop + 0.262f, 0.02f},
         {0.2f, 0.012f, 0.035f}, kInk);
    // The light streak down the glass, front left, and a thinner one beside it.
    Part(world, "Shine", t, PrimitiveType::Box, {0.2f, kStandHeight + 0.38f, 0.29f},
         {0.05f, 0.5f, 0.01f}, {1, 1, 1, 0.45f}, {0, 35, 0});
    Part(world, "Shine2", t, PrimitiveType::Box, {0.27f, kStandHeight + 0.36f, 0.22f},
         {0.018f, 0.4f, 0.01f}, {1, 1, 1, 0.35f}, {0, 50, 0});
    BuildEmblem(world, t);

    // The coins' container: a floor and twelve walls round a circle inside the glass.
    const float inner = kBodyRadius - 0.03f;
    const float wall = 0.04f;
    const float tall = kBodyHeight + 0.6f;
    StaticBox(world, "Floor", t, {0, kStandHeight - wall / 2, 0},
              {kBodyRadius * 2, wall, kBodyRadius * 2});
    constexpr int kWalls = 12;
    const float width = 2.0f * (inner + wall) * std::tan(3.14159265f / kWalls) + 0.02f;
    for (int i = 0; i < kWalls; ++i) {
        const float angle = 360.0f * static_cast<float>(i) / kWalls;
        const float r = angle * 3.14159265f / 180.0f;
        engine::GameObject& w = world.CreateObject("Wall", &t);
        w.transform().SetLocalPosition({(inner + wall / 2) * std::sin(r), kStandHeight + tall / 2,
                                        (inner + wall / 2) * std::cos(r)});
        w.transform().SetLocalEulerAngles({0, angle, 0});
        w.AddComponent<engine::BoxCollider>().SetSize({width, tall, wall});
    }
    engine::GameObject& spawn = world.CreateObject("pos_init", &t);
    spawn.transform().SetLocalPosition({0, kBodyTop - 0.05f, 0});

    PiggyBankControl& bank = jar.AddComponent<PiggyBankControl>();
    bank.Money_Model = coin;
    bank.pos_init = engine::Ref<engine::GameObject>(spawn);
    return bank;
}

}  // namespace

std::vector<HomeStageHook>& HomeStageHooks() {
    static std::vector<HomeStageHook> hooks;
    return hooks;
}

engine::GameObject& BuildPiggyCoin(engine::World& world) {
    engine::GameObject& coin = world.CreateObject("Money");
    // A box a little inside the disc's rim: coins pile like discs without poking out of the
    // glass.
    coin.AddComponent<engine::BoxCollider>().SetSize({0.12f, 0.034f, 0.12f});
    auto& body = coin.AddComponent<engine::Rigidbody>();
    body.SetMass(0.05f);
    MakeSolid(world, "Disc", &coin.transform(), PrimitiveType::Cylinder, {0, 0, 0},
              {0.15f, 0.017f, 0.15f}, {1.0f, 0.78f, 0.12f, 1}, {0.25f, 0.16f, 0.0f, 0});
    MakeSolid(world, "Face", &coin.transform(), PrimitiveType::Cylinder, {0, 0, 0},
              {0.11f, 0.019f, 0.11f}, {1.0f, 0.88f, 0.35f, 1}, {0.3f, 0.22f, 0.05f, 0});
    return coin;
}

void BuildHomeStage(engine::World& world, Form_Home& form, const engine::Template& coin) {
    engine::GameObject& camera = world.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.transform().SetPosition(kStageCamera);
    camera.transform().LookAt(Vec3{0.0f, 1.05f, 0.0f});
    auto& cam = camera.AddComponent<engine::Camera>();
    cam.fieldOfView = 48.0f;
    cam.backgroundColor = {0.10f, 0.12f, 0.20f, 1.0f};
    form.camFollower = engine::Ref<engine::GameObject>(camera);

    engine::GameObject& light = world.CreateObject("Directional Light");
    light.transform().SetEulerAngles({50.0f, 200.0f, 0.0f});
    light.AddComponent<engine::DirectionalLight>().intensity = 1.1f;

    // The platform fills the view's width; past its far edge the camera's background is the
    // floor (no floor plane: a screen-wide layer less for the software rasteriser to fill).
    const Vec3 platform = kStagePlatform.centre;
    const float across = kStagePlatform.radius * 2;
    MakeSolid(world, "Platform", nullptr, PrimitiveType::Cylinder, platform + Vec3{0, -0.08f, 0},
              {across, 0.08f, across}, {0.85f, 0.80f, 0.72f, 1});
    const StagePlace home = PlayerStagePlace();
    MakeSolid(world, "Spot", nullptr, PrimitiveType::Cylinder, home.at + Vec3{0, 0.005f, 0},
              {1.1f, 0.01f, 1.1f}, {0.93f, 0.16f, 0.45f, 1});

    const GameSave save = DataManager::ins ? DataManager::ins->gameSave : GameSave{};
    engine::GameObject& player = Figure(world, PlayerLook(save), "MyPlayerHome", home);
    if (auto* animator = player.GetComponent<engine::Animator>()) {
        animator->SetInteger("Pose_InHome", 1);
    }
    form.myPlayerHome = engine::Ref<engine::GameObject>(player);
    DressAsPlayer(player);  // the worn skins and number, re-dressed when they change

    int index = 0;
    for (const StagePlace& place : ContestantStagePlaces()) {
        engine::GameObject& ai = Figure(world, ContestantLook(index, save.user_number),
                                        "AIPlayer" + std::to_string(index), place);
        if (auto* animator = ai.GetComponent<engine::Animator>()) {
            animator->SetInteger("Pose_InGame", 1 + index % Constant::maxPoseIdle);
        }
        form.listAIPlayer.emplace_back(ai);
        ++index;
    }

    form.piggyBankControl = engine::Ref<PiggyBankControl>(BuildJar(world, coin));

    HomeStageParts parts;
    parts.form = &form;
    parts.player = &player;
    for (const auto& ai : form.listAIPlayer) {
        if (engine::GameObject* figure = ai.Get()) parts.contestants.push_back(figure);
    }
    parts.camera = &camera;
    for (const HomeStageHook& hook : HomeStageHooks()) {
        if (hook) hook(world, parts);
    }
}

}  // namespace game
