/*
 * Builds the runner scene and its tracks entirely in code from a CraftSettings.
 * BuildCraftRunnerScene creates the form, sounds, touch reader, manager, player, camera and light,
 * then wires them together through Refs and callbacks. It lays no track itself: the manager
 * receives a buildTrack callback that calls BuildCraftTrack. That function walks a list of block
 * kinds, and TrackBuilder places each one at a running z and returns its length, which becomes the
 * next block's start. The track index picks the block list, the trap speed and the number of bots.
 */
#include "minigames/craft_runner/craft_scene.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "common/humanoid_setup.h"
#include "common/prop_shadow.h"
#include "common/ui_helpers.h"
#include "minigames/craft_runner/craft_form.h"
#include "minigames/craft_runner/craft_runner.h"
#include "minigames/craft_runner/craft_sound.h"
#include "minigames/craft_runner/craft_traps.h"
#include "platform/anim/animator.h"
#include "platform/anim/humanoid_controller.h"
#include "platform/anim/humanoid_rig.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/primitive_colliders.h"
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
#include "shell/minigame_session.h"
#include "shell/scene_manager.h"
#include "shell/scene_setup.h"
#include "shell/ui_kit.h"

namespace game {
namespace {

using engine::PrimitiveType;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
namespace ui = engine::ui;

const Vec4 kWhite{1, 1, 1, 1};
const Vec4 kBlack{0.08f, 0.08f, 0.1f, 1};
const Vec4 kRed{0.9f, 0.12f, 0.12f, 1};
const Vec4 kYellow{1.0f, 0.82f, 0.1f, 1};
const Vec4 kGreen{0.15f, 0.8f, 0.35f, 1};
const Vec4 kSteel{0.82f, 0.84f, 0.88f, 1};
const Vec4 kCyan{0.1f, 0.85f, 0.95f, 1};

// Position and scale are local to `parent`, so a part hung on a scaled object is stretched by it.
// Callers add a collider themselves where a runner has to be stopped or carried. Leaving out
// `emission` passes zero, so the part gives off no light of its own.
engine::GameObject& Shape(engine::World& world, const std::string& name, engine::Transform* parent,
                          PrimitiveType type, Vec3 at, Vec3 scale, Vec4 color,
                          Vec4 emission = {0, 0, 0, 0}) {
    return MakeSolid(world, name, parent, type, at, scale, color, emission);
}

// An invisible trigger box tagged `tag`, its pivot at `at` and its box centred `centre` above.
engine::GameObject& Trigger(engine::World& world, const char* name, engine::Transform* parent,
                            const char* tag, Vec3 at, Vec3 size, Vec3 centre) {
    engine::GameObject& o = world.CreateObject(name, parent);
    o.transform().SetLocalPosition(at);
    o.SetTag(tag);
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.SetIsTrigger(true);
    // Size and centre are separate so that the pivot can stay at floor level while the box stands
    // on it: a height of 3 with a centre of 1.5 spans 0 to 3 above the pivot.
    box.SetSize(size);
    box.SetCenter(centre);
    return o;
}

engine::Text& Label(engine::World& world, const char* name, engine::Transform& parent,
                    const char* text, float size, Vec2 box) {
    engine::Text& t = ui::CreateText(world, name, parent, text);
    t.fontSize = size;
    t.bold = true;
    t.color = kWhite;
    // Labels are display only, so they must not catch the touches that start the race or steer the
    // runner.
    t.raycastTarget = false;
    RectOf(t).sizeDelta = box;
    return t;
}

void Sign3D(engine::World& world, engine::Transform* parent, const char* text, Vec3 at, float size,
            Vec4 color) {
    engine::GameObject& o = world.CreateObject("Sign", parent);
    o.transform().SetLocalPosition(at);
    // Unturned, the text reads from the start, looking down the track.
    auto& label = o.AddComponent<engine::TextMesh3D>(text);
    label.characterSize = size;
    label.bold = true;
    label.color = color;
}

// ------------------------------------------------------------ the track, block by block

struct TrackBuilder {
    // The builder is filled by position in BuildCraftTrack, so the order of these members matters.
    // It keeps references to the world and settings and must not outlive either; it exists just
    // for the length of one BuildCraftTrack call.
    engine::World& world;
    const CraftSettings& s;
    engine::Transform* root;
    int trackIndex;
    // A factor on the slide speeds from the settings, not a speed in itself: 1 leaves them as they
    // are, and 1.5 makes the moving saws and pillars half as fast again.
    float trapSpeed;
    // Counts laid floor sections. It alternates the floor colours and spreads the starting places
    // of the traps, so it has to advance once for each section.
    int blockIndex = 0;

    // Lays a slab from z0 to z0 + length whose top lies exactly at y = 0, since the centre is sunk
    // by half the thickness. The heights used by the blocks are measured from that top.
    engine::GameObject& Floor(float z0, float length, float halfWidth) {
        const Vec4 color = blockIndex % 2 == 0 ? s.floorA : s.floorB;
        engine::GameObject& floor = Shape(world, "Floor", root, PrimitiveType::Box,
                                          {0, -0.5f * s.floorThickness, z0 + 0.5f * length},
                                          {2.0f * halfWidth, s.floorThickness, length}, color);
        // The runners' ground checks look at this layer alone, so a slab left off it would not
        // count as ground to stand on.
        floor.SetLayer(CraftGroundLayer());
        floor.SetTag("Ground");
        floor.AddComponent<engine::BoxCollider>();
        for (float side : {-1.0f, 1.0f}) {
            // The strips are children of the scaled slab, so sizes are divided by its width to
            // come out at 0.06 units. With a half width of 3 the local width is 0.06 / 6 = 0.01
            // and the offset 0.49, which puts the strip's centre at 2.94, just inside the edge at
            // 3.
            Shape(world, "Edge", &floor.transform(), PrimitiveType::Box,
                  {side * (0.5f - 0.06f / (2.0f * halfWidth)), 0.51f, 0},
                  {0.06f / (2.0f * halfWidth), 0.02f, 1.0f}, s.edgeColor);
        }
        return floor;
    }

