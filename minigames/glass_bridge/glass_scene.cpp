/*
 * Assembles the playable glass bridge scene in code: interface form, surroundings, start platform,
 * player, bots, cameras, sounds and managers. BuildGlassScene is the entry point; the builders
 * before it each create one part and return the component that later parts refer to. Tuning values
 * come from one GlassSettings record and are copied into the components, while the season count
 * decides how long the surroundings are. Order matters, because references run between the parts:
 * the form comes before the hub, the start platform before the player and bots, and the player
 * before the cameras. Links that point back to something built later, such as the player's camera
 * and joystick, are filled in once the target exists.
 */
#include "minigames/glass_bridge/glass_scene.h"

#include <string>

#include <fmt/format.h>

#include "common/humanoid_setup.h"
#include "common/prop_shadow.h"
#include "common/ui_helpers.h"
#include "minigames/glass_bridge/glass_bots.h"
#include "minigames/glass_bridge/glass_bridge.h"
#include "minigames/glass_bridge/glass_cameras.h"
#include "minigames/glass_bridge/glass_hub.h"
#include "minigames/glass_bridge/glass_player.h"
#include "minigames/glass_bridge/glass_rules.h"
#include "minigames/glass_bridge/glass_sound.h"
#include "minigames/glass_bridge/glass_ui.h"
#include "platform/anim/animator.h"
#include "platform/anim/humanoid_controller.h"
#include "platform/anim/humanoid_rig.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "shell/core/data_manager.h"
#include "shell/core/sound.h"
#include "shell/kit/player_look.h"
#include "shell/scene_setup.h"
#include "shell/ui_kit.h"

