/*
 * Assembles a playable race in code: each builder creates objects in the world, adds components
 * and stores references to them in the match, the form, the doll or a contestant.
 * BuildRedLightGreenLightScene drives the rest, and its order matters, because later steps read
 * what earlier ones made. The form comes first since the match and the tutorial point at it, the
 * match comes next since the track, dolls, guards and dummies register themselves there, and the
 * camera follows the contestants since it targets the first of them. Nearly all measures come from
 * RlglSettings, so the builders keep no state of their own.
 */
#include "minigames/red_light_green_light/rlgl_scene.h"
#include "common/ui_helpers.h"

#include <string>

#include <fmt/format.h>

#include "common/blob_shadow.h"
#include "common/humanoid_setup.h"
#include "common/prop_shadow.h"
#include "minigames/red_light_green_light/ai_cone_detection.h"
#include "minigames/red_light_green_light/army.h"
#include "minigames/red_light_green_light/bomb.h"
#include "minigames/red_light_green_light/doll.h"
#include "minigames/red_light_green_light/player_base.h"
#include "minigames/red_light_green_light/red_light_green_light.h"
#include "minigames/red_light_green_light/rlgl_camera.h"
#include "minigames/red_light_green_light/rlgl_form.h"
#include "platform/anim/animator.h"
#include "platform/anim/humanoid_controller.h"
#include "platform/anim/humanoid_rig.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/ragdoll.h"
#include "platform/physics/ragdoll_explosion_pool.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text3d.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "shell/core/data_manager.h"
#include "shell/core/sound.h"
#include "shell/kit/player_look.h"
#include "shell/kit/scene_sounds.h"
#include "shell/scene_setup.h"
#include "shell/skins/player_skin_manager.h"
#include "shell/ui_kit.h"