    // Puts a low wall along both sides. The rail is 0.24 wide and its centre is 0.12 outside the
    // floor's edge, so its inner face meets the edge and takes no running width. Blocks that skip
    // this call leave their sides open to a fall.
    void Rails(float z0, float length, float halfWidth) {
        for (float side : {-1.0f, 1.0f}) {
            engine::GameObject& rail = Shape(world, "Rail", root, PrimitiveType::Box,
                                             {side * (halfWidth + 0.12f), 0.3f, z0 + 0.5f * length},
                                             {0.24f, 0.6f, length}, {0.95f, 0.45f, 0.2f, 1});
            rail.AddComponent<engine::BoxCollider>();
        }
    }

    // A dark groove across the floor that shows where a blade slides.
    void Slot(float z, float reach) {
        // The groove is a thin box lying on the slab rather than a cut in it. Its underside is at
        // 0.001 and its top at 0.021, so it never shares a plane with the floor, which would
        // flicker. `reach` is half the groove's width.
        Shape(world, "Slot", root, PrimitiveType::Box, {0, 0.011f, z}, {2.0f * reach, 0.02f, 0.5f},
              {0.12f, 0.12f, 0.14f, 1})
            .SetTag("Slot");
        for (float side : {-1.0f, 1.0f}) {
            // Each yellow strip covers 0.26 to 0.38 from the centre line, so it lies just outside
            // the groove, whose half depth is 0.25.
            Shape(world, "SlotEdge", root, PrimitiveType::Box, {0, 0.012f, z + side * 0.32f},
                  {2.0f * reach, 0.02f, 0.12f}, kYellow);
        }
    }

    // The hum of a blade, heard near it.
    void Whirr(engine::Transform& blade) {
        // The sound hangs on the blade itself, so it travels with the trap as it slides.
        engine::GameObject& o = world.CreateObject("Whirr", &blade);
        auto& source = o.AddComponent<engine::AudioSource>();
        // The bare source stays quiet on waking because the SoundObject added below does the
        // starting, with its own clip, loop and volume.
        source.playOnAwake = false;
        source.spatialBlend = 1.0f;
        source.minDistance = 2.0f;
        source.maxDistance = 12.0f;
        SoundObject& sound = o.AddComponent<SoundObject>();
        Data_Sound data;
        data.clip = CraftClip("craft_saw");
        data.isLoop = true;
        data.volume = 0.35f;
        sound.listDataSound.push_back(data);
        sound.playOnAwake = true;
    }

    // Builds a fixed parent point at z with a blade under it, offset sideways by startX. The blade
    // carries the deadly trigger and the visible parts, so they move and turn as one, while
    // Craft_TrapSaw sits on the parent and is handed the blade and its limits. `startX` should lie
    // within -slide to slide.
    void Saw(float z, float slide, float speed, bool moving, float startX) {
        const float r = s.sawRadius;
        // The added term is half the diagonal of the trigger square, its furthest reach while
        // turning. For r = 1 it is 0.707 * 1.41, about 1, so a slide of 2 gives a groove reaching
        // 3 to each side.
        Slot(z, slide + 0.5f * std::sqrt(2.0f) * 1.41f * r);
        engine::GameObject& trap = world.CreateObject("TrapSaw", root);
        trap.transform().SetLocalPosition({0, 0, z});
        engine::GameObject& blade = world.CreateObject("Blade", &trap.transform());
        blade.transform().SetLocalPosition({startX, s.sawHeight, 0});
        blade.SetTag("DieBox");
        auto& box = blade.AddComponent<engine::BoxCollider>();
        box.SetIsTrigger(true);
        // The square inside the disc: turning with it, it never reaches past the rim.
        box.SetSize({1.41f * r, 1.41f * r, s.sawThickness + 0.1f});
        engine::Transform* b = &blade.transform();
        // The cylinder mesh is two units tall, hence half the thickness as its y scale. It stands
        // upright by default; the quarter turn about x lays its axis along the track, so the flat
        // face meets the oncoming runner.
        engine::GameObject& disc = Shape(world, "Disc", b, PrimitiveType::Cylinder, {0, 0, 0},
                                         {2.0f * r, 0.5f * s.sawThickness, 2.0f * r}, kSteel);
        disc.transform().SetLocalEulerAngles({90, 0, 0});
        engine::GameObject& hub = Shape(world, "Hub", b, PrimitiveType::Cylinder, {0, 0, 0},
                                        {0.7f * r, 0.5f * s.sawThickness + 0.05f, 0.7f * r}, kRed,
                                        {0.35f, 0.02f, 0.02f, 1});
        hub.transform().SetLocalEulerAngles({90, 0, 0});
        for (int k = 0; k < 8; ++k) {
            const float a = static_cast<float>(k) * 45.0f;
            const float rad = glm::radians(a);
            // Eight teeth sit on the rim, 45 degrees apart. The extra 45 degrees of turn makes a
            // corner of each square point outwards: at k = 0 the tooth is at (r, 0) and stands on
            // its corner instead of lying flat against the rim.
            engine::GameObject& tooth = Shape(
                world, "Tooth", b, PrimitiveType::Box, {std::cos(rad) * r, std::sin(rad) * r, 0},
                {0.28f, 0.28f, 0.5f * s.sawThickness}, {0.35f, 0.36f, 0.4f, 1});
            tooth.transform().SetLocalEulerAngles({0, 0, a + 45.0f});
        }
        Whirr(blade.transform());
        // The blade dips into its slot, so its shadow lies on the track, under the axle.
        AddPropShadow(blade, {.ground = root, .spread = 0.8f, .aroundPivot = true});
        auto& saw = trap.AddComponent<Craft_TrapSaw>();
        saw.Trans_Rotate = engine::Ref<engine::GameObject>(blade);
        saw.Move = moving;
        saw.OffsetMin = -slide;
        saw.OffsetMax = slide;
        saw.speed = speed;
    }

