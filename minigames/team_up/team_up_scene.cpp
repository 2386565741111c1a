/*
 * Assembles the team-up scene in code: the head-up form, the arena with its navigation floor, the
 * managers, the contestants, the camera and the light. BuildTeamUpScene runs these stages in an
 * order that later ones lean on: the form exists before the managers refer to its panels, the
 * manager holds settings and colours before contestants read them, and the player exists before
 * the controls and camera are tied to it. Circles are handed to the manager as a function that
 * makes one at a given point. Parts find each other through engine::Ref fields, and the callbacks
 * check theirs before use.
 */
#include "minigames/team_up/team_up_scene.h"

#include <memory>
#include <string>

#include <fmt/format.h>

#include "common/humanoid_setup.h"
#include "common/ui_helpers.h"
#include "minigames/team_up/team_up_circle.h"
#include "minigames/team_up/team_up_contestants.h"
#include "minigames/team_up/team_up_form.h"
#include "minigames/team_up/team_up_game.h"
#include "minigames/team_up/team_up_joystick.h"
#include "minigames/team_up/team_up_settings.h"
#include "minigames/team_up/team_up_sounds.h"
#include "platform/anim/animator.h"
#include "platform/anim/humanoid_controller.h"
#include "platform/anim/humanoid_rig.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_source.h"
#include "platform/nav/nav_mesh_system.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text3d.h"
#include "platform/render/texture.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "shell/core/sound.h"
#include "shell/kit/player_look.h"
#include "shell/kit/scene_sounds.h"
#include "shell/scene_manager.h"
#include "shell/scene_setup.h"
#include "shell/ui_kit.h"