namespace game {
namespace {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
namespace ui = engine::ui;

const Vec4 kSand{0.86f, 0.76f, 0.58f, 1};
const Vec4 kWall{0.93f, 0.55f, 0.62f, 1};

// A sound object on its own child, playing clips of the game's sound catalogue.
SoundObject& Sound(engine::World& world, const char* name, engine::Transform* parent,
                   std::initializer_list<std::string_view> clips, bool loop = false,
                   float volume = 1.0f) {
    // The names are resolved one by one and keep the caller's order in the list, so {"doll_song",
    // "alarm"} puts the song at index 0 and the alarm at index 1.
    std::vector<std::shared_ptr<const engine::AudioClip>> list;
    for (std::string_view clip : clips)
        list.push_back(CatalogueClip(world, clip));
    return MakeSoundObject(world, name, parent, list, loop, volume);
}

// A bot's number on its shirt; the player wears the saved `user_number`.
int ContestantNumber(int id) {
    // Without a data manager, as when the scene is built on its own, the player falls back to
    // number 1 rather than reading through a null pointer.
    if (id == 0) return DataManager::ins ? DataManager::ins->gameSave.user_number : 1;
    // Spreads the bots over 10 to 449 while giving the same id the same number in each build. Id 1
    // gets 10 + 97 = 107; id 5 gets 10 + 485 % 440 = 55. Since 97 and 440 share no factor, two
    // bots repeat a number only when their ids differ by a multiple of 440. The player's saved
    // number is not checked against these.
    return 10 + (id * 97) % 440;
}

// Hangs a text label on one of the rig's shirt anchors and hands it back for the skin manager to
// hold. A rig without that anchor gives null and creates nothing, so the caller has to accept a
// missing label.
engine::TextMesh3D* AddNumber(engine::World& world, engine::Transform* anchor, int number,
                              bool back) {
    if (anchor == nullptr) return nullptr;
    engine::GameObject& o = world.CreateObject(back ? "NumberTextBack" : "NumberTextFront", anchor);
    // The anchors face into the shirt; turned round, the number reads from outside.
    o.transform().SetLocalEulerAngles({0, 180, 0});
    // Pads to three digits, so 7 is written 007 and 55 is written 055; a number of four digits or
    // more is written in full.
    auto& text = o.AddComponent<engine::TextMesh3D>(fmt::format("{:03}", number));
    text.characterSize = 0.16f;
    text.bold = true;
    text.color = {0.05f, 0.05f, 0.05f, 1};
    return &text;
}

// Lays out ground, side walls, floor lines and the tree along z, and gives the match its finish
// object. Colliders are added here to the ground and the two walls only; the lines are flat
// markings that add none, so they are there to be seen and not to stop a runner.
void BuildTrack(engine::World& world, const RlglSettings& s, RedLightGreenLight& match) {
    // With the default limits of -135 and 105 the length is 240 and the middle is -15. Ground and
    // walls are placed by their centres, so both values are needed to make them span exactly from
    // trackNear to trackFar.
    const float length = s.trackFar - s.trackNear;
    const float mid = 0.5f * (s.trackFar + s.trackNear);
    // The slab is one unit thick and centred half a unit down, which puts its top at y = 0, the
    // height that the start positions, guards and floor lines take as the ground. The extra 8
    // units of width carry the sand on beyond the walls.
    engine::GameObject& ground =
        MakeSolid(world, "Ground", nullptr, engine::PrimitiveType::Box, {0, -0.5f, mid},
                  {s.trackWidth + 8.0f, 1, length}, kSand);
    ground.AddComponent<engine::BoxCollider>();
    for (float side : {-1.0f, 1.0f}) {
        // For the default width of 34 the wall centres lie at x = -18 and 18. Being one unit
        // thick, they leave their inner faces at 17.5, half a unit outside the painted lines,
        // which end at 17.
        engine::GameObject& wall = MakeSolid(world, "Wall", nullptr, engine::PrimitiveType::Box,
                                             {side * (0.5f * s.trackWidth + 1.0f), 3.0f, mid},
                                             {1.0f, 6.0f, length}, kWall);
        wall.AddComponent<engine::BoxCollider>();
    }
    MakeSolid(world, "StartLine", nullptr, engine::PrimitiveType::Box, {0, 0.01f, s.startAreaZ},
              {s.trackWidth, 0.02f, 0.4f}, palette::kWhite);
    // This line and the finish stand at fixed z values, -90 and 60, unlike the start line, which
    // follows startAreaZ. Changing the track limits or the doll's position in the settings does
    // not move them.
    MakeSolid(world, "SafeLine", nullptr, engine::PrimitiveType::Box, {0, 0.01f, -90.0f},
              {s.trackWidth, 0.02f, 0.15f}, {0.95f, 0.9f, 0.8f, 1});
    engine::GameObject& finish =
        MakeSolid(world, "Finish", nullptr, engine::PrimitiveType::Box, {0, 0.01f, 60.0f},
                  {s.trackWidth, 0.02f, 0.6f}, palette::kRed);
    match.tran_Finish = engine::Ref<engine::GameObject>(finish);
    // A tree behind the doll, as in the playground; its crown's shadow on the sand.
    engine::GameObject& tree = world.CreateObject("Tree");
    // Trunk and crown are offset from dollZ, so the tree keeps its place behind and to one side of
    // the doll when she is moved; by default it stands at z = 88.
    MakeSolid(world, "Trunk", &tree.transform(), engine::PrimitiveType::Cylinder,
              {8, 4, s.dollZ + 8}, {1.2f, 4, 1.2f}, {0.45f, 0.3f, 0.18f, 1});
    MakeSolid(world, "Crown", &tree.transform(), engine::PrimitiveType::Sphere,
              {8, 10, s.dollZ + 8}, {9, 7, 9}, {0.25f, 0.55f, 0.25f, 1});
    AddPropShadow(tree, {.spread = 0.8f});
}

// A straw dummy a contestant picks up by running into it.
engine::GameObject& BuildDummy(engine::World& world, engine::Transform* parent) {
    engine::GameObject& dummy = world.CreateObject("Dummy", parent);
    // The tag goes on the dummy's root, the same object that carries the trigger collider below,
    // so whatever touches the trigger can read the tag straight from the object it hit.
    dummy.SetTag("Element");
    const Vec4 straw{0.85f, 0.72f, 0.4f, 1};
    MakeSolid(world, "Body", &dummy.transform(), engine::PrimitiveType::Box, {0, 0.55f, 0},
              {0.45f, 0.7f, 0.2f}, straw);
    MakeSolid(world, "Head", &dummy.transform(), engine::PrimitiveType::Sphere, {0, 1.05f, 0},
              {0.3f, 0.3f, 0.3f}, straw);
    // A trigger reports contact without pushing back, so a contestant can run into the dummy
    // without being stopped. It is 1.6 high and centred at 0.8, so it reaches from the sand to y =
    // 1.6, and at one unit wide and deep it is larger than the straw body, which makes the pick-up
    // forgiving.
    auto& trigger = dummy.AddComponent<engine::BoxCollider>();
    trigger.SetIsTrigger(true);
    trigger.SetSize({1.0f, 1.6f, 1.0f});
    trigger.SetCenter({0, 0.8f, 0});
    // Carried off, the dummy's shadow stays on the sand and fades as it is lifted.
    AddPropShadow(dummy, {.groundY = 0.0f, .spread = 1.4f});
    return dummy;
}

// Each place gets an anchor, whether or not a dummy starts there, and the match receives both
// lists. The first dummyCount places are filled, so at set-up dummy k stands on place k. With the
// defaults, four anchors are made and places 0 and 1 hold dummies.
void BuildDummies(engine::World& world, const RlglSettings& s, RedLightGreenLight& match) {
    engine::GameObject& places = world.CreateObject("DummyPlaces");
    for (std::size_t k = 0; k < s.dummyPlaces.size(); ++k) {
        engine::GameObject& anchor =
            world.CreateObject(fmt::format("Place_{}", k), &places.transform());
        anchor.transform().SetLocalPosition(s.dummyPlaces[k]);
        match.listPositionDummy.emplace_back(anchor);
        // The loop bounds the count: a dummyCount above the number of places simply fills them
        // all, and zero or a negative value creates none. The cast keeps the comparison signed,
        // since a negative count turned into an unsigned one would fill each place.
        if (static_cast<int>(k) < s.dummyCount) {
            match.listDummy.emplace_back(BuildDummy(world, &anchor.transform()));
        }
    }
}

// Builds one masked guard with his animator and muzzle flash and leaves the shooting to the Army
// component. That component gets its references after it is added, so it must not rely on them
// while it is being constructed.
Army& BuildGuard(engine::World& world, engine::Transform* parent, Vec3 at) {
    engine::HumanoidLook look;
    look.SetColor(engine::RigColorSlot::Shirt, {0.86f, 0.22f, 0.42f, 1});
    look.SetColor(engine::RigColorSlot::Pants, {0.86f, 0.22f, 0.42f, 1});
    look.SetColor(engine::RigColorSlot::Shoes, {0.08f, 0.08f, 0.08f, 1});
    look.hairStyle = engine::HairStyle::Bald;
    look.number = 0;
    engine::GameObject& g = engine::HumanoidRig::Build(world, parent, look, "Guard");
    g.transform().SetLocalPosition(at);
    // The track runs forward along +z, so half a turn makes the guard look back down it, toward
    // the contestants coming from the start.
    g.transform().SetLocalEulerAngles({0, 180, 0});
    auto* rig = g.GetComponent<engine::HumanoidRig>();
    // The mask is a child of the head bone and so follows the head through each animation. A rig
    // with no head goes without the mask and is otherwise complete.
    if (engine::Transform* head = rig->head()) {
        // The black mask over the face.
        MakeSolid(world, "Mask", head, engine::PrimitiveType::Sphere, {0, 0.02f, 0.02f},
                  {0.27f, 0.3f, 0.27f}, {0.05f, 0.05f, 0.06f, 1});
    }
    auto& animator = g.AddComponent<engine::Animator>(engine::HumanoidAnimatorController());
    Army& army = g.AddComponent<Army>();
    army.animator = engine::Ref<engine::Animator>(animator);
    engine::GameObject& flash =
        MakeSolid(world, "Flash", &g.transform(), engine::PrimitiveType::Sphere,
                  {0.25f, 1.3f, 0.7f}, {0.3f, 0.3f, 0.3f}, {1, 0.9f, 0.4f, 1}, {1, 0.8f, 0.3f, 1});
    // The flash exists from the start but is switched off, so a shot needs only to show it and no
    // object has to be created in the middle of the race.
    flash.SetActive(false);
    army.obj_Flash = engine::Ref<engine::GameObject>(flash);
    return army;
}

// Sets the two rows of guards under one squad and connects the match's shot event to it. The
// squad's list holds the whole row at negative x first, then the row at positive x, each in order
// of rising z.
void BuildGuards(engine::World& world, const RlglSettings& s, RedLightGreenLight& match) {
    engine::GameObject& root = world.CreateObject("Guards");
    ArmySquad& squad = root.AddComponent<ArmySquad>();
    for (int side = -1; side <= 1; side += 2) {
        for (int k = 0; k < s.guardsPerSide; ++k) {
            // With the defaults, each side has guards at z = 63, 68 and 73, standing at x = -15 or
            // 15. A guardsPerSide of zero leaves the squad empty but still connected.
            const Vec3 at{static_cast<float>(side) * s.guardX, 0,
                          s.guardZ0 + s.guardSpacing * static_cast<float>(k)};
            squad.guards.push_back(engine::Ref<Army>(BuildGuard(world, &root.transform(), at)));
        }
    }
    // No bomb stands in the race: nothing in it uses one (the component stays for scenes that
    // place it).

    const engine::Ref<ArmySquad> fire(squad);
    // The callback outlives this function, so it holds its own copy of the squad's reference and
    // tests it on each call. A shot that comes after the squad is destroyed is then ignored. Only
    // the shot contestant's position at that moment is passed on.
    match.onShot = [fire](PlayerBase& shot) {
        if (fire) fire->FireAt(shot.transform().position());
    };
}

// Makes a labelled panel hung from the top centre of the screen and returns it still visible; the
// caller hides it. The red and green signs share one place, so showing both at once would lay one
// over the other.
engine::GameObject& Sign(engine::World& world, engine::Transform& parent, const char* name,
                         const char* text, Vec4 color) {
    engine::Image& panel = ui::CreateImage(world, name, parent, {0, -470}, {560, 120}, color);
    RectOf(panel).SetAnchors({0.5f, 1}, {0.5f, 1});
    // The player runs by holding a finger on the screen, so the panel must not catch touches. The
    // other pictures built for this form are switched off for touch in the same way.
    panel.raycastTarget = false;
    StyleHudPanel(panel);
    MakeLabel(world, panel.transform(),
              {.name = "Label", .text = text, .size = {560, 120}, .fontSize = 64, .bold = true});
    return panel.gameObject();
}

// Extends the common in-game form with this race's signs, warnings, clock and touch hint, and
// stores a reference to each part that is shown or hidden later. The signs and effects start
// inactive, while the hint stays visible for the tutorial to manage. Sibling order is also paint
// order here, so moving a creation step can change what covers what.
RlglGamePlayForm& BuildForm(engine::World& world, SceneUi& scene, FormUI id) {
    RlglGamePlayForm& form = BuildGamePlayForm<RlglGamePlayForm>(world, scene, id);
    engine::RectTransform& root = RectOf(form);

    // The zero size is only a starting value: Stretch then fits the image to the form's whole
    // area, whatever the screen's size.
    auto effect = [&](const char* name, Vec4 color) -> engine::GameObject& {
        engine::Image& image =
            ui::CreateImage(world, name, root.transform(), {0, 0}, {0, 0}, color);
        RectOf(image).Stretch();
        image.raycastTarget = false;
        image.gameObject().SetActive(false);
        return image.gameObject();
    };
    // Red light: a red frame round the screen, so the red zone on the floor still reads.
    engine::RectTransform& frame = MakeScreenEdgeFrame(world, root.transform(), "EffectRedLight",
                                                       36, {0.95f, 0.05f, 0.08f, 0.6f});
    frame.gameObject().SetActive(false);
    form.obj_EffectRedLight = engine::Ref<engine::GameObject>(frame.gameObject());
    // The red flash when the player is caught lies under the head-up readouts: painted first,
    // the renderer folds it into the stage's colours instead of blending a screen of red.
    engine::GameObject& die = effect("EffectDie", {0.7f, 0.0f, 0.0f, 0.25f});
    die.transform().SetAsFirstSibling();
    form.obj_EffectDie = engine::Ref<engine::GameObject>(die);

    // The match's clock: the in-game form's clock label, larger, on its head-up pill.
    form.obj_ClockPanel = form.obj_TimePanel;
    // The label belongs to the common form and may be absent, in which case the clock keeps that
    // form's layout. The text set here is what shows until a running clock first writes its own.
    if (engine::Text* clock = form.txt_Time.Get()) {
        clock->fontSize = 110;
        clock->text = "00:30";
        RectOf(*clock).anchoredPosition = {0, -290};
        RectOf(*clock).sizeDelta = {420, 150};
    }

    engine::GameObject& red =
        Sign(world, root.transform(), "ImgRedLight", "RED LIGHT", palette::kRed);
    red.SetActive(false);
    engine::GameObject& green =
        Sign(world, root.transform(), "ImgGreenLight", "GREEN LIGHT", palette::kGreen);
    green.SetActive(false);
    // The head's turn: an amber sign with a stop hand (a palm and four fingers) and a word, so it
    // reads without sound and without telling colours apart.
    engine::Image& cuePanel = ui::CreateImage(world, "ImgTurnCue", root.transform(), {0, -470},
                                              {700, 120}, palette::kOrange);
    RectOf(cuePanel).SetAnchors({0.5f, 1}, {0.5f, 1});
    cuePanel.raycastTarget = false;
    StyleHudPanel(cuePanel);
    engine::GameObject& cue = cuePanel.gameObject();
    MakeLabel(world, cue.transform(),
              {.name = "Label",
               .text = "TURNING! STOP",
               .at = {50, 0},
               .size = {560, 120},
               .fontSize = 60,
               .bold = true});
    const Vec4 palm{1, 1, 1, 1};
    ui::CreateImage(world, "Palm", cue.transform(), {-270, -14}, {66, 58}, palm).raycastTarget =
        false;
    // The fingers' centres fall at x = -294, -278, -262 and -246. At 12 wide they leave gaps of 4
    // and span -300 to -240, which centres them over the palm at -270. They reach down to y = 13
    // while the palm reaches up to 15, so the two overlap and no gap shows.
    for (int f = 0; f < 4; ++f) {
        ui::CreateImage(world, "Finger", cue.transform(),
                        {-294.0f + 16.0f * static_cast<float>(f), 32}, {12, 38}, palm)
            .raycastTarget = false;
    }
    cue.SetActive(false);
    form.obj_TurnCue = engine::Ref<engine::GameObject>(cue);
    form.obj_ImgRedLight = engine::Ref<engine::GameObject>(red);
    form.obj_ImgGreenLight = engine::Ref<engine::GameObject>(green);

    engine::RectTransform& hint =
        ui::CreateElement(world, "Hint", root.transform(), {0, 420}, {900, 400});
    hint.SetAnchors({0.5f, 0}, {0.5f, 0});
    hint.gameObject().AddComponent<engine::CanvasGroup>();  // hidden on red light and popups
    // A pointing hand that pulses: a palm, a raised index finger and a thumb, white with a dark
    // edge so it reads on the sand.
    engine::RectTransform& hand =
        ui::CreateElement(world, "Hand", hint.transform(), {0, 90}, {160, 200});
    hand.gameObject().AddComponent<Pulse>();
    struct Piece {
        const char* name;
        Vec2 at, size;
    };
    const Piece pieces[] = {{"Palm", {0, -30}, {96, 90}},
                            {"Index", {-30, 45}, {30, 90}},
                            {"Thumb", {50, -15}, {28, 56}}};
    // Two passes over the same pieces: first all of them dark and 12 units larger, which leaves a
    // rim of 6 on each side, then all in white on top. Drawing edge and fill piece by piece
    // instead would run dark lines across the hand where the fingers join the palm. The index
    // finger, for example, is 42 by 102 dark beneath 30 by 90 white.
    for (const bool edge : {true, false}) {
        for (const Piece& piece : pieces) {
            engine::Image& part =
                ui::CreateImage(world, edge ? "Edge" : piece.name, hand.transform(), piece.at,
                                piece.size + (edge ? Vec2{12, 12} : Vec2{0, 0}),
                                edge ? Vec4{0.08f, 0.08f, 0.12f, 1} : Vec4{1, 1, 1, 1});
            part.raycastTarget = false;
        }
    }
    MakeLabel(world, hint.transform(),
              {.name = "HoldToRun",
               .text = "HOLD TO RUN",
               .at = {0, -80},
               .size = {900, 130},
               .fontSize = 84,
               .bold = true,
               .outline = 5});
    MakeLabel(world, hint.transform(),
              {.name = "ReleaseToStop",
               .text = "LET GO TO STOP",
               .at = {0, -170},
               .size = {900, 90},
               .fontSize = 52,
               .bold = true,
               .outline = 4});
    // The tutorial is later given this same object, so the hand and both labels appear and
    // disappear together.
    form.obj_Hint = engine::Ref<engine::GameObject>(hint.gameObject());
    form.obj_Confetti = engine::Ref<engine::GameObject>(MakeConfetti(world, root.transform()));
    form.soundLast10Serconds = engine::Ref<SoundObject>(
        Sound(world, "SoundLast10Seconds", &root.transform(), {"countdown_beep"}));
    return form;
}

}  // namespace

Vec3 StartPosition(int id, const RlglSettings& s) {
    // Id 0, and also any negative id, gets the middle of the front row.
    if (id <= 0) return {0, 0, s.startZ};
    if (id <= 10) {
        // Front row, both sides of the player.
        const int j = (id + 1) / 2;
        const float side = id % 2 == 1 ? -1.0f : 1.0f;
        return {side * s.startSpreadX / 10.0f * static_cast<float>(j), 0, s.startZ};
    }
    const int k = id - 11;  // 0..8, the back row, between the front lanes
    // The back row uses a wider step, 26 / 9 or about 2.89, and is moved half a step to the right
    // so that nobody stands directly behind the player. Id 11 lands near x = -10.11, id 15 near
    // 1.44 and id 19 at 13. With the defaults the row's z is -111 - 2.5 = -113.5. Ids above 19
    // would carry on to the right, past the spread.
    const float spacing = s.startSpreadX / 9.0f;
    return {(static_cast<float>(k) - 4.0f) * spacing + 0.5f * spacing, 0,
            s.startZ - s.startRowDepth};
}

// Splits a contestant in two: the root carries the rigidbody, the capsule and the player or bot
// script, while the child "Model" carries the rig, animator and ragdoll. The script can thus turn
// the figure through tran_Rotate without turning the physics body. The id must not be negative,
// since it also picks from the skin and hair tables.
PlayerBase& BuildContestant(engine::World& world, engine::Transform* parent, int id, Vec3 at,
                            const RlglSettings& s) {
    engine::GameObject& root = world.CreateObject(fmt::format("Player_{}", id), parent);
    root.transform().SetLocalPosition(at);
    // The doll's cone builds its masks from this same layer, so a change of layer here has to be
    // matched there.
    root.SetLayer(CharacterLayer());
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.SetMass(s.bodyMass);
    body.SetDrag(s.bodyDrag);
    // Without this, a bump between runners could tip the capsule over; the figure turns through
    // its model instead.
    body.SetFreezeRotation(true);
    auto& capsule = root.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(s.bodyRadius);
    capsule.SetHeight(s.bodyHeight);
    // Raising the centre by half the height puts the capsule's bottom at the root's origin, so a
    // position at y = 0 stands on the sand and does not sink into it.
    capsule.SetCenter({0, 0.5f * s.bodyHeight, 0});

    // The casts give both branches one common type, which the conditional expression needs. Only
    // the player's class has releasedBrake, hence the checked cast below, which skips the bots.
    PlayerBase& p = id == 0 ? static_cast<PlayerBase&>(root.AddComponent<MyPlayer>())
                            : static_cast<PlayerBase&>(root.AddComponent<AIPlayer>());
    p.idChar = id;
    if (auto* player = dynamic_cast<MyPlayer*>(&p)) player->releasedBrake = s.releasedBrake;
    p.rigid = engine::Ref<engine::Rigidbody>(body);
    p.myCollider = engine::Ref<engine::CapsuleCollider>(capsule);

    engine::HumanoidLook look;
    static constexpr Vec4 kSkins[] = {{0.96f, 0.78f, 0.64f, 1},
                                      {0.82f, 0.6f, 0.45f, 1},
                                      {0.55f, 0.38f, 0.26f, 1},
                                      {0.98f, 0.84f, 0.72f, 1}};
    // Looks depend on the id alone, so a contestant is the same in each build: id 6 takes skin 2.
    // The hair modulus is one less than the style count, so the style with the highest value is
    // never dealt here.
    look.SetColor(engine::RigColorSlot::Skin, kSkins[id % 4]);
    look.hairStyle = static_cast<engine::HairStyle>(id % (engine::kHairStyleCount - 1));
    look.number = ContestantNumber(id);
    engine::GameObject& model = engine::HumanoidRig::Build(world, &root.transform(), look, "Model");
    // The rig pointer is used below without a test, so HumanoidRig::Build has to return an object
    // carrying that component. Head and spine are tested, and their references stay unset when the
    // rig lacks them.
    auto* rig = model.GetComponent<engine::HumanoidRig>();
    auto& animator = model.AddComponent<engine::Animator>(engine::HumanoidAnimatorController());
    auto& ragdoll = model.AddComponent<engine::Ragdoll>();
    const auto bones = HumanoidRagdollBones(*rig);
    ragdoll.SetBones(bones);
    p.tran_Rotate = engine::Ref<engine::GameObject>(model);
    p.animator = engine::Ref<engine::Animator>(animator);
    p.m_Ragdoll = engine::Ref<engine::Ragdoll>(ragdoll);
    if (engine::Transform* head = rig->head()) {
        p.bodyColliderScript_Head = engine::Ref<engine::GameObject>(head->gameObject());
    }
    if (engine::Transform* spine = rig->spine()) {
        p.tran_Spine1 = engine::Ref<engine::GameObject>(spine->gameObject());
    }
    // The skin manager dresses the figure (the player in the worn skins, a bot in a drawn look,
    // both in the season's uniform) and writes the number on the shirt labels.
    PlayerSkinManager& skins = id == 0 ? DressAsPlayer(model) : DressAsBot(model, look.number);
    // Both labels get the number held in look.number, the same one passed when a bot is dressed,
    // so chest and back agree.
    skins.txt_STT_Back =
        engine::Ref<engine::TextMesh3D>(AddNumber(world, rig->numberBack(), look.number, true));
    skins.txt_STT_Font =
        engine::Ref<engine::TextMesh3D>(AddNumber(world, rig->numberFront(), look.number, false));

    // Collected after dressing, so the list reflects the figure as it is worn. The search starts
    // at the model and not the root, which also keeps the blood patch out of the highlight.
    std::vector<engine::MeshRenderer*> parts;
    model.GetComponentsInChildren<engine::MeshRenderer>(parts, true);
    // The highlight rings the figure, not the shadow disc on the ground under it.
    for (engine::MeshRenderer* part : parts) {
        if (part->GetComponent<BlobShadow>() == nullptr) p.outlineParts.emplace_back(part);
    }

    engine::GameObject& blood =
        MakeSolid(world, "Blood", &root.transform(), engine::PrimitiveType::Cylinder,
                  {0, 0.02f, -0.7f}, {0.9f, 0.01f, 1.1f}, {0.45f, 0.02f, 0.03f, 1});
    blood.SetActive(false);
    p.effectBlood = engine::Ref<engine::GameObject>(blood);
    p.audio_Die = engine::Ref<SoundObject>(Sound(world, "AudioDie", &root.transform(), {"shot"}));
    // A looping footstep, loud for the player and faint for bots, as nineteen runners at full
    // volume would drown the rest. The object is switched off after playOnAwake is set, so the
    // steps are heard by switching it on.
    SoundObject& steps =
        Sound(world, "AudioRun", &root.transform(), {"footstep"}, true, id == 0 ? 0.8f : 0.15f);
    steps.playOnAwake = true;
    steps.gameObject().SetActive(false);
    p.audio_Run = engine::Ref<SoundObject>(steps);
    return p;
}

namespace {

// The doll's looks, one a season in turn: each told apart by its colours, its size and, from the
// second on, what it wears on its head.
struct DollLook {
    Vec4 dress, shirt, hair;
    float size;  // times the scene's doll scale
    enum class Hat { None, Bow, Crown } hat;
};
// A row's index is its variant number. The count is taken from the table, so adding a row is
// enough for the scene to build one more doll and add her to the match's list.
constexpr DollLook kDollLooks[] = {
    {{0.96f, 0.52f, 0.12f, 1},
     {0.98f, 0.85f, 0.25f, 1},
     {0.08f, 0.06f, 0.05f, 1},
     1.0f,
     DollLook::Hat::None},
    {{0.20f, 0.45f, 0.90f, 1},
     {0.95f, 0.95f, 0.98f, 1},
     {0.95f, 0.80f, 0.35f, 1},
     1.15f,
     DollLook::Hat::Bow},
    {{0.15f, 0.62f, 0.35f, 1},
     {0.98f, 0.55f, 0.70f, 1},
     {0.70f, 0.18f, 0.10f, 1},
     0.9f,
     DollLook::Hat::Crown},
};

}  // namespace

int DollVariantCount() {
    return static_cast<int>(std::size(kDollLooks));
}

// Builds one doll in unscaled units under a root that carries the scale, so one set of measures
// serves all sizes. Body parts hang from the root and stay still; face, hair, hat, glowing eyes
// and vision cone hang from the head pivot and turn with it. The doll, her cone and the match are
// linked here by references.
Doll& BuildDoll(engine::World& world, RedLightGreenLight& match, const RlglSettings& s,
                int variant) {
    // A variant outside the table takes the nearest look, so -1 gives the first and 7 the last,
    // and the table is never read out of bounds. The object's name still uses the number as it was
    // passed.
    const DollLook& look =
        kDollLooks[static_cast<std::size_t>(std::clamp(variant, 0, DollVariantCount() - 1))];
    // With a dollScale of 1.5 the three looks come out at 1.5, 1.725 and 1.35. The scale must not
    // be zero, as the cone's height below is divided by it.
    const float scale = s.dollScale * look.size;
    engine::GameObject& root = world.CreateObject("Doll" + std::to_string(variant));
    root.transform().SetLocalPosition({0, 0, s.dollZ});
    root.transform().SetLocalScale({scale, scale, scale});
    Doll& doll = root.AddComponent<Doll>();
    doll.match = engine::Ref<RedLightGreenLight>(match);
    doll.headTurnSeconds = s.headTurnSeconds;
    doll.audioSing = engine::Ref<SoundObject>(
        Sound(world, "AudioSing", &root.transform(), {"doll_song", "alarm"}));
    doll.audioTurnAround =
        engine::Ref<SoundObject>(Sound(world, "AudioTurnAround", &root.transform(), {"whoosh"}));
    engine::Transform* r = &root.transform();
    const Vec4 dress = look.dress;
    const Vec4 shirt = look.shirt;
    const Vec4 skin{0.98f, 0.82f, 0.7f, 1};
    const Vec4 hair = look.hair;
    MakeSolid(world, "Dress", r, engine::PrimitiveType::Cone, {0, 2.8f, 0}, {5.2f, 5.6f, 5.2f},
              dress);
    MakeSolid(world, "Shirt", r, engine::PrimitiveType::Cylinder, {0, 6.1f, 0}, {2.5f, 1.0f, 1.8f},
              shirt);
    for (float side : {-1.0f, 1.0f}) {
        engine::GameObject& arm = MakeSolid(world, "Arm", r, engine::PrimitiveType::Capsule,
                                            {side * 1.55f, 5.4f, 0}, {0.6f, 1.5f, 0.6f}, skin);
        arm.transform().SetLocalEulerAngles({0, 0, side * 12.0f});
        MakeSolid(world, "Shoe", r, engine::PrimitiveType::Box, {side * 0.7f, 0.25f, 0.3f},
                  {0.8f, 0.5f, 1.4f}, {0.2f, 0.1f, 0.08f, 1});
    }
    // The doll's shadow from her dress and shoes (before her vision cone, which is no part of
    // her); it stays as her head turns.
    AddPropShadow(root, {.spread = 1.5f, .darkness = 0.5f});
    // The head turns on its pivot at the neck; yaw 0 looks away from the track.
    engine::GameObject& head = world.CreateObject("HeadPivot", r);
    head.transform().SetLocalPosition({0, 7.1f, 0});
    doll.head = engine::Ref<engine::GameObject>(head);
    engine::Transform* h = &head.transform();
    MakeSolid(world, "Face", h, engine::PrimitiveType::Sphere, {0, 1.3f, 0}, {2.5f, 2.5f, 2.5f},
              skin);
    MakeSolid(world, "Hair", h, engine::PrimitiveType::Sphere, {0, 1.5f, -0.22f},
              {2.65f, 2.6f, 2.5f}, hair);
    MakeSolid(world, "Fringe", h, engine::PrimitiveType::Box, {0, 2.25f, 0.8f}, {2.1f, 0.6f, 0.9f},
              hair);
    for (float side : {-1.0f, 1.0f}) {
        MakeSolid(world, "Bunch", h, engine::PrimitiveType::Sphere, {side * 1.35f, 1.2f, -0.3f},
                  {0.9f, 1.4f, 0.9f}, hair);
        MakeSolid(world, "Eye", h, engine::PrimitiveType::Sphere, {side * 0.45f, 1.45f, 1.12f},
                  {0.38f, 0.42f, 0.2f}, {0.06f, 0.05f, 0.05f, 1});
        MakeSolid(world, "Cheek", h, engine::PrimitiveType::Sphere, {side * 0.8f, 1.0f, 1.0f},
                  {0.4f, 0.25f, 0.15f}, {0.98f, 0.55f, 0.55f, 1});
    }
    if (look.hat == DollLook::Hat::Bow) {
        for (float side : {-1.0f, 1.0f}) {
            engine::GameObject& loop =
                MakeSolid(world, "Bow", h, engine::PrimitiveType::Sphere, {side * 0.55f, 2.85f, 0},
                          {0.9f, 0.5f, 0.35f}, {0.92f, 0.12f, 0.30f, 1});
            loop.transform().SetLocalEulerAngles({0, 0, side * 20.0f});
        }
        MakeSolid(world, "Knot", h, engine::PrimitiveType::Sphere, {0, 2.85f, 0},
                  {0.35f, 0.35f, 0.35f}, {0.92f, 0.12f, 0.30f, 1});
    } else if (look.hat == DollLook::Hat::Crown) {
        MakeSolid(world, "Crown", h, engine::PrimitiveType::Cylinder, {0, 2.85f, 0},
                  {1.3f, 0.35f, 1.3f}, {1.0f, 0.82f, 0.2f, 1}, {0.25f, 0.2f, 0.0f, 1});
        // Sets five points evenly round the crown, 72 degrees apart (6.2832 is a full turn in
        // radians). The first is at x = 0.55, z = 0 and the second near x = 0.17, z = 0.52, all
        // within the band's radius of 0.65.
        for (int k = 0; k < 5; ++k) {
            const float a = 6.2832f * static_cast<float>(k) / 5.0f;
            MakeSolid(world, "Point", h, engine::PrimitiveType::Cone,
                      {0.55f * std::cos(a), 3.2f, 0.55f * std::sin(a)}, {0.25f, 0.45f, 0.25f},
                      {1.0f, 0.82f, 0.2f, 1}, {0.25f, 0.2f, 0.0f, 1});
        }
    }
    // The glowing eyes are slightly larger than the painted ones and sit a little further forward,
    // so once switched on they cover them. One parent holds both, so a single switch lights the
    // pair.
    engine::GameObject& eyes = world.CreateObject("EffectEye", h);
    for (float side : {-1.0f, 1.0f}) {
        MakeSolid(world, "Glow", &eyes.transform(), engine::PrimitiveType::Sphere,
                  {side * 0.45f, 1.45f, 1.2f}, {0.42f, 0.46f, 0.22f}, {1, 0.1f, 0.05f, 1},
                  {1, 0.15f, 0.05f, 1});
    }
    eyes.SetActive(false);
    doll.obj_EffectEye = engine::Ref<engine::GameObject>(eyes);

    // The cone looks where the face looks, from the contestants' chest height.
    engine::GameObject& coneObject = world.CreateObject("VisionCone", h);
    // Turns a height above the ground into the pivot's scaled local space. At scale 1.5 the pivot
    // is 10.65 up, so the local y is (1.1 - 10.65) / 1.5, about -6.37, and 10.65 - 1.5 * 6.37
    // comes back to 1.1. Dolls of different sizes therefore all look from the same height. The 7.1
    // repeats the pivot's height above and must change with it.
    coneObject.transform().SetLocalPosition({0, (s.coneHeight - 7.1f * scale) / scale, 0});
    AIConeDetection& cone = coneObject.AddComponent<AIConeDetection>();
    cone.m_fConeLenght = s.coneLength;
    cone.m_fAngleOfView = s.coneAngleOfView;
    cone.m_iConeVisibilityPrecision = s.conePrecision;
    cone.m_vStartDistanceCone = s.coneStartDistance;
    cone.m_PostionRedzone_Y = s.redZoneY;
    cone.m_matVisibilityCone = s.redZoneColor;
    // Layers are numbers while masks are sets of bits, so each layer is shifted into its own bit.
    // The cover layer is in both masks, the character layer only in the first.
    cone.m_MaskLayerToIgnore = (1u << CharacterLayer()) | (1u << CoverLayer());
    cone.m_MaskZoneCover = 1u << CoverLayer();
    cone.match = engine::Ref<RedLightGreenLight>(match);
    cone.doll = engine::Ref<Doll>(doll);
    doll.cone = engine::Ref<AIConeDetection>(cone);
    return doll;
}

// Wires the whole scene and returns plain pointers to objects that live in the world, so they are
// valid only as long as those objects are. The doll returned is variant 0, which need not be the
// one the match wakes.
RlglSceneParts BuildRedLightGreenLightScene(engine::World& world, const RlglSettings& s,
                                            FormUI id) {
    SceneUi sceneUi = BuildSceneNavigator(world);
    RlglGamePlayForm& form = BuildForm(world, sceneUi, id);

    // Steering reads the finger before the match drives the player in the same step.
    world.CreateObject("TouchRotateSingle").AddComponent<TouchRotateSingle>();
    engine::GameObject& matchObject = world.CreateObject("RedLightGreenLight");
    RedLightGreenLight& match = matchObject.AddComponent<RedLightGreenLight>();
    match.form = engine::Ref<RlglGamePlayForm>(form);
    match.startAreaZ = s.startAreaZ;
    match.outlineSeen = s.outlineSeen;
    match.outlineCaught = s.outlineCaught;
    match.botStartJitter = s.botStartJitter;
    match.botStartPauseMax = s.botStartPauseMax;
    form.redLightGreenLight = engine::Ref<RedLightGreenLight>(match);
    Tutorial& tutorial = matchObject.AddComponent<Tutorial>();
    tutorial.match = engine::Ref<RedLightGreenLight>(match);
    // Copies a reference that BuildForm has already filled in; taken any earlier it would be
    // empty.
    tutorial.obj_All = form.obj_Hint;

    BuildTrack(world, s, match);
    // One doll a season in turn: the match wakes the season's and puts the others away.
    Doll& doll = BuildDoll(world, match, s, 0);
    match.doll = engine::Ref<Doll>(doll);
    match.lstDoll.emplace_back(doll);
    for (int variant = 1; variant < DollVariantCount(); ++variant) {
        match.lstDoll.emplace_back(BuildDoll(world, match, s, variant));
    }

    engine::GameObject& players = world.CreateObject("Players");
    // Contestants are added in order of id, so the list index equals the id. The lines below
    // depend on this: entry 0 must be the MyPlayer that BuildContestant makes for id 0, or the
    // cast would give null and the camera would follow a bot.
    for (int id = 0; id < rlgl::kTotalPlayer; ++id) {
        PlayerBase& p = BuildContestant(world, &players.transform(), id, StartPosition(id, s), s);
        match.listAllPlayer.emplace_back(&p);
    }
    match.myPlayer = engine::Ref<MyPlayer>(dynamic_cast<MyPlayer*>(match.listAllPlayer[0].Get()));
    BuildGuards(world, s, match);
    BuildDummies(world, s, match);

    engine::GameObject& cameraObject = world.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.fieldOfView = s.cameraFieldOfView;
    camera.backgroundColor = {0.55f, 0.78f, 0.95f, 1};
    auto& follow = cameraObject.AddComponent<RlglCameraFollow>();
    follow.target = engine::Ref<PlayerBase>(match.listAllPlayer[0].Get());
    follow.offset = s.cameraOffset;
    follow.lookAhead = s.cameraLookAhead;
    engine::GameObject& sun = world.CreateObject("Sun");
    sun.transform().SetEulerAngles({50, 20, 0});
    sun.AddComponent<engine::DirectionalLight>();
    return {&match, &doll, &form};
}

}  // namespace game
