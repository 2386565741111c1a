#include "shell/home/home_stage.h"

#include "common/humanoid_setup.h"
#include "shell/kit/player_look.h"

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
#include "platform/render/text3d.h"
#include "shell/core/constant.h"
#include "shell/core/data_manager.h"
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

void PrintNumber(engine::World& world, engine::HumanoidRig& rig) {
    engine::Transform* anchor = rig.numberFront();
    if (anchor == nullptr) return;
    engine::GameObject& label = world.CreateObject("Number", anchor);
    auto& text = label.AddComponent<engine::TextMesh3D>();
    text.SetText(ContestantNumberText(rig.number()));
    text.characterSize = 0.1f;
    text.bold = true;
    text.color = {0.05f, 0.05f, 0.08f, 1};
    text.faceCamera = true;
}

engine::GameObject& Figure(engine::World& world, const engine::HumanoidLook& look, std::string name,
                           Vec3 position, float yaw) {
    engine::GameObject& root = engine::HumanoidRig::Build(world, nullptr, look, std::move(name));
    root.transform().SetPosition(position);
    root.transform().SetEulerAngles({0, yaw, 0});
    if (auto* rig = root.GetComponent<engine::HumanoidRig>()) PrintNumber(world, *rig);
    root.AddComponent<engine::Animator>(engine::HumanoidAnimatorController());
    return root;
}

// A glass jar: a see-through cylinder over a floor and four walls of static colliders, with
// the coins' spawn point above its mouth.
PiggyBankControl& BuildJar(engine::World& world, const engine::Template& coin) {
    constexpr float kRadius = 0.42f;
    constexpr float kHeight = 0.95f;
    engine::GameObject& jar = world.CreateObject("PiggyBank");
    // The camera looks down -z, so world -x is the right of the screen.
    jar.transform().SetPosition({-1.0f, 0.0f, 1.3f});
    MakeSolid(world, "Stand", &jar.transform(), PrimitiveType::Cylinder, {0, 0.06f, 0},
              {1.05f, 0.06f, 1.05f}, {0.93f, 0.16f, 0.45f, 1});
    MakeSolid(world, "Glass", &jar.transform(), PrimitiveType::Cylinder,
              {0, 0.12f + kHeight / 2, 0}, {kRadius * 2, kHeight / 2, kRadius * 2},
              {0.75f, 0.90f, 1.0f, 0.28f});
    MakeSolid(world, "Lid", &jar.transform(), PrimitiveType::Cylinder,
              {0, 0.12f + kHeight + 0.03f, 0}, {kRadius * 1.5f, 0.03f, kRadius * 1.5f},
              {0.95f, 0.75f, 0.2f, 1});
    const float wall = 0.06f;
    StaticBox(world, "Floor", jar.transform(), {0, 0.09f, 0}, {kRadius * 2, wall, kRadius * 2});
    const float mid = 0.12f + kHeight / 2;
    const float tall = kHeight + 0.6f;
    StaticBox(world, "WallL", jar.transform(), {-kRadius, mid, 0}, {wall, tall, kRadius * 2});
    StaticBox(world, "WallR", jar.transform(), {kRadius, mid, 0}, {wall, tall, kRadius * 2});
    StaticBox(world, "WallB", jar.transform(), {0, mid, -kRadius}, {kRadius * 2, tall, wall});
    StaticBox(world, "WallF", jar.transform(), {0, mid, kRadius}, {kRadius * 2, tall, wall});
    engine::GameObject& spawn = world.CreateObject("pos_init", &jar.transform());
    spawn.transform().SetLocalPosition({0, 0.12f + kHeight - 0.1f, 0});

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
    coin.AddComponent<engine::BoxCollider>().SetSize({0.2f, 0.04f, 0.2f});
    auto& body = coin.AddComponent<engine::Rigidbody>();
    body.SetMass(0.05f);
    MakeSolid(world, "Disc", &coin.transform(), PrimitiveType::Cylinder, {0, 0, 0},
              {0.2f, 0.02f, 0.2f}, {1.0f, 0.78f, 0.12f, 1});
    return coin;
}

void BuildHomeStage(engine::World& world, Form_Home& form, const engine::Template& coin) {
    engine::GameObject& camera = world.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.transform().SetPosition({0.0f, 2.3f, 6.2f});
    camera.transform().LookAt(Vec3{0.0f, 1.05f, 0.0f});
    auto& cam = camera.AddComponent<engine::Camera>();
    cam.fieldOfView = 52.0f;
    cam.backgroundColor = {0.07f, 0.09f, 0.16f, 1.0f};
    form.camFollower = engine::Ref<engine::GameObject>(camera);

    engine::GameObject& light = world.CreateObject("Directional Light");
    light.transform().SetEulerAngles({50.0f, 200.0f, 0.0f});
    light.AddComponent<engine::DirectionalLight>().intensity = 1.1f;

    MakeSolid(world, "Floor", nullptr, PrimitiveType::Plane, {0, -0.02f, 0}, {4, 1, 4},
              {0.12f, 0.14f, 0.22f, 1});
    MakeSolid(world, "Platform", nullptr, PrimitiveType::Cylinder, {0, -0.08f, -0.6f},
              {5.2f, 0.08f, 5.2f}, {0.85f, 0.80f, 0.72f, 1});
    MakeSolid(world, "Spot", nullptr, PrimitiveType::Cylinder, {0.45f, 0.005f, 0.3f},
              {1.3f, 0.01f, 1.3f}, {0.93f, 0.16f, 0.45f, 1});

    const GameSave save = DataManager::ins ? DataManager::ins->gameSave : GameSave{};
    engine::GameObject& player =
        Figure(world, PlayerLook(save), "MyPlayerHome", {0.45f, 0.0f, 0.3f}, -10.0f);
    if (auto* animator = player.GetComponent<engine::Animator>()) {
        animator->SetInteger("Pose_InHome", 1);
    }
    form.myPlayerHome = engine::Ref<engine::GameObject>(player);
    DressAsPlayer(player);  // the worn skins and number, re-dressed when they change

    // AI contestants in loose rows behind the player, every one on the platform (its radius
    // is 2.6 round (0, -0.6); all stand within 2.4 of it), clear of the jar at (-1, 1.3) and
    // about a metre from their neighbours so that idle arms do not cross.
    struct Place {
        Vec3 at;
        float yaw;
    };
    const Place places[] = {
        {{-1.7f, 0, -0.9f}, 20},   {{1.6f, 0, -0.8f}, -15},  {{-0.9f, 0, -1.7f}, 5},
        {{0.35f, 0, -1.55f}, 0},   {{1.75f, 0, -1.8f}, -25}, {{-1.4f, 0, -2.55f}, 30},
        {{0.0f, 0, -2.75f}, -5},   {{1.35f, 0, -2.6f}, -10}, {{2.05f, 0, 0.05f}, -30},
        {{-2.25f, 0, -0.55f}, 25},
    };
    int index = 0;
    for (const Place& place : places) {
        engine::GameObject& ai = Figure(world, ContestantLook(index, save.user_number),
                                        "AIPlayer" + std::to_string(index), place.at, place.yaw);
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