namespace game {
namespace {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
namespace ui = engine::ui;

const Vec4 kWhite{1, 1, 1, 1};
const Vec4 kShade{0.05f, 0.06f, 0.1f, 0.72f};

// The contestants' controller: "Idle", "Run" (while "isRun"), "Punch", "Die", "StandUp".
std::shared_ptr<const engine::AnimatorController> TeamUpController() {
    // Built on the first call and shared by every contestant's Animator, so nothing that belongs
    // to a single contestant may be stored in it.
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        // The first column holds the state names, so a script that starts the shove must ask for
        // "Punch", not "Attack".
        const engine::HumanoidStateBinding bindings[] = {
            {"Run", "Run", "isRun", 0.12f},     {"Punch", "Attack", "", 0.06f},
            {"Die", "Dead", "", 0.1f},          {"StandUp", "Stumble", "", 0.15f},
            {"Idle", "Idle_InGame", "", 0.15f},
        };
        return std::shared_ptr<const engine::AnimatorController>(
            engine::BuildHumanoidBoolController("TeamUp", bindings, "Idle"));
    }();
    return controller;
}

// Gives a primitive a single flat colour. Pass `unlit` where the colour itself carries meaning, as
// for circles and markers, so that the sun does not shade it.
engine::GameObject& Shape(engine::World& world, const char* name, engine::Transform* parent,
                          engine::PrimitiveType type, Vec3 at, Vec3 scale, Vec4 color,
                          bool unlit = false) {
    engine::Material material;
    material.color = color;
    material.unlit = unlit;
    return MakeSolid(world, name, parent, engine::Mesh::Primitive(type), at, scale, material);
}

engine::Text& Label(engine::World& world, const char* name, engine::Transform& parent,
                    const char* text, float size, Vec2 at, Vec2 box, Vec4 color = kWhite) {
    return MakeLabel(world, parent,
                     LabelDesc{.name = name,
                               .text = text,
                               .at = at,
                               .size = box,
                               .fontSize = size,
                               .color = color,
                               .bold = true});
}

engine::Image& Panel(engine::World& world, const char* name, engine::Transform& parent, Vec2 at,
                     Vec2 size, Vec4 color, Vec2 anchor) {
    engine::Image& image = ui::CreateImage(world, name, parent, at, size, color);
    // With both anchors on one point the panel keeps its given size on any screen, and `at` is an
    // offset from that point.
    RectOf(image).SetAnchors(anchor, anchor);
    // A panel is decoration and must not catch presses meant for the controls around it.
    image.raycastTarget = false;
    StyleHudPanel(image);
    return image;
}

// --- the arena

void BuildArena(engine::World& world, const TeamUpSettings& s) {
    // The arena bounds are Vec2, and their y is the world's z. With the bounds TeamUp_JoyStick
    // defaults to, (-2.28, -0.55) to (2.18, 9.53), the size is 4.46 by 10.08 and the middle
    // (-0.05, 4.49).
    const Vec2 size = s.arenaMax - s.arenaMin;
    const Vec2 mid = 0.5f * (s.arenaMax + s.arenaMin);
    const float margin = 0.6f;
    // The visible floor and its border.
    Shape(world, "Floor", nullptr, engine::PrimitiveType::Box, {mid.x, -0.05f, mid.y},
          {size.x + 0.3f, 0.1f, size.y + 0.3f}, s.floorColor);
    // The floor's top lies at y = 0, the height RandomPointIn gives its points. The ground's top
    // is at -0.15, under the floor's bottom at -0.1, so the two surfaces never share a plane and
    // flicker. It reaches 4.6 units past the arena on each side.
    Shape(world, "Ground", nullptr, engine::PrimitiveType::Box, {mid.x, -0.2f, mid.y},
          {size.x + 2 * margin + 8.0f, 0.1f, size.y + 2 * margin + 8.0f}, {0.42f, 0.68f, 0.45f, 1});
    const float h = 0.18f;
    for (float side : {-1.0f, 1.0f}) {
        // A wall is 0.3 thick and centred 0.3 outside the arena, so its inner face stands 0.15
        // out, just where the visible floor ends. The extra 0.9 in length takes each wall to the
        // outer face of its neighbours, which closes the corners; change these numbers together.
        Shape(world, "WallSide", nullptr, engine::PrimitiveType::Box,
              {mid.x + side * (0.5f * size.x + 0.3f), h * 0.5f, mid.y}, {0.3f, h, size.y + 0.9f},
              s.wallColor);
        Shape(world, "WallEnd", nullptr, engine::PrimitiveType::Box,
              {mid.x, h * 0.5f, mid.y + side * (0.5f * size.y + 0.3f)}, {size.x + 0.9f, h, 0.3f},
              s.wallColor);
    }
    // A painted line between the start rows and the circles' field.
    Shape(world, "StartLine", nullptr, engine::PrimitiveType::Box,
          {mid.x, 0.002f, s.circleAreaMin.y - 0.55f}, {size.x, 0.004f, 0.05f}, {1, 1, 1, 0.8f});

    // The navigation floor: exactly the arena (the bake keeps agents a radius inside it).
    engine::GameObject& nav = world.CreateObject("NavFloor");
    nav.transform().SetLocalPosition({mid.x, -0.05f, mid.y});
    // The box is a bot radius larger than the arena on each side, and the bake takes the same
    // radius off again, so a bot's centre can reach the arena's edge but not pass it. Its top is
    // at y = 0, level with the visible floor.
    nav.AddComponent<engine::NavMeshSource>().SetBox(
        {0, 0, 0}, {size.x + 2 * s.botRadius, 0.1f, size.y + 2 * s.botRadius});
    engine::NavMeshSystem& navigation = engine::NavMeshSystem::Install(world.engine());
    navigation.settings.cellSize = 0.04f;
    navigation.settings.cellHeight = 0.02f;
    // Must equal the margin added to the box above; a larger value would shrink the area bots can
    // walk in, and a smaller one would let them step outside the arena.
    navigation.settings.agentRadius = s.botRadius;
    // Slightly more than the 0.55 height given to the bots' agents in BuildContestant.
    navigation.settings.agentHeight = 0.6f;
    navigation.settings.agentMaxClimb = 0.1f;
    navigation.settings.regionMinArea = 0.01f;
    navigation.settings.regionMergeArea = 1.0f;
    navigation.settings.edgeMaxLength = 3.0f;
    navigation.settings.edgeMaxError = 0.3f;
    // The bake comes last, once the source box and the settings are in place. BuildTeamUpScene
    // creates the bots after this, so their agents find a finished mesh.
    navigation.BakeScene();
}

// --- the circle template

TeamUp_Circle& MakeCircle(engine::World& world, const TeamUpSettings& s, Vec3 at) {
    // The root carries the TeamUp_Circle component and the places label, while the disc and ring
    // sit under a separate body. Scaling the body therefore resizes the circle without stretching
    // its number.
    engine::GameObject& root = world.CreateObject("Circle");
    root.transform().SetPosition(at);
    engine::GameObject& body = world.CreateObject("Body", &root.transform());
    // The disc sits 0.006 higher than the ring and covers its middle, so only the rim of the wider
    // ring, 1.14 against 1.0, stays visible.
    engine::GameObject& sprite =
        Shape(world, "Sprite", &body.transform(), engine::PrimitiveType::Cylinder, {0, 0.012f, 0},
              {1.0f, 0.006f, 1.0f}, kWhite, true);
    engine::GameObject& ring =
        Shape(world, "Ring", &body.transform(), engine::PrimitiveType::Cylinder, {0, 0.006f, 0},
              {1.14f, 0.006f, 1.14f}, kWhite, true);
    engine::GameObject& label = world.CreateObject("Places", &root.transform());
    label.transform().SetLocalPosition({0, s.circleTextHeight, 0});
    auto& text = label.AddComponent<engine::TextMesh3D>("");
    text.characterSize = s.circleTextSize;
    text.bold = true;
    text.faceCamera = true;
    text.color = s.circleTextColor;
    TeamUp_Circle& circle = root.AddComponent<TeamUp_Circle>();
    circle.body = engine::Ref<engine::GameObject>(body);
    circle.sprite = engine::Ref<engine::MeshRenderer>(sprite.GetComponent<engine::MeshRenderer>());
    circle.ring = engine::Ref<engine::MeshRenderer>(ring.GetComponent<engine::MeshRenderer>());
    circle.textCircle = engine::Ref<engine::TextMesh3D>(text);
    return circle;
}

// --- contestants

TeamUp_Member& BuildContestant(engine::World& world, engine::Transform* parent, int slot, Vec3 at,
                               TeamUp_GameManager& gm) {
    // Read from the manager and not from the builder's argument, because the contestant keeps a
    // pointer to these settings. They have to be filled in before the first contestant is built.
    const TeamUpSettings& s = gm.settings;
    // Slot 0 is the player. The slot decides the component type, the look, the marker's shape and
    // the sounds; every other slot becomes a bot with a navigation agent.
    const bool isPlayer = slot == 0;
    engine::GameObject& root =
        world.CreateObject(isPlayer ? std::string("Player") : fmt::format("Bot_{}", slot), parent);
    root.transform().SetPosition(at);
    root.transform().SetLocalEulerAngles({0, 0, 0});
    engine::NavMeshAgent* agent = nullptr;
    if (!isPlayer) {
        agent = &root.AddComponent<engine::NavMeshAgent>();
        agent->speed = s.botSpeed;
        agent->acceleration = s.botAcceleration;
        agent->radius = s.botRadius;
        agent->height = 0.55f;
        agent->angularSpeed = 720.0f;
    }
    TeamUp_Member& member = isPlayer
                                ? static_cast<TeamUp_Member&>(root.AddComponent<TeamUp_Player>())
                                : static_cast<TeamUp_Member&>(root.AddComponent<TeamUp_Bot>());
    // The slot doubles as the id, so ids are unique and match the index in the spawner's
    // alivePlayer.
    member.memberId = slot;
    // A plain pointer into the manager, so the manager must outlive its contestants. All of them
    // share this one copy, and a change to it reaches them all.
    member.settings = &gm.settings;
    if (agent != nullptr) {
        // The cast holds because the agent is created only for slots other than 0, which are the
        // ones given a TeamUp_Bot.
        static_cast<TeamUp_Bot&>(member).agent = engine::Ref<engine::NavMeshAgent>(agent);
    }
    auto& trigger = root.AddComponent<engine::SphereCollider>();
    // A trigger reports overlaps without pushing bodies apart, so contestants can pass through
    // each other unless a script moves them.
    trigger.SetIsTrigger(true);
    trigger.SetRadius(s.contactRadius);
    trigger.SetCenter({0, 0.25f, 0});
    member.body = engine::Ref<engine::Collider>(trigger);

    // Child 0: the figure.
    engine::HumanoidLook look;
    engine::GameObject& model = engine::HumanoidRig::Build(world, &root.transform(), look, "Model");
    // Only the model is scaled, not the root. The contact sphere and the markers therefore keep
    // world units, and the height of the head has to be multiplied by figureScale by hand below.
    model.transform().SetLocalScale({s.figureScale, s.figureScale, s.figureScale});
    auto& animator = model.AddComponent<engine::Animator>(TeamUpController());
    if (isPlayer) {
        DressAsPlayer(model);
    } else {
        DressAsBot(model);
    }
    member.model = engine::Ref<engine::GameObject>(model);
    member.animator = engine::Ref<engine::Animator>(animator);

    // Child 1: the marker over the head, in the colour of the circle it holds a place in.
    const float top = 1.85f * s.figureScale;
    // The negative height turns the player's cone upside down over the head, while bots get a
    // small sphere. Both start in materials[0], the neutral colour, which the caller must have set
    // by now.
    engine::GameObject& marker =
        isPlayer ? Shape(world, "Marker", &root.transform(), engine::PrimitiveType::Cone,
                         {0, top + 0.16f, 0}, {0.16f, -0.14f, 0.16f}, gm.materials[0], true)
                 : Shape(world, "Marker", &root.transform(), engine::PrimitiveType::Sphere,
                         {0, top + 0.1f, 0}, {0.11f, 0.11f, 0.11f}, gm.materials[0], true);
    marker.AddComponent<TeamUp_DanhDau>();
    member.than = engine::Ref<engine::MeshRenderer>(marker.GetComponent<engine::MeshRenderer>());
    // At the start only the player's marker is shown. The reference in `than` is taken first, so a
    // hidden marker can still be reached.
    if (!isPlayer) marker.SetActive(false);

    // Child 2: the death marker, a red cross on the floor.
    engine::GameObject& dead = world.CreateObject("DeathMarker", &root.transform());
    for (float turn : {45.0f, -45.0f}) {
        engine::GameObject& bar =
            Shape(world, "Bar", &dead.transform(), engine::PrimitiveType::Box, {0, 0.01f, 0},
                  {0.42f, 0.01f, 0.07f}, {0.85f, 0.05f, 0.08f, 1}, true);
        bar.transform().SetLocalEulerAngles({0, turn, 0});
    }
    dead.SetActive(false);
    member.deathMarker = engine::Ref<engine::GameObject>(dead);

    // Bots punch at a third of the player's volume, so a crowd of them does not drown out the
    // player's own hits.
    member.soundPunch = engine::Ref<SoundObject>(
        MakeSoundObject(world, "AudioPunch", &root.transform(), CatalogueClip(world, "hit"), false,
                        isPlayer ? 0.9f : 0.3f));
    if (isPlayer) {
        static_cast<TeamUp_Player&>(member).soundJoin = engine::Ref<SoundObject>(
            MakeSoundObject(world, "AudioJoin", &root.transform(), TeamUpClip("team_up_join")));
    }
    return member;
}

// --- the head-up form

struct HudParts {
    // Raw pointers for use while the scene is being built; BuildTeamUpScene wraps them in Refs
    // before handing them to the managers.
    TeamUpGamePlayForm* form = nullptr;
    TeamUp_JoyStick2* joystick = nullptr;
    engine::GameObject* fakeJoystick = nullptr;
};

// Builds the form's pieces from back to front under one root, so the order of creation matters:
// the attack button comes after the joystick area it overlaps, and the ready panel comes last.
// Each piece that changes during play is stored in a field of the form.
HudParts BuildHud(engine::World& world, SceneUi& scene, FormUI id, const TeamUpSettings& s) {
    HudParts parts;
    TeamUpGamePlayForm& form = BuildGamePlayForm<TeamUpGamePlayForm>(world, scene, id);
    parts.form = &form;
    engine::Transform& root = RectOf(form).transform();

    // The wave clock: the form's clock label, larger, on its head-up pill at the top.
    form.clockPanel = form.obj_TimePanel;
    // The clock label comes with the shared form and may be absent, in which case it is simply
    // left unstyled.
    if (engine::Text* clock = form.txt_Time.Get()) {
        clock->fontSize = 120;
        clock->text = "15";
        RectOf(*clock).anchoredPosition = {0, -270};
        RectOf(*clock).sizeDelta = {300, 150};
    }
    // The places per circle, on a badge at the top left.
    engine::Image& placesPanel =
        Panel(world, "PlacesPanel", root, {175, -290}, {270, 210}, kShade, {0, 1});
    engine::Text& places = Label(world, "teamCountText", placesPanel.transform(), "0", 110, {0, 22},
                                 {270, 140}, {1.0f, 0.86f, 0.3f, 1});
    form.teamCountText = engine::Ref<engine::Text>(places);
    Label(world, "PlacesCaption", placesPanel.transform(), "PER CIRCLE", 36, {0, -70}, {270, 50});

    // The joystick area: the lower part of the screen; the ring appears under the finger.
    engine::Image& area =
        ui::CreateImage(world, "JoystickArea", root, {0, 0}, {0, 0}, {0, 0, 0, 0});
    // Stretched anchors with a zero sizeDelta make the area cover the full width and the lower 55
    // percent of any screen; a non-zero sizeDelta would be added on top. The image is fully
    // transparent and is there to take the finger.
    RectOf(area).SetAnchors({0, 0}, {1, 0.55f});
    RectOf(area).sizeDelta = {0, 0};
    const float radius = s.joystickRadius;
    auto ring = engine::Texture::Circle(128, {0.1f, 0.12f, 0.2f, 0.35f}, {0, 0, 0, 0}, 0.08f);
    auto knob = engine::Texture::Circle(128, {1, 1, 1, 0.95f}, {1, 1, 1, 0}, 0.1f);
    engine::Image& fake = ui::CreateImage(world, "FakeJoystick", area.transform(), {0, 330},
                                          {2 * radius, 2 * radius}, {1, 1, 1, 0.7f});
    fake.sprite = ring;
    // The ring and knob images let touches through, here and below, because the joystick component
    // sits on the area and must get the events itself.
    fake.raycastTarget = false;
    RectOf(fake).SetAnchors({0.5f, 0}, {0.5f, 0});
    engine::Image& fakeKnob = ui::CreateImage(world, "FakeKnob", fake.transform(), {0, 0},
                                              {radius, radius}, {1, 1, 1, 0.8f});
    fakeKnob.sprite = knob;
    fakeKnob.raycastTarget = false;
    // Hung under the fake ring so that it hides along with it. Its centre is 45 below the ring's
    // edge and it is 70 high, which leaves a gap of 10.
    engine::Image& hintBack = Panel(world, "DragHintBack", fake.transform(), {0, -radius - 45},
                                    {420, 70}, kShade, {0.5f, 0.5f});
    Label(world, "DragHint", hintBack.transform(), "DRAG TO MOVE", 40, {0, 0}, {420, 70});
    engine::Image& background = ui::CreateImage(world, "Background", area.transform(), {0, 330},
                                                {2 * radius, 2 * radius}, kWhite);
    background.sprite = ring;
    background.raycastTarget = false;
    engine::Image& handle =
        ui::CreateImage(world, "Handle", background.transform(), {0, 0}, {radius, radius}, kWhite);
    handle.sprite = knob;
    handle.raycastTarget = false;
    TeamUp_JoyStick2* stick = nullptr;
    // Mover 1 is the fixed joystick and any other value builds the floating one. Mover 2 builds it
    // too, then switches its area off in favour of the swipe mover, so the joystick references
    // filled in below are never empty.
    if (s.mover == 1) {
        // The same anchor as the fake ring, with the same offset, so the fixed ring stands in its
        // place and the fake is not needed.
        RectOf(background).SetAnchors({0.5f, 0}, {0.5f, 0});
        fake.gameObject().SetActive(false);
        stick = &area.gameObject().AddComponent<TeamUp_JoyStick2>();
    } else {
        // Anchored at the area's centre, so a finger's local point is the ring's position.
        RectOf(background).SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        auto& floating = area.gameObject().AddComponent<TeamUp_DynamicJoystick>();
        floating.moveThreshold = s.joystickMoveThreshold;
        floating.fakeJoystick = engine::Ref<engine::GameObject>(fake.gameObject());
        stick = &floating;
    }
    // Both kinds derive from TeamUp_JoyStick2, so the shared settings and references are filled in
    // once through the base pointer.
    stick->deadZone = s.joystickDeadZone;
    stick->handleRange = s.joystickHandleRange;
    stick->snapX = s.joystickSnapX;
    stick->snapY = s.joystickSnapY;
    stick->background = engine::Ref<engine::RectTransform>(RectOf(background));
    stick->handle = engine::Ref<engine::RectTransform>(RectOf(handle));
    stick->baseRect = engine::Ref<engine::RectTransform>(RectOf(area));
    // An active area would go on taking touches in the lower part of the screen while the swipe
    // mover is in charge.
    if (s.mover == 2) area.gameObject().SetActive(false);
    form.joystickArea = engine::Ref<engine::GameObject>(area.gameObject());
    parts.joystick = stick;
    parts.fakeJoystick = &fake.gameObject();

    // The attack button, bottom right.
    engine::Button& attack = MakeButton(world, root,
                                        ButtonDesc{.name = "Btn_Attack",
                                                   .caption = "PUSH",
                                                   .at = {-170, 330},
                                                   .size = {250, 250},
                                                   .color = kWhite,
                                                   .fontSize = 62,
                                                   .anchor = {1, 0}});
    if (auto* image = attack.gameObject().GetComponent<engine::Image>()) {
        image->color = palette::kPink;
        StyleButton(*image, ButtonStyle::Primary);
        // Half of the button's side of 250, which rounds the square into a full circle; change it
        // with the size.
        image->box.radius = 125;
    }
    form.attackButton = engine::Ref<engine::Button>(attack);

    // The count-down before a wave.
    engine::Image& countdown =
        Panel(world, "PanelDemNguoc", root, {0, 120}, {520, 420}, kShade, {0.5f, 0.5f});
    Label(world, "GetReady", countdown.transform(), "GET READY", 64, {0, 130}, {520, 90});
    engine::Text& number = Label(world, "demNguoc", countdown.transform(), "4", 220, {0, -40},
                                 {520, 260}, {1.0f, 0.86f, 0.3f, 1});
    form.demNguoc = engine::Ref<engine::Text>(number);
    countdown.gameObject().SetActive(false);
    form.panelDemNguoc = engine::Ref<engine::GameObject>(countdown.gameObject());

    // The wave banner, waiting above the screen.
    engine::Image& banner = Panel(world, "WavePopup", root, {0, form.bannerHiddenY}, {900, 150},
                                  {0.16f, 0.62f, 0.36f, 0.95f}, {0.5f, 1});
    engine::Text& waveText =
        Label(world, "waveText", banner.transform(), "", 76, {0, 0}, {900, 150});
    form.waveText = engine::Ref<engine::Text>(waveText);
    // The form gets the rectangle, not the object as with the other panels, because the banner
    // stays active and is hidden by its position, form.bannerHiddenY.
    form.wavePopup = engine::Ref<engine::RectTransform>(RectOf(banner));

    // The result.
    engine::RectTransform& end =
        ui::CreateElement(world, "PanelEndGame", root, {0, 200}, {900, 300});
    engine::Text& result = Label(world, "textResult", end.transform(), "", 200, {0, 0}, {900, 300});
    StyleHudText(result, 7);
    form.textResult = engine::Ref<engine::Text>(result);
    end.gameObject().SetActive(false);
    form.panelEndGame = engine::Ref<engine::GameObject>(end.gameObject());

    // The ready panel, over everything until the player is ready.
    engine::Image& tutorial =
        ui::CreateImage(world, "TutorialPanel", root, {0, 0}, {0, 0}, {0.03f, 0.04f, 0.08f, 0.6f});
    // Filling the whole root, the panel lies over the joystick area and the attack button.
    RectOf(tutorial).Stretch();
    StyleHudText(Label(world, "Title", tutorial.transform(), "TEAM UP", 130, {0, 430}, {1000, 170},
                       {1.0f, 0.86f, 0.3f, 1}),
                 6);
    Label(world, "Rule1", tutorial.transform(), "When the clock hits 0,", 58, {0, 250}, {1000, 80});
    Label(world, "Rule2", tutorial.transform(), "stand inside a circle!", 58, {0, 175}, {1000, 80});
    Label(world, "Rule3", tutorial.transform(), "Numbers show the places left.", 48, {0, 60},
          {1000, 70});
    Label(world, "Rule4", tutorial.transform(), "Drag to move. PUSH to shove.", 48, {0, -10},
          {1000, 70});
    // A child of the panel, so hiding the panel takes the button away with it.
    engine::Button& ready = MakeButton(world, tutorial.transform(),
                                       ButtonDesc{.name = "Btn_Ready",
                                                  .caption = "READY",
                                                  .at = {0, -260},
                                                  .size = {520, 170},
                                                  .color = palette::kGreen,
                                                  .fontSize = 80});
    form.readyButton = engine::Ref<engine::Button>(ready);
    form.tutorialPanel = engine::Ref<engine::GameObject>(tutorial.gameObject());
    return parts;
}

}  // namespace