    // Follows the same plan as Saw, but the pillar stands on the floor, so its pivot is at y = 0
    // and the trigger is raised by half its height. There is no switch for standing still; a slide
    // of 0 leaves no range between the limits.
    void Pillar(float z, float slide, float speed, float startX) {
        const float r = s.pillarRadius;
        const float h = s.pillarHeight;
        // Half the diagonal of the square footprint is added to the slide, so the groove also
        // covers the trigger's corners as the pillar turns.
        Slot(z, slide + 0.5f * std::sqrt(2.0f) * (2.0f * r + 0.3f));
        engine::GameObject& trap = world.CreateObject("TrapCy", root);
        trap.transform().SetLocalPosition({0, 0, z});
        engine::GameObject& pillar = world.CreateObject("Pillar", &trap.transform());
        pillar.transform().SetLocalPosition({startX, 0, 0});
        pillar.SetTag("DieBox");
        auto& box = pillar.AddComponent<engine::BoxCollider>();
        box.SetIsTrigger(true);
        box.SetSize({2.0f * r + 0.3f, h, 2.0f * r + 0.3f});
        box.SetCenter({0, 0.5f * h, 0});
        engine::Transform* p = &pillar.transform();
        for (int band = 0; band < 4; ++band) {
            // Four bands stack without gaps. With h = 4 their centres are at 0.5, 1.5, 2.5 and
            // 3.5, and the y scale of 0.5 makes each one unit tall, because the cylinder mesh is
            // two units high.
            Shape(world, "Band", p, PrimitiveType::Cylinder,
                  {0, h * (static_cast<float>(band) + 0.5f) / 4.0f, 0},
                  {2.0f * r, h / 8.0f, 2.0f * r}, band % 2 == 0 ? kRed : kWhite);
        }
        for (int k = 0; k < 6; ++k) {
            const float a = static_cast<float>(k) * 60.0f;
            // Spikes stand every 60 degrees around the pillar, alternately at heights 0.6 and 1.5.
            // Turning each by its own angle about y points its long side straight out from the
            // axis.
            engine::GameObject& spike =
                Shape(world, "Spike", p, PrimitiveType::Box,
                      {std::sin(glm::radians(a)) * (r + 0.2f), k % 2 == 0 ? 0.6f : 1.5f,
                       std::cos(glm::radians(a)) * (r + 0.2f)},
                      {0.14f, 0.14f, 0.5f}, kSteel);
            spike.transform().SetLocalEulerAngles({0, a, 0});
        }
        Shape(world, "Cap", p, PrimitiveType::Sphere, {0, h, 0}, {2 * r, 2 * r, 2 * r}, kYellow,
              {0.3f, 0.25f, 0.0f, 1});
        Whirr(pillar.transform());
        AddPropShadow(pillar, {.ground = root, .aroundPivot = true});
        auto& cy = trap.AddComponent<Craft_TrapCy>();
        cy.Trans_Rotate = engine::Ref<engine::GameObject>(pillar);
        cy.OffsetMin = -slide;
        cy.OffsetMax = slide;
        cy.speed = speed;
    }

    // Covers the strip from xFrom to xTo, beginning at z and running padDepth forward. `side` is
    // -1 or 1 and sets both the arrows and the shove; xFrom must be the smaller, since the width
    // is their difference.
    void PushPad(float z, float xFrom, float xTo, float side) {
        const float width = xTo - xFrom;
        const float cx = 0.5f * (xFrom + xTo);
        Shape(world, "PushPad", root, PrimitiveType::Box, {cx, 0.03f, z + 0.5f * s.padDepth},
              {width, 0.06f, s.padDepth}, kYellow, {0.2f, 0.15f, 0, 1});
        for (int k = 0; k < 3; ++k) {
            // Black arrows pointing the way the pad shoves.
            engine::GameObject& arrow = Shape(
                world, "Arrow", root, PrimitiveType::Cone,
                {cx + side * (static_cast<float>(k) - 1.0f) * 0.7f, 0.08f, z + 0.5f * s.padDepth},
                {0.7f, 0.5f, 0.05f}, kBlack);
            arrow.transform().SetLocalEulerAngles({90, 0, side > 0 ? -90.0f : 90.0f});
        }
        engine::GameObject& trigger =
            Trigger(world, "PushTrap", root, "PushPad", {cx, 0, z + 0.5f * s.padDepth},
                    {width, 1.4f, s.padDepth}, {0, 0.7f, 0});
        auto& push = trigger.AddComponent<Craft_PushTrap>();
        // The direction is not of unit length: the sideways part is 1 and padLift comes on top, so
        // changing the lift also changes the total length of this vector.
        push.dir = {side, s.padLift, 0};
        push.force = s.padForce;
    }

    void Bots(float z0) {
        // A track beyond the end of the list gets 10 bots.
        const int count = trackIndex < static_cast<int>(s.trackBots.size())
                              ? s.trackBots[static_cast<std::size_t>(trackIndex)]
                              : 10;
        static constexpr float kX[] = {-2.7f, 2.7f, -1.5f, 1.5f};
        static constexpr float kZ[] = {4.0f, 1.8f, 6.2f};
        // The grid has four columns and three rows, so 12 is the most it can place; a larger count
        // would read past kZ. Bot 5, for example, takes column 1 and row 1: x = 2.7, z = z0 + 1.8.
        for (int i = 0; i < count && i < 12; ++i) {
            const float x = kX[i % 4];
            const float z = z0 + kZ[i / 4];
            BuildBot(i, {x, 0.05f, z});
        }
    }