namespace GlassGame3 {
namespace {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
namespace ui = engine::ui;
using game::RectOf;

const Vec4 kWhite = game::palette::kWhite;
const Vec4 kPanel = game::palette::kShade;
const Vec4 kPink = game::palette::kPink;
const Vec4 kTeal = game::palette::kTeal;

// Makes a coloured primitive for scenery. No collider is requested here, so callers whose object
// must stop or catch something add one to the returned object, as the water, the start floor and
// the barrier do.
engine::GameObject& Solid(engine::World& world, const std::string& name, engine::Transform* parent,
                          engine::PrimitiveType type, Vec3 at, Vec3 scale, Vec4 color,
                          Vec4 emission = {0, 0, 0, 0}) {
    engine::Material material;
    material.color = color;
    material.emission = emission;
    // Derived from alpha so that callers cannot forget it: the barrier's 0.55 makes a see-through
    // material, while colours with alpha 1 stay opaque.
    material.transparent = color.a < 1.0f;
    return game::MakeSolid(world, name, parent, engine::Mesh::Primitive(type), at, scale, material);
}

// --- interface helpers (reference units of a 1080 x 1920 canvas) ---------------------------

engine::Text& Label(engine::World& world, const std::string& name, engine::Transform& parent,
                    const std::string& text, float size, Vec2 at, Vec2 box, Vec4 color = kWhite) {
    return game::MakeLabel(world, parent,
                           {.name = name,
                            .text = text,
                            .at = at,
                            .size = box,
                            .fontSize = size,
                            .color = color,
                            .bold = true});
}

// Gives a set of elements a common parent that fills its own parent, so children can be anchored
// to the screen's edges. Its CanvasGroup lets the set be treated as one.
engine::RectTransform& Group(engine::World& world, const std::string& name,
                             engine::Transform& parent) {
    engine::RectTransform& g = ui::CreateElement(world, name, parent);
    g.Stretch();
    g.gameObject().AddComponent<engine::CanvasGroup>();
    return g;
}

engine::Button& RoundButton(engine::World& world, const std::string& name,
                            engine::Transform& parent, Vec2 at, float size, Vec4 color,
                            const std::string& text, float textSize) {
    engine::Button& b = ui::CreateButton(world, name, parent, at, {size, size});
    // The kit's button look, round, with its press punch.
    if (auto* image = b.gameObject().GetComponent<engine::Image>()) {
        image->color = color;
        game::StyleButton(*image, game::ButtonStyle::Secondary);
        // Half the side turns the square into a circle: a 230 unit button gets a radius of 115. It
        // is set after StyleButton, so this value is the one that stays.
        image->box.radius = size * 0.5f;
    }
    Label(world, "Label", b.transform(), text, textSize, {0, 0}, {size, size});
    b.gameObject().AddComponent<game::PressPunch>();
    return b;
}

engine::Button& WideButton(engine::World& world, const std::string& name, engine::Transform& parent,
                           Vec2 at, Vec2 size, Vec4 color, const std::string& text,
                           float textSize) {
    return game::MakeButton(world, parent,
                            {.name = name,
                             .caption = text,
                             .at = at,
                             .size = size,
                             .color = color,
                             .fontSize = textSize});
}

engine::Image& Panel(engine::World& world, const std::string& name, engine::Transform& parent,
                     Vec2 at, Vec2 size, Vec4 color = kPanel) {
    engine::Image& p = ui::CreateImage(world, name, parent, at, size, color);
    // Panels are only for show, so they must not catch touches meant for the controls or the game
    // behind them.
    p.raycastTarget = false;
    game::StyleHudPanel(p);
    return p;
}

// A panel with a line of text, as the tutorials show them.
engine::GameObject& Hint(engine::World& world, const std::string& name, engine::Transform& parent,
                         const std::string& text, Vec2 at, Vec2 size = {900, 170}) {
    engine::Image& p = Panel(world, name, parent, at, size);
    Label(world, "Text", p.transform(), text, 58, {0, 0}, size);
    // Hints start hidden and are switched on when their moment comes; a caller that wants one
    // visible from the outset has to activate it itself.
    p.gameObject().SetActive(false);
    return p.gameObject();
}

// Extends the shared game-play form with this game's own canvases and stores a reference to each
// part that other code drives. Elements created later lie over earlier siblings, so the creation
// order is also the layering: controls, prompts, tutorials, the chooser, then the test buttons.
// Reordering the blocks changes what covers what.
GlassGamePlayForm& BuildForm(engine::World& world, game::SceneUi& scene, game::FormUI id,
                             const GlassSettings& s) {
    GlassGamePlayForm& form = game::BuildGamePlayForm<GlassGamePlayForm>(world, scene, id);
    engine::Transform& root = RectOf(form).transform();
    const Vec2 top{0.5f, 1.0f};

    // --- the main canvas: clock, hint, the chooser's button
    engine::RectTransform& main = Group(world, "CanvasMain", root);
    // Puts the canvas beneath whatever the shared form already contains, so the parts built by
    // BuildGamePlayForm stay on top of it.
    main.transform().SetAsFirstSibling();
    form.canvasMain = engine::Ref<engine::GameObject>(main.gameObject());
    // The clock moves into the main canvas, its head-up pill first (under it).
    if (engine::GameObject* pill = form.obj_TimePanel.Get())
        pill->transform().SetParent(&main.transform(), false);
    // The shared form may come without a clock, so it is tested first. The starting text uses the
    // same time limit that BuildGlassScene later hands to ManageUIGlass as its countdown, so both
    // begin from one value.
    if (engine::Text* clock = form.txt_Time.Get()) {
        clock->fontSize = 100;
        clock->text = FormatClock(s.timeLimit);
        clock->transform().SetParent(&main.transform(), false);
        // Anchors come before the position because the position is measured from them: with both
        // at the top centre, -270 means 270 units below the top edge whatever the screen's height.
        RectOf(*clock).SetAnchors(top, top);
        RectOf(*clock).anchoredPosition = {0, -270};
        RectOf(*clock).sizeDelta = {420, 140};
    }
    // The glow shares the hint button's centre and is created before it, so it lies underneath. At
    // 330 units against the button's 230 it shows as a ring 50 units wide around the button.
    // Moving one means moving the other.
    engine::Image& glow = ui::CreateImage(world, "imgHintGlow", main.transform(), {-170, 620},
                                          {330, 330}, {1.0f, 0.9f, 0.3f, 0.75f});
    glow.sprite = engine::Texture::Radial(64, {1, 1, 1, 1}, {1, 1, 1, 0});
    glow.raycastTarget = false;
    // Same corner anchors as the hint button. With different ones the two would drift apart on
    // screens of other proportions.
    RectOf(glow).SetAnchors({1, 0}, {1, 0});
    glow.gameObject().SetActive(false);
    form.fxHint = engine::Ref<engine::Image>(glow);
    engine::Button& hint = RoundButton(world, "ButtonHint", main.transform(), {-170, 620}, 230,
                                       game::palette::kOrange, "HINT", 54);
    RectOf(hint).SetAnchors({1, 0}, {1, 0});
    hint.gameObject().AddComponent<engine::CanvasGroup>();
    game::AddAdBadge(world, hint);
    // AddAdBadge hands back no reference here, so the badge is looked up by its name. If the name
    // does not match, hintAdBadge stays empty, and users of it must allow for that.
    if (engine::Transform* badge = hint.transform().Find("AdBadge"))
        form.hintAdBadge = engine::Ref<engine::GameObject>(badge->gameObject());
    form.btHint = engine::Ref<engine::Button>(hint);
    engine::Button& settings = WideButton(world, "ButtonControl", main.transform(), {-170, -150},
                                          {280, 90}, {0.15f, 0.18f, 0.26f, 0.9f}, "CONTROLS", 40);
    RectOf(settings).SetAnchors({1, 1}, {1, 1});
    form.btSettings = engine::Ref<engine::Button>(settings);

    // --- the control canvas: joystick and jump button
    engine::RectTransform& control = Group(world, "CanvasControl", root);
    form.canvasControl = engine::Ref<engine::GameObject>(control.gameObject());
    // One texture serves the resting joystick, the base and the knob; each image tints it with its
    // own alpha (0.25, 0.3 and 0.8).
    const auto ring = engine::Texture::Circle(128, {1, 1, 1, 1}, {1, 1, 1, 0}, 0.08f);
    // A stand-still picture that shows where to drag. It takes no touches and is separate from the
    // working joystick, so it can be hidden without affecting the base and knob.
    engine::Image& fake = ui::CreateImage(world, "FakeJoy", control.transform(), {-230, -640},
                                          {300, 300}, {1, 1, 1, 0.25f});
    fake.sprite = ring;
    fake.raycastTarget = false;
    Label(world, "Text", fake.transform(), "DRAG", 46, {0, 0}, {300, 300}, {1, 1, 1, 0.8f});
    form.fakeJoy = engine::Ref<engine::GameObject>(fake.gameObject());
    engine::Image& base =
        ui::CreateImage(world, "JoyBase", control.transform(), {0, 0}, {320, 320}, {1, 1, 1, 0.3f});
    base.sprite = ring;
    base.raycastTarget = false;
    // The knob is a child of the base, so its position is an offset from the base's centre and it
    // moves along wherever the base is placed.
    engine::Image& knob =
        ui::CreateImage(world, "JoyKnob", base.transform(), {0, 0}, {140, 140}, {1, 1, 1, 0.8f});
    knob.sprite = ring;
    knob.raycastTarget = false;
    // Hiding the base hides the knob with it, so one switch on joyBase shows or removes the whole
    // joystick.
    base.gameObject().SetActive(false);
    form.joyBase = engine::Ref<engine::GameObject>(base.gameObject());
    form.joyKnob = engine::Ref<engine::GameObject>(knob.gameObject());
    engine::Button& jump =
        RoundButton(world, "ButtonJump", control.transform(), {-200, 300}, 270, kTeal, "JUMP", 64);
    // Anchored to the bottom right like the hint button. Taking positions as centres, the jump
    // button reaches up to 300 + 135 = 435 and the hint's glow down to 620 - 165 = 455, which
    // leaves 20 units between them. Check this when changing either size.
    RectOf(jump).SetAnchors({1, 0}, {1, 0});
    form.buttonJump = engine::Ref<engine::Button>(jump);

    // --- the start prompt and the banner
    engine::GameObject& start =
        Hint(world, "ButtonStart", root, "TOUCH TO START", {0, -420}, {760, 150});
    // Hint returned the panel hidden, but this prompt has to be on screen as soon as the scene
    // opens.
    start.SetActive(true);
    form.btStart = engine::Ref<engine::GameObject>(start);
    engine::Text& banner =
        Label(world, "Banner", root, "GO!", 150, {0, 250}, {1000, 220}, {1.0f, 0.9f, 0.3f, 1});
    game::StyleHudText(banner, 6);
    banner.gameObject().SetActive(false);
    form.txtBanner = engine::Ref<engine::Text>(banner);

    // --- the joystick-and-jump tutorial
    engine::RectTransform& tut1 = ui::CreateElement(world, "CanvasTutorial", root);
    // The canvas and each hint in it have their own active flag, and both start off. A hint
    // appears only when the canvas and that hint are on. The three instruction hints share the
    // place (0, 330), so they are meant to be shown one at a time.
    tut1.Stretch();
    form.canvasTutorial = engine::Ref<engine::GameObject>(tut1.gameObject());
    form.tutJoystick = engine::Ref<engine::GameObject>(
        Hint(world, "TutJoystick", tut1.transform(), "DRAG ANYWHERE TO WALK", {0, 330}));
    form.tutBtJump = engine::Ref<engine::GameObject>(
        Hint(world, "TutBtJump", tut1.transform(), "TAP JUMP TO JUMP", {0, 330}));
    form.tutUseBoth = engine::Ref<engine::GameObject>(
        Hint(world, "TutUseBoth", tut1.transform(), "HOLD THE DRAG AND TAP JUMP", {0, 330}));
    engine::GameObject& aur =
        Hint(world, "TutAUR", tut1.transform(), "ARE YOU READY?", {0, 120}, {800, 420});
    // The button is a child of the question's panel, so it appears and vanishes with it and needs
    // no switching of its own.
    engine::Button& ok =
        WideButton(world, "ButtonOK", aur.transform(), {0, -120}, {360, 130}, kTeal, "OK", 64);
    form.btOK = engine::Ref<engine::Button>(ok);
    form.tutAUR = engine::Ref<engine::GameObject>(aur);
    tut1.gameObject().SetActive(false);

    // --- the swipe tutorial
    engine::RectTransform& tut2 = ui::CreateElement(world, "CanvasTutorial2", root);
    // Built like the joystick tutorial: canvas and hints have separate flags, and both must be on
    // for a hint to show.
    tut2.Stretch();
    form.canvasTut2 = engine::Ref<engine::GameObject>(tut2.gameObject());
    engine::GameObject& drag =
        Hint(world, "TutDrag", tut2.transform(), "SWIPE UP TO JUMP AHEAD", {0, 330}, {900, 260});
    // A child of the hint, so the arrow follows the hint's visibility; at y 200 it stands above
    // the panel, whose upper edge is at 130.
    Label(world, "Arrow", drag.transform(), "^", 120, {0, 200}, {200, 200}, {1, 0.9f, 0.3f, 1});
    form.tutDrag = engine::Ref<engine::GameObject>(drag);
    engine::GameObject& aur2 =
        Hint(world, "CanvasAur", tut2.transform(), "ARE YOU READY?", {0, 120}, {800, 420});
    engine::Button& ok2 =
        WideButton(world, "ButtonOK2", aur2.transform(), {0, -120}, {360, 130}, kTeal, "OK", 64);
    form.btOK2 = engine::Ref<engine::Button>(ok2);
    form.canvasAur = engine::Ref<engine::GameObject>(aur2);
    tut2.gameObject().SetActive(false);

    // --- the control chooser
    engine::RectTransform& chooser = ui::CreateElement(world, "PanelSetting", root);
    chooser.Stretch();
    engine::Button& backdrop =
        ui::CreateButton(world, "ButtonBigClose", chooser.transform(), {0, 0}, {0, 0});
    // The zero size given at creation is replaced here by the size of the whole chooser. Being
    // created before the box, the backdrop lies under it and is what a tap outside the box meets.
    RectOf(backdrop).Stretch();
    if (auto* image = backdrop.gameObject().GetComponent<engine::Image>())
        image->color = {0, 0, 0, 0.55f};
    form.buttonBigClose = engine::Ref<engine::Button>(backdrop);
    engine::Image& box = ui::CreateImage(world, "Box", chooser.transform(), {0, 0}, {900, 900},
                                         {0.1f, 0.12f, 0.2f, 0.97f});
    game::StylePanel(box);
    Label(world, "Title", box.transform(), "CHOOSE CONTROLS", 70, {0, 340}, {860, 120});
    engine::Button& c1 = WideButton(world, "ButtonControl1", box.transform(), {0, 120}, {700, 170},
                                    kTeal, "JOYSTICK + JUMP", 56);
    engine::Button& c2 = WideButton(world, "ButtonControl2", box.transform(), {0, -110}, {700, 170},
                                    kPink, "SWIPE", 56);
    // A child of the swipe button, so it is placed relative to it. The button's right edge is at
    // 350 and the pointer, 140 wide and centred at 420, begins exactly there. It ends at 490,
    // which is 40 past the box's edge at 450.
    engine::Text& pointer =
        Label(world, "Pointer", c2.transform(), "<", 110, {420, 0}, {140, 170}, {1, 0.9f, 0.3f, 1});
    pointer.gameObject().SetActive(false);
    form.control2Pointer = engine::Ref<engine::GameObject>(pointer.gameObject());
    engine::Button& close = WideButton(world, "ButtonSmallClose", box.transform(), {0, -330},
                                       {300, 110}, {0.3f, 0.32f, 0.4f, 1}, "CLOSE", 48);
    form.buttonControl1 = engine::Ref<engine::Button>(c1);
    form.buttonControl2 = engine::Ref<engine::Button>(c2);
    form.buttonSmallClose = engine::Ref<engine::Button>(close);
    form.panelSetting = engine::Ref<engine::GameObject>(chooser.gameObject());
    // Switching off the root hides backdrop and box together, so the backdrop cannot swallow
    // touches while the chooser is closed.
    chooser.gameObject().SetActive(false);

    // --- the test panel, behind a hidden button in the top-left corner
    engine::Button& cheat = ui::CreateButton(world, "ButtonCheat", root, {90, -90}, {160, 160});
    RectOf(cheat).SetAnchors({0, 1}, {0, 1});
    // Alpha zero makes the button invisible, while the button itself stays in place and active.
    if (auto* image = cheat.gameObject().GetComponent<engine::Image>()) image->color = {0, 0, 0, 0};
    engine::RectTransform& tests = Group(world, "PanelCheat", root);
    const char* names[] = {"ButtonCheatWin", "ButtonCheatShot", "ButtonCheatSwitch",
                           "ButtonCheatSteer"};
    const char* captions[] = {"WIN", "GOT SHOT", "SWITCH CONTROL", "SWIPE STEER"};
    // Names and captions are paired by index, so both arrays need the same order and at least as
    // many entries as the loop's limit. The buttons stand at heights 520, 400, 280 and 160. Unlike
    // the other buttons they get no reference on the form, so their object names are what
    // identifies them.
    for (int k = 0; k < 4; ++k) {
        WideButton(world, names[k], tests.transform(), {-300, 520.0f - 120.0f * k}, {380, 100},
                   game::palette::kDim, captions[k], 36);
    }
    form.panelCheat = engine::Ref<engine::GameObject>(tests.gameObject());
    return form;
}

// --- the world -------------------------------------------------------------------------------

void BuildEnvironment(engine::World& world, const GlassSettings& s, int pairs) {
    // Sizes the surroundings from the number of pairs. With a spacing of 4, 7 pairs and a goal
    // depth of 6, the length is 4 * 10 + 6 = 46 and the middle is 19. Half the length cancels out
    // at the near end, so the water begins at z = -44 for any bridge and ends at length + 36, here
    // 82.
    const float length = s.distancePerG * static_cast<float>(pairs + 3) + s.goalDepth;
    const float mid = 0.5f * length - 4.0f;
    // The water far below, and the zone above it where a fall counts.
    engine::GameObject& water =
        Solid(world, "fallGround", nullptr, engine::PrimitiveType::Box, {0, s.waterY - 0.5f, mid},
              {80, 1, length + 80}, {0.05f, 0.2f, 0.35f, 1}, {0.0f, 0.03f, 0.06f, 0});
    // The box is 1 thick and its centre is 0.5 below waterY, so the surface of this collider lies
    // exactly at waterY.
    water.AddComponent<engine::BoxCollider>();
    engine::GameObject& zone = world.CreateObject("triggerFall");
    zone.SetTag("triggerFall");
    // Centre and height together fill the space from waterY up to fallZoneY. With -20 and -6 the
    // centre is -13 and the height 14. fallZoneY must be above waterY, or the size turns negative.
    zone.transform().SetPosition({0, 0.5f * (s.fallZoneY + s.waterY), mid});
    auto& zoneBox = zone.AddComponent<engine::BoxCollider>();
    // As a trigger it reports a falling figure without holding it up. It reaches 10 less than the
    // water at each side and end, so whatever passes through it has water below.
    zoneBox.SetIsTrigger(true);
    zoneBox.SetSize({60, s.fallZoneY - s.waterY, length + 60});
    // The two towers the bridge spans between, and the lamps along it.
    const Vec4 concrete{0.13f, 0.14f, 0.19f, 1};
    // waterY has to be negative, since -waterY is the tower's height. With -20 the centre is -10.4
    // and the tower runs from -20.4 to -0.4. The start floor's underside is at -0.5, so the two
    // overlap by 0.1 and no gap shows.
    Solid(world, "TowerStart", nullptr, engine::PrimitiveType::Box,
          {0, 0.5f * s.waterY - 0.4f, -2.5f},
          {s.startPlatformWidth + 1.0f, -s.waterY, s.startPlatformDepth + 3.0f}, concrete);
    // Half a spacing past the position pairs * distancePerG: with a spacing of 4 and 7 pairs, 30.
    // The goal tower begins 0.5 beyond this, and the last pair of lamps stands right on it.
    const float goalZ = s.distancePerG * (static_cast<float>(pairs) + 0.5f);
    Solid(world, "TowerGoal", nullptr, engine::PrimitiveType::Box,
          {0, 0.5f * s.waterY - 0.6f, goalZ + 0.5f * s.goalDepth + 1.0f},
          {s.goalWidth + 1.0f, -s.waterY, s.goalDepth + 1.0f}, concrete);
    // Places the side rails just outside the panes. With paneX 1.2 and a width of 1.6 the pane
    // ends at 2.0 and the rail's centre is at 2.25; the rail is 0.18 wide, so 0.16 stays free
    // between them.
    const float railX = s.paneX + 0.5f * s.paneWidth + 0.25f;
    // The rails run from 0.25 inside the start platform's edge to 0.25 past goalZ. With a platform
    // depth of 6 and goalZ 30 the length is 27.5 and the centre 16.5, so they span 2.75 to 30.25.
    // The length and the centre used below must be changed together.
    const float railLength = goalZ - 0.5f * s.startPlatformDepth + 0.5f;
    for (float side : {-1.0f, 1.0f}) {
        Solid(world, "Rail", nullptr, engine::PrimitiveType::Box,
              {side * railX, -0.22f, 0.5f * s.startPlatformDepth + 0.5f * railLength - 0.25f},
              {0.18f, 0.2f, railLength}, s.frameColor);
    }
    Solid(world, "RailMiddle", nullptr, engine::PrimitiveType::Box,
          {0, -0.22f, 0.5f * s.startPlatformDepth + 0.5f * railLength - 0.25f},
          {0.14f, 0.16f, railLength}, s.frameColor);
    // The bound is inclusive, giving one row more than there are pairs: 7 pairs get 8 rows of two
    // lamps. Both lamps of a row share one name, so a search by name cannot tell left from right;
    // the tag marks them as a group.
    for (int k = 0; k <= pairs; ++k) {
        for (float side : {-1.0f, 1.0f}) {
            const float z = s.distancePerG * (static_cast<float>(k) + 0.5f);
            engine::GameObject& lamp = world.CreateObject(fmt::format("Lamp_{}", k));
            lamp.SetTag("light");
            lamp.transform().SetPosition({side * (railX + 0.6f), 0, z});
            Solid(world, "Pole", &lamp.transform(), engine::PrimitiveType::Cylinder, {0, 1.1f, 0},
                  {0.08f, 1.1f, 0.08f}, s.frameColor);
            // The bulb looks lit through its emission colour; no light component is added, so a
            // lamp's cost is its two meshes.
            Solid(world, "Bulb", &lamp.transform(), engine::PrimitiveType::Sphere, {0, 2.3f, 0},
                  {0.3f, 0.3f, 0.3f}, {1, 0.95f, 0.7f, 1}, {1, 0.85f, 0.5f, 0});
        }
    }
}

// The start platform: children 0 and 1 are its corner posts (the blow-up takes them), then the
// floor, the two start posts and the barrier at the start line.
ManageGlassObj& BuildStartPlatform(engine::World& world, const GlassSettings& s) {
    // The root stays at the world's origin, so the z values used for the rails and towers can be
    // measured straight from the platform's centre.
    engine::GameObject& root = world.CreateObject("GroundStart");
    const float hw = 0.5f * s.startPlatformWidth;
    const float hd = 0.5f * s.startPlatformDepth;
    const Vec4 post{0.9f, 0.3f, 0.5f, 1};
    game::AddPropShadow(Solid(world, "PostL", &root.transform(), engine::PrimitiveType::Box,
                              {-hw + 0.2f, 0.5f, hd - 0.2f}, {0.3f, 1.0f, 0.3f}, post),
                        {.spread = 1.8f});
    game::AddPropShadow(Solid(world, "PostR", &root.transform(), engine::PrimitiveType::Box,
                              {hw - 0.2f, 0.5f, hd - 0.2f}, {0.3f, 1.0f, 0.3f}, post),
                        {.spread = 1.8f});
    // The floor is 0.5 thick and centred at -0.25, so its top is at y = 0. The posts, the player
    // and the bots are placed on that assumption.
    engine::GameObject& floor =
        Solid(world, "StartFloor", &root.transform(), engine::PrimitiveType::Box, {0, -0.25f, 0},
              {s.startPlatformWidth, 0.5f, s.startPlatformDepth}, {0.85f, 0.78f, 0.62f, 1});
    floor.AddComponent<engine::BoxCollider>();
    // Raised so that the strip fills y 0 to 0.01; lying flush with the floor's top it would
    // flicker against it.
    Solid(world, "StartLine", &root.transform(), engine::PrimitiveType::Box, {0, 0.005f, hd - 0.1f},
          {s.startPlatformWidth, 0.01f, 0.2f}, {0.95f, 0.95f, 0.95f, 1});
    for (float side : {-1.0f, 1.0f}) {
        // An empty marker without a mesh, found by its tag. Each one is in line with a column of
        // panes, at plus or minus paneX, and 0.7 behind the platform's front edge.
        engine::GameObject& p = world.CreateObject("StartPost", &root.transform());
        p.SetTag("startPost");
        p.transform().SetLocalPosition({side * s.paneX, 0, hd - 0.7f});
    }
    engine::GameObject& border =
        Solid(world, "Border", &root.transform(), engine::PrimitiveType::Box, {0, 0.5f, hd + 0.05f},
              {s.startPlatformWidth, 1.0f, 0.1f}, {0.95f, 0.2f, 0.25f, 0.55f});
    auto& wall = border.AddComponent<engine::BoxCollider>();
    // The collider's size is scaled by the object, which is 1 high, so the wall is 4 high around y
    // = 0.5, from -1.5 to 2.5. The visible panel ends at 1.0; the extra height keeps a jump from
    // clearing it.
    wall.SetSize({1, 4, 1});
    ManageEnviGlass& envi = root.AddComponent<ManageEnviGlass>();
    envi.border = engine::Ref<engine::GameObject>(border);
    ManageGlassObj& start = root.AddComponent<ManageGlassObj>();
    // The platform carries the same component as the bridge's parts, and this flag is what marks
    // it as the starting one.
    start.isStartPlatform = true;
    return start;
}

// Builds the visible body under a root that carries colliders and scripts. The looks follow from
// the seed alone, so a given bot looks the same in every play. The seed must not be negative,
// since it indexes the skin table: seed 0, the player, takes the first tone, and so does seed 4,
// which is bot 3.
engine::GameObject& BuildFigure(engine::World& world, engine::Transform* parent, int seed,
                                bool isPlayer) {
    engine::HumanoidLook look;
    static constexpr Vec4 kSkins[] = {{0.96f, 0.78f, 0.64f, 1},
                                      {0.82f, 0.6f, 0.45f, 1},
                                      {0.55f, 0.38f, 0.26f, 1},
                                      {0.98f, 0.84f, 0.72f, 1}};
    look.SetColor(engine::RigColorSlot::Skin, kSkins[seed % 4]);
    // The modulus is one less than the number of styles, so the last style in the enumeration is
    // never picked by a seed.
    look.hairStyle = static_cast<engine::HairStyle>(seed % (engine::kHairStyleCount - 1));
    engine::GameObject& model = engine::HumanoidRig::Build(world, parent, look, "Model");
    // Both callers fetch this animator and dereference it unchecked, so it has to be added for
    // every figure.
    model.AddComponent<engine::Animator>(engine::HumanoidTriggerController());
    if (isPlayer) {
        game::DressAsPlayer(model);
    } else {
        game::DressAsBot(model);
    }
    return model;
}

// Splits the player into a root, with body, capsule and script, and a child model that is only
// looked at. The root's origin is at the feet. The tuning values are handed over once, so later
// changes to the settings do not reach a player that is already built.
ManagePlayerGlass& BuildPlayer(engine::World& world, const GlassSettings& s,
                               ManageGlassObj& start) {
    engine::GameObject& root = world.CreateObject("Player");
    root.SetTag("player");
    // Starts slightly above the floor's top at y = 0, so the capsule does not begin inside it and
    // get pushed out.
    root.transform().SetPosition({0, 0.02f, -0.6f});
    auto& body = root.AddComponent<engine::Rigidbody>();
    // Without this a collision would tip the capsule over; turning the figure is left to code.
    body.SetFreezeRotation(true);
    body.SetMass(1.0f);
    auto& capsule = root.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(s.bodyRadius);
    capsule.SetHeight(s.bodyHeight);
    capsule.SetCenter({0, 0.5f * s.bodyHeight, 0});
    engine::GameObject& model = BuildFigure(world, &root.transform(), 0, true);
    ManagePlayerGlass& p = root.AddComponent<ManagePlayerGlass>();
    p.moveSpeed = s.moveSpeed;
    p.forceUp = s.forceUp;
    p.ratioForceMove = s.ratioForceMove;
    p.ratioForceUp = s.ratioForceUp;
    p.detectGround = s.detectGround;
    p.limitTimeStay = s.limitTimeStay;
    p.landClampSpeed = s.landClampSpeed;
    p.minForceDistance = s.minSwipe;
    p.jumpSwipe = s.jumpSwipe;
    p.jumpCarry = s.jumpCarry;
    p.body = engine::Ref<engine::Rigidbody>(body);
    p.animator = engine::Ref<engine::Animator>(*model.GetComponent<engine::Animator>());
    p.figure = engine::Ref<engine::GameObject>(model);
    p.startGround = engine::Ref<ManageGlassObj>(start);
    p.sound = engine::Ref<game::SoundObject>(MakeSound(
        world, "PlayerSound", &root.transform(), {"fall", "glass_land", "jump", "glass_splash"}));
    game::SoundObject& steps =
        MakeSound(world, "AudioMove", &root.transform(), {"footstep"}, true, 0.7f);
    // With the object switched off and set to play on awake, activating it starts the footsteps
    // and deactivating it stops them, so no separate play call is needed.
    steps.playOnAwake = true;
    steps.gameObject().SetActive(false);
    p.audioMove = engine::Ref<game::SoundObject>(steps);
    return p;
}

// Builds bot k at its waiting place with its speed and its offset in the queue. The offset's x
// cycles through -0.25, 0 and 0.25, and its z falls by 0.75 for each second bot through integer
// division: bot 5 gets 0.25 and -1.5. For bots 0 to 6 no two offsets are equal.
ManageBotGlass& BuildBot(engine::World& world, const GlassSettings& s, engine::Transform& parent,
                         int k, ManageGlassObj& start) {
    engine::GameObject& root = world.CreateObject(fmt::format("Bot_{}", k), &parent);
    root.SetTag("bot");
    // Spreads seven bots evenly from -2.7 to 2.7. Odd ones stand 0.45 further back, which makes
    // two staggered rows behind the player at z = -0.6. More bots would go on to the right, off
    // the centred layout.
    const float x = -2.7f + 0.9f * static_cast<float>(k);
    root.transform().SetPosition({x, 0, -1.2f - 0.45f * static_cast<float>(k % 2)});
    // A trigger of its own, with no body: bots pass through everyone and push nobody.
    auto& capsule = root.AddComponent<engine::CapsuleCollider>();
    capsule.SetIsTrigger(true);
    capsule.SetRadius(s.bodyRadius);
    capsule.SetHeight(s.bodyHeight);
    capsule.SetCenter({0, 0.5f * s.bodyHeight, 0});
    engine::GameObject& model = BuildFigure(world, &root.transform(), k + 1, false);
    ManageBotGlass& bot = root.AddComponent<ManageBotGlass>();
    const std::size_t n = s.botSpeeds.size();
    // Speeds are dealt out in turn: with three in the list, bots 0 to 6 get entries 0, 1, 2, 0, 1,
    // 2, 0. The test for an empty list also avoids a division by zero in the modulus.
    bot.unitMoveSpeed = n > 0 ? s.botSpeeds[static_cast<std::size_t>(k) % n] : 60.0f;
    bot.jumpStartVelocityY = s.botJumpVelocityY;
    bot.jumpDuration = s.botJumpDuration;
    bot.comebackBase = s.botComebackBase;
    bot.waterY = s.waterY;
    bot.startGround = engine::Ref<ManageGlassObj>(start);
    // Bots queue behind the two posts instead of standing in one another.
    bot.postOffset = {0.25f * static_cast<float>(k % 3 - 1), 0, -0.75f * static_cast<float>(k / 2)};
    bot.animator = engine::Ref<engine::Animator>(*model.GetComponent<engine::Animator>());
    bot.sound = engine::Ref<game::SoundObject>(MakeSound(
        world, "BotSound", &root.transform(), {"fall", "glass_land", "glass_splash"}, false, 0.6f));
    return bot;
}

}  // namespace

// Builds everything into the given world and wires it together. The result holds plain pointers to
// components that live in that world, so they are good only as long as their objects exist.
GlassSceneParts BuildGlassScene(engine::World& world, const GlassSettings& s, game::FormUI id) {
    game::SceneUi sceneUi = game::BuildSceneNavigator(world);
    GlassGamePlayForm& form = BuildForm(world, sceneUi, id, s);

    // Without a data manager the scene is built as for a first season instead of failing.
    const int seasons =
        game::DataManager::ins ? game::DataManager::ins->gameSave.victoryAllCount : 0;
    // Deliberately a copy: SetupLevelData may write currentLevel, and working out the scene's size
    // must not alter the shared record. A reference here would let building the scene change the
    // player's progress.
    UserData sizing = UserData::Instance();
    const LevelData level = SetupLevelData(sizing, seasons);

    engine::GameObject& hubObject = world.CreateObject("GlassGameHandle");
    GlassGameHandle& hub = hubObject.AddComponent<GlassGameHandle>();
    hub.settings = s;
    hub.gravity = s.gravity;
    hub.frameRate = s.frameRate;
    hub.canvasMain = form.canvasMain;
    hub.canvasTutorial = form.canvasTutorial;
    hub.canvasControl = form.canvasControl;
    hub.fakeJoy = form.fakeJoy;
    // The form holds the button component while the hub wants its object, so the reference is
    // converted, and left empty if there is no button.
    if (form.buttonJump)
        hub.buttonJump = engine::Ref<engine::GameObject>(form.buttonJump->gameObject());

    engine::GameObject& sun = world.CreateObject("DirectionalLight");
    sun.SetTag("directLight");
    sun.transform().SetEulerAngles({55, -25, 0});
    sun.AddComponent<engine::DirectionalLight>();

    // The surroundings are sized for this number of pairs, but GenGlass below is not handed the
    // number. The bridge it makes has to have the same count, or the rails, lamps and goal tower
    // will not line up with the panes.
    BuildEnvironment(world, s, level.numOfGround);
    ManageGlassObj& start = BuildStartPlatform(world, s);
    engine::GameObject& gen = world.CreateObject("GenGlass");
    GenGlass& genGlass = gen.AddComponent<GenGlass>();
    genGlass.settings = s;
    genGlass.groundStart = engine::Ref<engine::GameObject>(start.gameObject());
    // Not under the builder: its children are the bridge's parts, in order.
    genGlass.sound = engine::Ref<game::SoundObject>(
        MakeSound(world, "BlowUpSound", nullptr, {"glass_shatter_all"}));

    ManagePlayerGlass& player = BuildPlayer(world, s, start);

    engine::GameObject& bots = world.CreateObject("Bots");
    hub.bots = engine::Ref<engine::GameObject>(bots);
    ManageGenBotGlass& genBots = bots.AddComponent<ManageGenBotGlass>();
    // Builds the largest allowed number of bots whatever level.numOfBot says, so how many take
    // part is settled later through the list in ManageGenBotGlass. Code that goes through the bots
    // must therefore expect some that are inactive.
    for (int k = 0; k < UserData::kMostBots; ++k) {
        genBots.bots.emplace_back(BuildBot(world, s, bots.transform(), k, start));
    }

    // Cameras: the follow camera draws unless the fall or the winner camera has taken over.
    engine::GameObject& camObject = world.CreateObject("Main Camera");
    camObject.SetTag("MainCamera");
    auto& camera = camObject.AddComponent<engine::Camera>();
    camera.fieldOfView = s.cameraFieldOfView;
    camera.backgroundColor = {0.08f, 0.1f, 0.2f, 1};
    camera.farClipPlane = 400.0f;
    // Uses the player's position, so the player must already be built and placed.
    camObject.transform().SetPosition(player.transform().position() + s.cameraOffset);
    camObject.transform().SetEulerAngles({s.cameraPitch, 0, 0});
    ManageCamGlass& follow = camObject.AddComponent<ManageCamGlass>();
    follow.player = engine::Ref<engine::GameObject>(player.gameObject());
    follow.warning = engine::Ref<game::SoundObject>(
        MakeSound(world, "Warning", &camObject.transform(), {"countdown_beep"}));
    // The player was built before any camera existed, so this link can be made only now.
    player.camera = engine::Ref<engine::Camera>(camera);

    engine::GameObject& subObject = world.CreateObject("SubCamFX");
    subObject.SetTag("MainCamera");
    auto& subCam = subObject.AddComponent<engine::Camera>();
    // The same angle as the follow camera's, so the picture does not jump in width when the fall
    // camera takes over and starts to close in.
    subCam.fieldOfView = s.cameraFieldOfView;
    subCam.backgroundColor = camera.backgroundColor;
    subCam.farClipPlane = 400.0f;
    ManageSubCamFXGlassGame& zoom = subObject.AddComponent<ManageSubCamFXGlassGame>();
    // These are the speed and limit of the kind ZoomStep takes. At 20 degrees per second, a step
    // of 0.05 s and a limit of 30, an angle of 30.5 becomes 29.5 and then stays, so the final
    // angle can lie a little under the limit.
    zoom.speedZoom = s.speedZoom;
    zoom.minFov = s.zoomMinFov;
    zoom.fallOffset = s.fallCamOffset;
    zoom.player = follow.player;
    zoom.followCamera = engine::Ref<engine::Camera>(camera);

    engine::GameObject& rigObject = world.CreateObject("FollowPlayer");
    FollowPlayer& rig = rigObject.AddComponent<FollowPlayer>();
    rig.player = follow.player;
    rig.rotateSpeed = s.rotateSpeed;
    rig.cdRotate = s.cdRotate;
    // A child of the FollowPlayer object, so when that rig turns, the camera is carried around
    // with it.
    engine::GameObject& wonObject = world.CreateObject("WonCam", &rigObject.transform());
    wonObject.SetTag("MainCamera");
    auto& wonCam = wonObject.AddComponent<engine::Camera>();
    wonCam.fieldOfView = s.cameraFieldOfView;
    wonCam.backgroundColor = camera.backgroundColor;
    wonCam.farClipPlane = 400.0f;
    ManageWonCam& won = wonObject.AddComponent<ManageWonCam>();
    won.player = follow.player;
    won.followCamera = zoom.followCamera;
    won.rig = engine::Ref<FollowPlayer>(rig);

    // Sounds, the interface managers and the joystick.
    engine::GameObject& soundObject = world.CreateObject("ManageSoundGlassGame");
    ManageSoundGlassGame& sounds = soundObject.AddComponent<ManageSoundGlassGame>();
    sounds.effects = engine::Ref<game::SoundObject>(MakeSound(
        world, "Effects", &soundObject.transform(),
        {"glass_break", "hit", "glass_land", "glass_start", "glass_shatter_all", "shot"}));
    sounds.music = engine::Ref<game::SoundObject>(
        MakeSound(world, "Music", &soundObject.transform(), {"glass_music"}, true, 0.5f));

    engine::GameObject& uiObject = world.CreateObject("ManageUIGlass");
    ManageUIGlass& uiGlass = uiObject.AddComponent<ManageUIGlass>();
    uiGlass.form = engine::Ref<GlassGamePlayForm>(form);
    uiGlass.globalCountDown = s.timeLimit;
    uiGlass.delayEach = s.delayEach;
    uiGlass.addForWin = s.addForWin;
    uiGlass.countdownToStart = s.countdownToStart;
    // The lambda outlives this function, so it captures a checked reference by value and tests it
    // at each call. A reference to the local genBots would give no way to notice that the bots are
    // gone.
    const engine::Ref<ManageGenBotGlass> botsRef(genBots);
    uiGlass.rankOfPlayer = [botsRef] {
        int ahead = 0;
        if (const ManageGenBotGlass* g = botsRef.Get()) {
            // Counts bots that exist, are active and have reached the goal. With two of them the
            // player's rank is 3; with none, or with the bot manager gone, it is 1. Bots left out
            // of the play do not count.
            for (const auto& bot : g->bots)
                ahead += bot && bot->gameObject().activeInHierarchy() && bot->isGoal ? 1 : 0;
        }
        return 1 + ahead;
    };
    CheatUI& cheatUi = uiObject.AddComponent<CheatUI>();
    cheatUi.form = uiGlass.form;
    // Finds the corner button by the name BuildForm gave it. Renaming it or moving it under
    // another parent would leave the test panel without its opener, with no error.
    if (engine::Transform* cheat = RectOf(form).transform().Find("ButtonCheat")) {
        if (auto* button = cheat->gameObject().GetComponent<engine::Button>()) {
            const engine::Ref<CheatUI> cheatRef(cheatUi);
            game::SetAction(*button, [cheatRef] {
                if (cheatRef) cheatRef->Cheat();
            });
        }
    }
    ManageSettingControlGlassGame& chooser = uiObject.AddComponent<ManageSettingControlGlassGame>();
    chooser.form = uiGlass.form;
    uiObject.AddComponent<ManageUITutorial>();
    // The tutorial scripts sit on their own canvases, which start inactive, so they run only while
    // their tutorial is shown. The other interface managers sit on an object that is active from
    // the start.
    if (engine::GameObject* t1 = form.canvasTutorial.Get()) {
        t1->AddComponent<ManageCanvasTutorial>().form = uiGlass.form;
    }
    if (engine::GameObject* t2 = form.canvasTut2.Get()) {
        t2->AddComponent<ManageCanvasTutorial2>().form = uiGlass.form;
    }

    engine::GameObject& joyObject = world.CreateObject("Joystick");
    GlassJoystick& joy = joyObject.AddComponent<GlassJoystick>();
    joy.radius = s.joystickRadius;
    // The joystick's logic lives outside the form and moves the form's base and knob through these
    // references, so replacing the pictures does not touch the input code.
    joy.joyBase = form.joyBase;
    joy.joyKnob = form.joyKnob;
    // Closes the last link: the player reads its steering from this joystick, which could not be
    // built before the form had its base and knob.
    player.joyControl = engine::Ref<GlassJoystick>(joy);
    return {&hub, &player, &form};
}

}  // namespace GlassGame3