// The head-up form is built first because the manager and the UI manager take references to its
// parts. `id` selects the form that BuildHud creates.
TeamUpSceneParts BuildTeamUpScene(engine::World& world, const TeamUpSettings& s, FormUI id) {
    SceneUi sceneUi = BuildSceneNavigator(world);
    HudParts hud = BuildHud(world, sceneUi, id, s);
    TeamUpGamePlayForm& form = *hud.form;

    BuildArena(world, s);

    engine::GameObject& managers = world.CreateObject("TeamUp_GameManager");
    TeamUp_GameManager& gm = managers.AddComponent<TeamUp_GameManager>();
    // A copy, made before any contestant exists, since each one keeps a pointer into it.
    gm.settings = s;
    TeamUp_UIManager& uiManager = managers.AddComponent<TeamUp_UIManager>();
    uiManager.form = engine::Ref<TeamUpGamePlayForm>(form);
    uiManager.tt = s.waveSeconds;
    uiManager.giayDemNguoc = s.countdownSeconds;
    // Colours are known before the manager wakes: the contestants' markers use them now.
    gm.materials[0] = s.neutralColor;
    // materials has the neutral colour in front, so circle i uses materials[i + 1]:
    // circleColors[2] lands in colors[2] and materials[3]. The loop runs over gm.colors, so the
    // settings must hold at least that many circle colours.
    for (std::size_t i = 0; i < gm.colors.size(); ++i) {
        gm.colors[i] = s.circleColors[i];
        gm.materials[i + 1] = s.circleColors[i];
    }
    // The settings are captured by value because the function is called during play, when the
    // reference `s` may no longer be valid. Later changes to gm.settings do not reach the circles
    // made here.
    gm.cirlePrefab = [settings = s](engine::World& w, Vec3 at) -> TeamUp_Circle& {
        return MakeCircle(w, settings, at);
    };
    gm.tutorialPanel = form.tutorialPanel;
    gm.AttackBtn = engine::Ref<engine::GameObject>(form.attackButton->gameObject());

    // Sounds and music.
    engine::Transform* audio = &world.CreateObject("Audio").transform();
    uiManager.soundBeep = engine::Ref<SoundObject>(
        MakeSoundObject(world, "Beep", audio, CatalogueClip(world, "countdown_beep")));
    uiManager.soundWhistle = engine::Ref<SoundObject>(
        MakeSoundObject(world, "Whistle", audio, TeamUpClip("team_up_whistle"), false, 0.8f));
    uiManager.soundBuzzer = engine::Ref<SoundObject>(
        MakeSoundObject(world, "Buzzer", audio, TeamUpClip("team_up_buzzer"), false, 0.8f));
    uiManager.soundWin =
        engine::Ref<SoundObject>(MakeSoundObject(world, "Win", audio, CatalogueClip(world, "win")));
    uiManager.music = engine::Ref<SoundObject>(
        MakeSoundObject(world, "Music", audio, CatalogueClip(world, "music_game"), true, 0.45f));
    gm.soundEliminate = engine::Ref<SoundObject>(
        MakeSoundObject(world, "Eliminate", audio, CatalogueClip(world, "fall"), false, 0.8f));
    // The popup callbacks outlive this function, so they hold their own Ref and check it in case
    // the music object is gone. Pausing, not stopping, lets the track go on from the same point.
    const engine::Ref<SoundObject> music = uiManager.music;
    sceneUi.navigator.session().onRevivePopupOpened = [music] {
        if (SoundObject* m = music.Get()) m->Pause();
    };
    sceneUi.navigator.session().onRevivePopupClosed = [music] {
        if (SoundObject* m = music.Get()) m->UnPause();
    };

    // The contestants.
    engine::GameObject& spawnerObject = world.CreateObject("TeamUp_SpawnPlayer");
    TeamUp_SpawnPlayer& spawner = spawnerObject.AddComponent<TeamUp_SpawnPlayer>();
    const int locations = static_cast<int>(s.spawnPoints.size());
    // Gives a spawn point index for each slot; the list stays in the spawner, where it shares its
    // slot numbers with alivePlayer.
    spawner.spawned = TeamUp_SpawnPlayer::DrawLocations(s.contestants, locations, s.playerLocation);
    TeamUp_Player* player = nullptr;
    for (int slot = 0; slot < static_cast<int>(spawner.spawned.size()) &&
                       slot < static_cast<int>(spawner.alivePlayer.size());
         ++slot) {
        const int at = spawner.spawned[static_cast<std::size_t>(slot)];
        // The first negative entry ends the list, so later slots are not built even if they hold a
        // valid index.
        if (at < 0) break;
        TeamUp_Member& m = BuildContestant(world, &spawnerObject.transform(), slot,
                                           s.spawnPoints[static_cast<std::size_t>(at)], gm);
        spawner.alivePlayer[static_cast<std::size_t>(slot)] = engine::Ref<TeamUp_Member>(&m);
        if (slot == 0) player = static_cast<TeamUp_Player*>(&m);
    }
    // The player is missing when the list is empty or starts with a negative entry. The scene is
    // still built then, but without a movement control or an action on the attack button.
    if (player != nullptr) {
        TeamUp_PlayerControl& control = player->gameObject().AddComponent<TeamUp_PlayerControl>();
        control.moveSpeed = s.playerSpeed;
        control.joystick = engine::Ref<TeamUp_JoyStick2>(hud.joystick);
        control.arenaMin = s.arenaMin;
        control.arenaMax = s.arenaMax;
        const engine::Ref<TeamUp_Player> p(player);
        SetAction(*form.attackButton, [p] {
            if (TeamUp_Player* who = p.Get()) who->Onclick_btnAttack();
        });
    }
    // Sits on the managers' object and moves the player through a reference, which is left null
    // when there is no player.
    if (s.mover == 2) {
        TeamUp_JoyStick& swipe = managers.AddComponent<TeamUp_JoyStick>();
        swipe.player = engine::Ref<engine::GameObject>(player ? &player->gameObject() : nullptr);
        swipe.speed = s.swipeSpeed;
        swipe.deadPixels = s.swipeDeadPixels;
        swipe.arenaMin = s.arenaMin;
        swipe.arenaMax = s.arenaMax;
        uiManager.swipeMover = engine::Ref<TeamUp_JoyStick>(swipe);
    }
    uiManager.realJoystick = engine::Ref<TeamUp_JoyStick2>(hud.joystick);
    // The floating joystick holds the same fake ring, so both it and the UI manager can show or
    // hide it.
    uiManager.fakeJoystick = engine::Ref<engine::GameObject>(hud.fakeJoystick);
    const engine::Ref<TeamUp_GameManager> manager(gm);
    SetAction(*form.readyButton, [manager] {
        if (TeamUp_GameManager* m = manager.Get()) m->Onclick_TapToReady();
    });

    // Camera and light.
    engine::GameObject& cameraObject = world.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.fieldOfView = s.cameraFieldOfView;
    camera.backgroundColor = {0.55f, 0.78f, 0.95f, 1};
    cameraObject.transform().SetEulerAngles({s.cameraPitch, 0, 0});
    // The camera starts at the same offset that the follow component receives below, so it does
    // not jump when following begins. Without a player it is placed relative to the origin.
    const Vec3 start = player != nullptr ? player->transform().position() : Vec3{0, 0, 0};
    cameraObject.transform().SetPosition(start + s.cameraOffset);
    auto& follow = cameraObject.AddComponent<TeamUp_CameraFollow>();
    follow.offset = s.cameraOffset;
    follow.waitPosition = s.cameraWaitPosition;
    follow.speed = s.cameraSpeed;
    follow.blend = s.cameraBlend;
    engine::GameObject& sun = world.CreateObject("Sun");
    sun.transform().SetEulerAngles({55, 25, 0});
    sun.AddComponent<engine::DirectionalLight>();
    // The pointers refer to objects created in the world and are valid only as long as those
    // objects exist.
    return {&gm, &uiManager, &form};
}

}  // namespace game