    // Defined further down because it needs BuildFigure and Mover, which come after this struct.
    void BuildBot(int i, Vec3 at);

    // Lays one block with its near end at z0 and returns the length it takes up, gap included. The
    // returned number has to match the floor laid in the case, or the next block would overlap it
    // or leave a hole.
    float Block(CraftBlock kind, float z0) {
        const float hw = s.trackHalfWidth;
        // Gives each moving trap a different starting place, so neighbours don't slide in step.
        // The sine keeps it within -1 to 1 and the start therefore inside the slide: block 1 gives
        // about 0.86 and block 2 about -0.61. It is repeatable, so a track looks the same each
        // time it is built.
        const float phase = std::sin(static_cast<float>(blockIndex) * 1.7f + 0.4f);
        switch (kind) {
            case CraftBlock::Start: {
                Floor(z0, 12.0f, hw);
                Rails(z0, 12.0f, hw);
                Shape(world, "StartLine", root, PrimitiveType::Box, {0, 0.012f, z0 + 8.0f},
                      {2 * hw, 0.02f, 0.3f}, kWhite);
                // The wall is 0.3 deep and centred 0.15 behind z0, so its front face meets the
                // start of the floor and closes the way back.
                Shape(world, "BackWall", root, PrimitiveType::Box, {0, 0.6f, z0 - 0.15f},
                      {2 * hw + 0.5f, 1.2f, 0.3f}, {0.95f, 0.45f, 0.2f, 1})
                    .AddComponent<engine::BoxCollider>();
                // The rearmost to foremost rows stand at 1.8 to 6.2, all behind the start line at
                // 8.
                Bots(z0);
                return 12.0f;
            }
            case CraftBlock::FixedSaw:
                Floor(z0, 8.0f, hw);
                Rails(z0, 8.0f, hw);
                Saw(z0 + 4.0f, 0.0f, 0.0f, false, 0.0f);
                return 8.0f;
            case CraftBlock::SawRow:
                Floor(z0, 8.0f, hw);
                Rails(z0, 8.0f, hw);
                Saw(z0 + 4.0f, s.sawSlide, s.sawSpeed * trapSpeed, true, s.sawSlide * phase);
                return 8.0f;
            case CraftBlock::SawPair:
                Floor(z0, 12.0f, hw);
                Rails(z0, 12.0f, hw);
                Saw(z0 + 3.5f, s.sawSlide, s.sawSpeed * trapSpeed, true, s.sawSlide * phase);
                // The second saw starts mirrored from the first and runs at 0.85 of its speed, so
                // the gap between the two keeps shifting instead of repeating in step.
                Saw(z0 + 8.5f, s.sawSlide, s.sawSpeed * trapSpeed * 0.85f, true,
                    -s.sawSlide * phase);
                return 12.0f;
            case CraftBlock::JumpGap: {
                Floor(z0, 4.0f, hw);
                Shape(world, "JumpPad", root, PrimitiveType::Box, {0, 0.04f, z0 + 3.1f},
                      {2 * hw, 0.08f, 1.6f}, kCyan, {0.0f, 0.35f, 0.4f, 1});
                for (int k = 0; k < 2; ++k) {
                    engine::GameObject& chevron =
                        Shape(world, "Chevron", root, PrimitiveType::Cone,
                              {0, 0.1f, z0 + 2.7f + 0.7f * static_cast<float>(k)},
                              {1.6f, 0.5f, 0.05f}, kWhite);
                    chevron.transform().SetLocalEulerAngles({90, 0, 0});
                }
                // The trigger covers 2.5 to 3.9 along the block, inside the visible pad's 2.3 to
                // 3.9, so a runner is already on the pad when it enters.
                Trigger(world, "JumpBox", root, "JumpBox", {0, 0, z0 + 3.2f}, {2 * hw, 1.0f, 1.4f},
                        {0, 0.5f, 0});
                const float land = z0 + 4.0f + s.gapLength;
                // The block has two floors, so the index advances here as well as in the caller.
                // If the take-off slab is number 4, the landing slab is 5 and takes the other
                // colour, and the next block is 6. The phase was worked out earlier and is not
                // affected.
                ++blockIndex;
                Floor(land, 14.0f, hw);
                // Take-off, gap and landing together: a gapLength of 5 makes 23.
                return 4.0f + s.gapLength + 14.0f;
            }
            case CraftBlock::Checkpoint: {
                Floor(z0, 6.0f, hw);
                engine::GameObject& flagObject =
                    Trigger(world, "Checkpoint", root, "Respawn", {0, 0.05f, z0 + 3.0f},
                            {2 * hw, 3.0f, 0.8f}, {0, 1.5f, 0});
                auto& flag = flagObject.AddComponent<Craft_CheckpointFlag>();
                engine::GameObject& band =
                    Shape(world, "Band", root, PrimitiveType::Box, {0, 0.013f, z0 + 3.0f},
                          {2 * hw, 0.02f, 1.2f}, kGreen, {0.05f, 0.25f, 0.08f, 1});
                // The flag holds the renderers of the band and the banner, the two green parts;
                // the white poles are left out.
                flag.parts.emplace_back(band.GetComponent<engine::MeshRenderer>());
                for (float side : {-1.0f, 1.0f}) {
                    AddPropShadow(
                        Shape(world, "Pole", root, PrimitiveType::Cylinder,
                              {side * (hw + 0.15f), 1.6f, z0 + 3.0f}, {0.22f, 1.6f, 0.22f}, kWhite),
                        {.spread = 2.0f});
                }
                engine::GameObject& banner =
                    Shape(world, "Banner", root, PrimitiveType::Box, {0, 3.1f, z0 + 3.0f},
                          {2 * hw + 0.5f, 0.7f, 0.12f}, {kGreen.r, kGreen.g, kGreen.b, 0.6f},
                          {0.05f, 0.25f, 0.08f, 1});
                // See-through, so that the runner stays in sight as it passes under.
                flag.parts.emplace_back(banner.GetComponent<engine::MeshRenderer>());
                // The banner's near face is at 2.94, so the text floats 0.02 in front of it and is
                // not buried in the board.
                Sign3D(world, root, "CHECKPOINT", {0, 3.1f, z0 + 2.92f}, 0.55f, kWhite);
                return 6.0f;
            }
            case CraftBlock::PushPads:
                // No rails here: the pads shove outwards, and a wall would stop the push from
                // carrying a runner over the edge. The strip between -padInner and padInner is
                // free of pads along the whole block.
                Floor(z0, 12.0f, hw);
                PushPad(z0 + 2.0f, -hw, -s.padInner, -1.0f);
                PushPad(z0 + 7.0f, s.padInner, hw, 1.0f);
                return 12.0f;
            case CraftBlock::Pillar:
                Floor(z0, 10.0f, hw);
                Rails(z0, 10.0f, hw);
                Pillar(z0 + 5.0f, s.pillarSlide, s.pillarSpeed * trapSpeed, s.pillarSlide * phase);
                return 10.0f;
            case CraftBlock::Narrow:
                // Uses its own half width and has no rails, so the saw has to be passed with
                // little room and open sides.
                Floor(z0, 14.0f, s.narrowHalfWidth);
                Saw(z0 + 7.0f, s.narrowSawSlide, s.narrowSawSpeed * trapSpeed, true,
                    s.narrowSawSlide * phase);
                return 14.0f;
            case CraftBlock::Finish: {
                Floor(z0, 14.0f, hw);
                Rails(z0, 14.0f, hw);
                for (int row = 0; row < 2; ++row) {
                    for (int col = 0; col < 8; ++col) {
                        // Eight columns share the full floor width: for a half width of 4 each
                        // tile is 1 wide and the first is centred at -3.5. Adding row and column
                        // makes the colours alternate in both directions.
                        const float w = 2 * hw / 8.0f;
                        Shape(world, "Chequer", root, PrimitiveType::Box,
                              {-hw + w * (static_cast<float>(col) + 0.5f), 0.012f,
                               z0 + 1.6f + 0.8f * static_cast<float>(row)},
                              {w, 0.02f, 0.8f}, (row + col) % 2 == 0 ? kWhite : kBlack);
                    }
                }
                for (float side : {-1.0f, 1.0f}) {
                    AddPropShadow(
                        Shape(world, "ArchPost", root, PrimitiveType::Box,
                              {side * (hw + 0.2f), 2.0f, z0 + 2.0f}, {0.4f, 4.0f, 0.4f}, kRed),
                        {.spread = 1.6f});
                }
                Shape(world, "ArchTop", root, PrimitiveType::Box, {0, 4.2f, z0 + 2.0f},
                      {2 * hw + 0.8f, 0.9f, 0.4f}, kRed, {0.3f, 0.02f, 0.02f, 1});
                Sign3D(world, root, "FINISH", {0, 4.2f, z0 + 1.78f}, 0.8f, kWhite);
                // The zone is 12 deep around z0 + 8, so it runs from the arch at 2 to the end of
                // the floor at 14. A runner stays inside it all the way to the end wall.
                Trigger(world, "FinishZone", root, "Finishs", {0, 0, z0 + 8.0f},
                        {2 * hw, 3.0f, 12.0f}, {0, 1.5f, 0});
                Shape(world, "EndWall", root, PrimitiveType::Box, {0, 1.0f, z0 + 14.15f},
                      {2 * hw + 0.5f, 2.0f, 0.3f}, {0.95f, 0.45f, 0.2f, 1})
                    .AddComponent<engine::BoxCollider>();
                return 14.0f;
            }
        }
        return 0.0f;
    }
};

// Builds the body under `root` as a separate object named Model, so it can be turned without
// turning the root that carries the collider. The number goes into the look, and for a bot also
// into its dress.
engine::GameObject& BuildFigure(engine::World& world, engine::Transform& root, int number,
                                bool player) {
    engine::HumanoidLook look;
    look.number = number;
    engine::GameObject& model = engine::HumanoidRig::Build(world, &root, look, "Model");
    if (player) {
        DressAsPlayer(model);
    } else {
        DressAsBot(model, number);
    }
    static constexpr engine::HumanoidStateBinding kBindings[] = {
        {"Dead", "Dead", "IsDead", 0.1f},    {"Win", "Win", "IsWin", 0.2f},
        {"Ulti", "Ulti", "IsUlti", 0.1f},    {"Attack", "Attack", "IsAttack", 0.1f},
        {"Dance", "Dance", "IsDance", 0.2f}, {"Idle", "Idle", "IsIdle", 0.2f},
        {"Run", "Run", "IsRun", 0.15f},
    };
    // Built on the first call and then shared by the figures of the player and the bots; each gets
    // an Animator of its own. Changing a binding therefore changes it for them all.
    static const std::shared_ptr<engine::AnimatorController> controller =
        engine::BuildHumanoidBoolController("CraftRunner", kBindings, "Run");
    model.AddComponent<engine::Animator>(controller);
    return model;
}

engine::CharacterController& Mover(engine::GameObject& root, const CraftSettings& s) {
    // The layer must be the one whose collisions with itself are switched off in
    // BuildCraftRunnerScene; otherwise runners would block one another.
    root.SetLayer(CraftRunnerLayer());
    auto& mover = root.AddComponent<engine::CharacterController>();
    mover.SetRadius(s.runnerRadius);
    mover.SetHeight(s.runnerHeight);
    // Raising the centre by half the height puts the bottom of the capsule at the root's origin,
    // so the root's position is where the feet are.
    mover.SetCenter({0, 0.5f * s.runnerHeight, 0});
    // Well below the rails' height of 0.6, so a runner climbs the thin pads but not the rails.
    mover.stepOffset = 0.25f;
    return mover;
}

void TrackBuilder::BuildBot(int i, Vec3 at) {
    // The local `root` hides the member of the same name, so the track's root has to be written as
    // this->root.
    engine::GameObject& root = world.CreateObject(fmt::format("Bot_{}", i), this->root);
    root.transform().SetLocalPosition(at);
    engine::CharacterController& mover = Mover(root, s);
    Craft_BotControl& bot = root.AddComponent<Craft_BotControl>();
    bot.controller = engine::Ref<engine::CharacterController>(mover);
    bot.gravity = s.gravity;
    // Gives bots 0, 1 and 11 the numbers 20, 57 and 427. With at most 12 bots the numbers differ
    // from each other and from the player's 1, 456 and 67; a change to the formula should keep
    // that.
    engine::GameObject& model = BuildFigure(world, root.transform(), 20 + (i * 37) % 430, false);
    bot.tran_Rotate = engine::Ref<engine::GameObject>(model);
    bot.anim = engine::Ref<engine::Animator>(model.GetComponent<engine::Animator>());
    engine::GameObject& feet = world.CreateObject("GroundCheck", &root.transform());
    feet.transform().SetLocalPosition({0, 0.1f, 0});
    bot.groundCheck = engine::Ref<engine::GameObject>(feet);
    // A mask with the single bit of the floor's layer, so rails and other runners are not taken
    // for ground.
    bot.groundMask = 1u << static_cast<unsigned>(CraftGroundLayer());
    SoundObject& steps = MakeSoundObject(world, "StepFoot", &root.transform(),
                                         CatalogueClip(world, "footstep"), true, 0.08f);
    steps.playOnAwake = true;
    // The loop waits on an inactive object. Switching the object on starts the steps and switching
    // it off silences them, so no separate play call is needed.
    steps.gameObject().SetActive(false);
    bot.au_StepFoot = engine::Ref<SoundObject>(steps);
    bot.au_Die = engine::Ref<SoundObject>(
        MakeSoundObject(world, "Die", &root.transform(), CatalogueClip(world, "hit"), false, 0.5f));
    bot.au_Fall = engine::Ref<SoundObject>(MakeSoundObject(
        world, "Fall", &root.transform(), CatalogueClip(world, "fall"), false, 0.4f));
    bot.au_Shoot = engine::Ref<SoundObject>(MakeSoundObject(
        world, "Shoot", &root.transform(), CatalogueClip(world, "shot"), false, 0.4f));
}

// ------------------------------------------------------------ the head-up form

engine::CanvasGroup& Group(engine::World& world, const char* name, engine::Transform& parent) {
    engine::RectTransform& rect = ui::CreateElement(world, name, parent);
    rect.Stretch();
    return rect.gameObject().AddComponent<engine::CanvasGroup>();
}

CraftGamePlayForm& BuildForm(engine::World& world, SceneUi& scene, FormUI id) {
    // The shared form already brings its clock; the rest of this function rearranges that and adds
    // the parts this game needs. Groups are added in drawing order, later ones on top.
    CraftGamePlayForm& form = BuildGamePlayForm<CraftGamePlayForm>(world, scene, id);
    engine::RectTransform& root = RectOf(form);

    engine::CanvasGroup& clock = Group(world, "TimeObj", root.transform());
    // The clock moves into the group that fades it, its head-up pill first (under it).
    if (engine::GameObject* pill = form.obj_TimePanel.Get())
        pill->transform().SetParent(&clock.transform(), false);
    // The pill and the text are each checked on their own, since the form may come without either.
    // Passing false keeps the local layout under the new parent, and the position and size are
    // then set afresh.
    if (engine::Text* time = form.txt_Time.Get()) {
        time->transform().SetParent(&clock.transform(), false);
        time->fontSize = 96;
        RectOf(*time).anchoredPosition = {0, -270};
        RectOf(*time).sizeDelta = {360, 120};
    }
    form.TimeObj = engine::Ref<engine::CanvasGroup>(clock);

    engine::CanvasGroup& tut = Group(world, "TutObj", root.transform());
    engine::Image& shade =
        ui::CreateImage(world, "Shade", tut.transform(), {0, 330}, {1080, 420}, {0, 0, 0, 0.45f});
    // Anchored at the bottom centre, so heights count up from the lower screen edge whatever the
    // screen's height. The three lines at 430, 290 and 200 use the same anchor and stay within the
    // shade.
    RectOf(shade).SetAnchors({0.5f, 0}, {0.5f, 0});
    shade.raycastTarget = false;
    StyleHudPanel(shade, look::kPanelRadius);
    engine::Text& finger =
        Label(world, "Finger", tut.transform(), "<<   DRAG   >>", 80, {800, 140});
    finger.color = {1.0f, 0.85f, 0.25f, 1};
    RectOf(finger).SetAnchors({0.5f, 0}, {0.5f, 0});
    RectOf(finger).anchoredPosition = {0, 430};
    engine::Text& hold =
        Label(world, "HoldToRun", tut.transform(), "HOLD AND DRAG TO RUN", 70, {1000, 110});
    RectOf(hold).SetAnchors({0.5f, 0}, {0.5f, 0});
    RectOf(hold).anchoredPosition = {0, 290};
    engine::Text& avoid = Label(world, "AvoidTraps", tut.transform(),
                                "DODGE THE SAWS - REACH THE FINISH", 46, {1000, 80});
    RectOf(avoid).SetAnchors({0.5f, 0}, {0.5f, 0});
    RectOf(avoid).anchoredPosition = {0, 200};
    form.TutObj = engine::Ref<engine::CanvasGroup>(tut);

    engine::Image& banner = ui::CreateImage(world, "CheckpointBanner", root.transform(), {0, 380},
                                            {620, 110}, {0.12f, 0.7f, 0.3f, 0.9f});
    RectOf(banner).SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    banner.raycastTarget = false;
    StyleHudPanel(banner);
    Label(world, "Label", banner.transform(), "CHECKPOINT!", 72, {620, 110});
    // Hidden from the start; the form holds the object through obj_Checkpoint so that it can be
    // shown later.
    banner.gameObject().SetActive(false);
    form.obj_Checkpoint = engine::Ref<engine::GameObject>(banner.gameObject());
    return form;
}

// A first touch on the tutorial overlay starts the race.
class Craft_TutorialTouch : public engine::Behaviour {
  public:
    engine::Ref<Craft_GameManager> manager;
    void Update() override {
        Craft_GameManager* gm = manager.Get();
        // Once the race has started or ended this does nothing, so StartGame is not called again
        // on later frames while the finger stays down.
        if (gm == nullptr || gm->everStarted() || gm->RaceOver()) return;
        if (SceneManager::ins && SceneManager::ins->IsInputBlocked()) return;
        // It asks whether the pointer is held, not whether it was just pressed, so a finger
        // already down when the input block lifts starts the race without a second touch.
        if (Craft_TouchRotateSingle::PointerHeld()) gm->StartGame();
    }
};

}  // namespace

// Adds a new Track object under `parent`, leaves what is already there alone, and returns the
// total length laid. Positions are local to the new object, with the start at z = 0.
float BuildCraftTrack(engine::World& world, engine::Transform& parent, int index,
                      const CraftSettings& s) {
    engine::GameObject& track = world.CreateObject(fmt::format("Track_{}", index), &parent);
    const float speed = index >= 0 && index < static_cast<int>(s.trackTrapSpeed.size())
                            ? s.trackTrapSpeed[static_cast<std::size_t>(index)]
                            : 1.0f;
    TrackBuilder builder{world, s, &track.transform(), index, speed};
    float z = 0.0f;
    for (int kind : s.Track(index)) {
        // An unknown kind is skipped before it can move z or the block index, so a bad entry
        // leaves no hole in the track.
        if (kind < 0 || kind >= kCraftBlockKinds) continue;
        // The start is passed before the length is added: with blocks of 12 and 8 units, the third
        // begins at z = 20.
        z += builder.Block(static_cast<CraftBlock>(kind), z);
        ++builder.blockIndex;
    }
    // Far below, water; just above it, the trap that ends a fall.
    Shape(world, "Water", &track.transform(), PrimitiveType::Plane,
          {0, s.killPlaneY + 1.0f, z * 0.5f}, {12.0f, 1.0f, z / 10.0f + 12.0f}, s.water);
    // The box is 2 high around killPlaneY, so its top is level with the water. It reaches 100
    // units past both ends and 100 to each side, to catch a runner who leaves the track sideways.
    Trigger(world, "KillPlane", &track.transform(), "DieBox", {0, s.killPlaneY, z * 0.5f},
            {200.0f, 2.0f, z + 200.0f}, {0, 0, 0});
    return z;
}

// Objects are created in dependency order: the form before the manager that refers to it, and both
// before the player. The returned pointers refer to components living in the world, so the caller
// must not delete them.
CraftSceneParts BuildCraftRunnerScene(engine::World& world, const CraftSettings& s, FormUI id) {
    SceneUi sceneUi = BuildSceneNavigator(world);
    CraftGamePlayForm& form = BuildForm(world, sceneUi, id);

    // Runners pass through each other; every other pair collides as usual.
    if (auto* physics = engine::PhysicsWorld::Of(world.engine())) {
        physics->SetLayerCollision(CraftRunnerLayer(), CraftRunnerLayer(), false);
    }

    engine::GameObject& soundObject = world.CreateObject("SoundController");
    Craft_SoundController& sounds = soundObject.AddComponent<Craft_SoundController>();
    sounds.btnClick = {CatalogueClip(world, "click"), 1.0f};
    sounds.loseBg = {CatalogueClip(world, "lose"), 1.0f};
    sounds.victory = {CatalogueClip(world, "win"), 1.0f};
    sounds.jump = {CatalogueClip(world, "jump"), 1.0f};
    sounds.pDie = {CatalogueClip(world, "hit"), 1.0f};
    sounds.fall = {CatalogueClip(world, "fall"), 1.0f};
    sounds.checkpoint = {CraftClip("craft_checkpoint"), 1.0f};
    sounds.push = {CraftClip("craft_push"), 1.0f};

    // The finger is read before the runner steers in the same step.
    world.CreateObject("TouchRotateSingle").AddComponent<Craft_TouchRotateSingle>();

    engine::GameObject& managerObject = world.CreateObject("Craft_GameManager");
    Craft_GameManager& gm = managerObject.AddComponent<Craft_GameManager>();
    gm.form = engine::Ref<CraftGamePlayForm>(form);
    managerObject.AddComponent<Craft_TutorialTouch>().manager = engine::Ref<Craft_GameManager>(gm);
    engine::GameObject& fall = world.CreateObject("FallCheck", &managerObject.transform());
    fall.transform().SetLocalPosition({0, s.fallCheckY, 0});
    gm.fallCheck = engine::Ref<engine::GameObject>(fall);
    engine::GameObject& map = world.CreateObject("Map");
    // An empty child stands in the map at first; the real track arrives through buildTrack.
    world.CreateObject("PlaceholderTrack", &map.transform());
    gm.transMap = engine::Ref<engine::GameObject>(map);
    gm.trackCount = 3;
    gm.trackTimes = s.trackTime;
    engine::World* w = &world;
    // The settings are copied into the callback because it runs after this function has returned,
    // when the caller's object may be gone. The world is held by pointer and must outlive the
    // manager.
    gm.buildTrack = [w, s](engine::Transform& parent, int index) {
        BuildCraftTrack(*w, parent, index, s);
    };
    gm.EfxBlood = [w](Vec3 at) {
        engine::GameObject& blood = w->CreateObject("EfxBlood");
        blood.transform().SetPosition(at);
        for (int k = 0; k < 5; ++k) {
            // Five drops form a ring of radius 0.3, 72 degrees apart, with the odd ones raised by
            // 0.1. They are children of one object, so destroying it after the delay removes them
            // together.
            const float a = static_cast<float>(k) * 72.0f;
            Shape(*w, "Drop", &blood.transform(), PrimitiveType::Sphere,
                  {0.3f * std::sin(glm::radians(a)), 0.1f * static_cast<float>(k % 2),
                   0.3f * std::cos(glm::radians(a))},
                  {0.22f, 0.22f, 0.22f}, {0.7f, 0.02f, 0.04f, 1});
        }
        w->Destroy(blood, 2.0f);
    };

    // The player's runner, with the camera riding on it.
    engine::GameObject& root = world.CreateObject("Player");
    root.transform().SetLocalPosition(s.playerStart);
    engine::CharacterController& mover = Mover(root, s);
    Craft_PlayerController& player = root.AddComponent<Craft_PlayerController>();
    player.controller = engine::Ref<engine::CharacterController>(mover);
    player.speed = s.playerSpeed;
    player.Hp = s.playerHp;
    player.gravity = s.gravity;
    // The saved choice is clamped to 0 to 2 before it is used as an index, so a saved 5 reads the
    // last entry, 67, instead of running past the array. Without a data manager the number is 1.
    const int number = DataManager::ins
                           ? std::array{1, 456, 67}[static_cast<std::size_t>(
                                 std::clamp(DataManager::ins->gameSave.user_number, 0, 2))]
                           : 1;
    engine::GameObject& model = BuildFigure(world, root.transform(), number, true);
    player.tran_Rotate = engine::Ref<engine::GameObject>(model);
    player.anim = engine::Ref<engine::Animator>(model.GetComponent<engine::Animator>());
    // A model without a rig or a head leaves transHead unset.
    if (auto* rig = model.GetComponent<engine::HumanoidRig>(); rig && rig->head()) {
        player.transHead = engine::Ref<engine::GameObject>(rig->head()->gameObject());
    }
    engine::GameObject& feet = world.CreateObject("GroundCheck", &root.transform());
    feet.transform().SetLocalPosition({0, 0.1f, 0});
    player.groundCheck = engine::Ref<engine::GameObject>(feet);
    player.groundMask = 1u << static_cast<unsigned>(CraftGroundLayer());
    engine::GameObject& marker =
        Shape(world, "TargetObj", &root.transform(), PrimitiveType::Cylinder, {0, 0.03f, 0},
              {1.1f, 0.01f, 1.1f}, {1.0f, 0.9f, 0.2f, 0.8f}, {0.4f, 0.35f, 0.05f, 1});
    player.TargetObj = engine::Ref<engine::GameObject>(marker);
    SoundObject& steps = MakeSoundObject(world, "StepFoot", &root.transform(),
                                         CatalogueClip(world, "footstep"), true, 0.8f);
    steps.playOnAwake = true;
    steps.gameObject().SetActive(false);
    player.au_StepFoot = engine::Ref<SoundObject>(steps);
    player.au_Fall = engine::Ref<SoundObject>(
        MakeSoundObject(world, "Fall", &root.transform(), CatalogueClip(world, "fall")));
    player.au_Shoot = engine::Ref<SoundObject>(
        MakeSoundObject(world, "Shoot", &root.transform(), CatalogueClip(world, "shot")));

    // The rig hangs on the root, not on the model, so the camera follows the runner's position but
    // does not swing round when the model alone is turned.
    engine::GameObject& rig = world.CreateObject("CameraRig", &root.transform());
    rig.transform().SetLocalPosition(s.cameraRig);
    engine::GameObject& cameraObject = world.CreateObject("Main Camera", &rig.transform());
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<engine::AudioListener>();
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.fieldOfView = s.cameraFieldOfView;
    camera.backgroundColor = s.sky;
    auto& follow = cameraObject.AddComponent<Craft_Camera>();
    follow.speed = s.cameraSpeed;
    follow.posStart = s.posStart;
    follow.rotStart = s.rotStart;
    follow.posPlay = s.posPlay;
    follow.rotPlay = s.rotPlay;
    // The camera is put at the start pose straight away, so the first picture is already right
    // before Craft_Camera has run. The pose is local to the rig.
    cameraObject.transform().SetLocalPosition(s.posStart);
    cameraObject.transform().SetLocalEulerAngles(s.rotStart);

    engine::GameObject& sun = world.CreateObject("Sun");
    sun.transform().SetEulerAngles({50, 30, 0});
    sun.AddComponent<engine::DirectionalLight>();

    // The revive popup holds the music and the runner's footsteps.
    {
        MiniGameSession& session = sceneUi.navigator.session();
        // The callbacks run later, so they capture Refs by value instead of the local references,
        // and test each one before use in case the object has gone.
        const engine::Ref<Craft_PlayerController> runner(player);
        const engine::Ref<Craft_GameManager> race(gm);
        session.onRevivePopupOpened = [runner, race] {
            Craft_SoundController::PauseAll(true);
            if (race) race->PauseTrackSounds(true);
            if (runner && runner->au_StepFoot) runner->au_StepFoot->gameObject().SetActive(false);
        };
        // Closing resumes the paused sounds but leaves the footsteps object as it is, switched off
        // by the opening callback.
        session.onRevivePopupClosed = [race] {
            Craft_SoundController::PauseAll(false);
            if (race) race->PauseTrackSounds(false);
        };
    }
    return {&gm, &player, &form};
}

}  // namespace game
