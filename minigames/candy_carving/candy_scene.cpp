/*
 * Builds the candy-carving scene in one call and wires its components together. Helpers cut the
 * candies into pieces, make the tin with its animated lid, dress the figures and lay out the form;
 * the builder at the end stores what they return in the components that need it. The form comes
 * first, because the controller, the tap hint and the clock take their panels from it. The clock
 * copies its scene references from the controller, so the controller must be filled in before it.
 * CameraIntro is the one behaviour defined here that runs from frame to frame.
 */
#include "minigames/candy_carving/candy_scene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "common/humanoid_setup.h"
#include "common/prop_shadow.h"
#include "common/ui_helpers.h"
#include "minigames/candy_carving/candy_form.h"
#include "minigames/candy_carving/candy_look.h"
#include "minigames/candy_carving/candy_pieces.h"
#include "minigames/candy_carving/candy_shapes.h"
#include "minigames/candy_carving/candy_sounds.h"
#include "minigames/candy_carving/needle.h"
#include "minigames/candy_carving/random_scene.h"
#include "minigames/candy_carving/tach_keo.h"
#include "minigames/candy_carving/tap_hint.h"
#include "platform/anim/anim_clip.h"
#include "platform/anim/anim_keyframe_clip.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/anim/humanoid_controller.h"
#include "platform/anim/humanoid_rig.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "shell/core/data_manager.h"
#include "shell/core/sound.h"
#include "shell/kit/player_look.h"
#include "shell/kit/scene_sounds.h"
#include "shell/minigame_session.h"
#include "shell/scene_setup.h"
#include "shell/ui_kit.h"

namespace game {
namespace {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
namespace ui = engine::ui;
// A full circle in radians, for cos and sin; the Euler angles given to transforms here are in
// degrees.
constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;

// The camera's opening move: from high over the closed box down to its place as the lid lifts,
// always looking at the candy.
class CameraIntro : public engine::Behaviour {
  public:
    Vec3 from{0, 0, 0}, to{0, 0, 0}, target{0, 0, 0};
    // Zero or less is allowed: the first Update then takes t as 1, puts the camera at `to` and
    // ends the move.
    float seconds = 1.0f;

    // The builder leaves the camera at its resting place, so without this call it would stand
    // there until the first Update.
    void Start() override { Place(0.0f); }
    void Update() override {
        elapsed_ += engine::Time::deltaTime();
        const float t = seconds > 0.0f ? std::min(1.0f, elapsed_ / seconds) : 1.0f;
        Place(t);
        // t is capped at 1, so the last step lands on `to`. The component then switches itself off
        // and no longer overwrites the camera's position.
        if (t >= 1.0f) SetEnabled(false);
    }

  private:
    void Place(float t) {
        // Fast at first, slow at the end: half way through the time (t = 0.5) the camera has
        // covered 1 - 0.125 = 0.875 of the way. The turn toward the target comes after the move,
        // because it depends on the new position.
        const float eased = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);  // out cubic
        transform().SetPosition(from + (to - from) * eased);
        transform().LookAt(target);
    }
    float elapsed_ = 0.0f;
};

engine::GameObject& Solid(engine::World& world, const char* name, engine::Transform* parent,
                          engine::PrimitiveType type, Vec3 at, Vec3 scale, Vec4 color) {
    return MakeSolid(world, name, parent, type, at, scale, color);
}

// A tube: the wall of the tin, `height` tall between two radii, open at both ends.
std::shared_ptr<engine::Mesh> Tube(float innerRadius, float outerRadius, float height, int sides) {
    // Lays out six rings of vertices, joins them in pairs into three bands (outer wall, inner
    // wall, rim), then corrects the winding. The rim has rings of its own at the same places as
    // the wall tops: a vertex carries one normal, and sharing them would smear the light across
    // the sharp edge.
    auto mesh = std::make_shared<engine::Mesh>();
    std::vector<Vec3> positions, normals;
    std::vector<std::uint32_t> indices;
    auto ring = [&](float radius, float y, float facing, bool flatTop) {
        // Runs up to and including `sides`, so the last vertex lies on the first and a band can
        // use k + 1 without wrapping round. With 64 sides a ring has 65 vertices.
        for (int k = 0; k <= sides; ++k) {
            const float a = kTurn * static_cast<float>(k) / static_cast<float>(sides);
            positions.push_back({radius * std::cos(a), y, radius * std::sin(a)});
            normals.push_back(flatTop ? Vec3{0, 1, 0}
                                      : Vec3{facing * std::cos(a), 0, facing * std::sin(a)});
        }
    };
    // `a` and `b` are the indices of the first vertex of two rings. Each step joins them with a
    // quad of two triangles, so 64 sides make 128 triangles a band.
    auto band = [&](std::uint32_t a, std::uint32_t b, bool flip) {
        for (int k = 0; k < sides; ++k) {
            const std::uint32_t i = a + static_cast<std::uint32_t>(k);
            const std::uint32_t j = b + static_cast<std::uint32_t>(k);
            if (flip) {
                indices.insert(indices.end(), {i, i + 1, j, j, i + 1, j + 1});
            } else {
                indices.insert(indices.end(), {i, j, i + 1, j, j + 1, i + 1});
            }
        }
    };
    // Ring n starts at n * stride, so the order of the ring calls is tied to the multiples in the
    // band calls. A ring added in between shifts the ones after it.
    const auto stride = static_cast<std::uint32_t>(sides + 1);
    ring(outerRadius, 0.0f, 1.0f, false);     // 0: outer bottom
    ring(outerRadius, height, 1.0f, false);   // 1: outer top
    ring(innerRadius, 0.0f, -1.0f, false);    // 2: inner bottom
    ring(innerRadius, height, -1.0f, false);  // 3: inner top
    ring(outerRadius, height, 1.0f, true);    // 4: rim, outer edge
    ring(innerRadius, height, 1.0f, true);    // 5: rim, inner edge
    band(0, stride, false);
    band(2 * stride, 3 * stride, true);
    band(5 * stride, 4 * stride, false);
    // Each band's winding is checked against its normal so the faces show from outside.
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const Vec3 a = positions[indices[t]], b = positions[indices[t + 1]],
                   c = positions[indices[t + 2]];
        const Vec3 e1 = b - a, e2 = c - a;
        const Vec3 n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z,
                     e1.x * e2.y - e1.y * e2.x};
        // n is the way the triangle faces by its winding. Where it points against the normal of
        // the triangle's first corner, swapping the other two corners turns it round, so the
        // outcome does not hang on the `flip` given to band. It does hang on the ring normals
        // being right.
        const Vec3 want = normals[indices[t]];
        if (n.x * want.x + n.y * want.y + n.z * want.z < 0.0f) {
            std::swap(indices[t + 1], indices[t + 2]);
        }
    }
    mesh->SetVertices(positions);
    mesh->SetNormals(normals);
    mesh->SetTriangles(indices);
    mesh->RecalculateBounds();
    return mesh;
}

engine::GameObject& BuildPiece(engine::World& world, engine::Transform& parent,
                               const candy::PieceGeometry& geometry, const CandySettings& s,
                               const engine::Material& material) {
    engine::GameObject& piece =
        world.CreateObject(std::string(candy::TagOf(geometry.kind)), &parent);
    piece.SetTag(std::string(candy::TagOf(geometry.kind)));
    piece.transform().SetLocalPosition(geometry.centre);
    // Colour sits in the vertices and not in the material, so pieces of all three kinds can share
    // one material, and a change to a cracked one leaves their colours alone.
    const Vec4 top = geometry.kind == candy::PieceKind::Outline  ? s.grooveColor
                     : geometry.kind == candy::PieceKind::Inside ? s.insideColor
                                                                 : s.candyColor;
    const Vec4 wall{top.x * s.wallShade, top.y * s.wallShade, top.z * s.wallShade, 1};
    std::vector<Vec4> colors;
    colors.reserve(geometry.normals.size());
    // For a unit normal, y above 0.5 means less than 60 degrees from straight up: a top. Steeper
    // faces and undersides get the wall colour; with the default shade a red of 0.97 becomes 0.97
    // * 0.78, about 0.757.
    for (const Vec3& n : geometry.normals)
        colors.push_back(n.y > 0.5f ? top : wall);
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(geometry.vertices);
    mesh->SetNormals(geometry.normals);
    mesh->SetUVs(geometry.uvs);
    mesh->SetColors(colors);
    mesh->SetTriangles(geometry.indices);
    mesh->RecalculateBounds();
    piece.AddComponent<engine::MeshRenderer>(mesh, material);
    // Made from the same vertices and triangles as the drawn mesh, so a ray hits the piece where
    // the player sees it.
    piece.AddComponent<engine::MeshCollider>().SetMesh(geometry.vertices, geometry.indices);
    auto& body = piece.AddComponent<engine::Rigidbody>();
    body.SetMass(0.2f);
    // Kinematic, so gravity and contacts do not move the piece while it lies in the candy.
    body.SetIsKinematic(true);
    return piece;
}

// The shared materials of every candy: whole, cracked once, cracked twice.
struct CandyMaterials {
    engine::Material full, crack1, crack2;
};

CandyMaterials MakeMaterials(const CandySettings& s) {
    // The size is held at 64 or more, whatever the scene's file sets. The result is read by
    // position: 0 whole, 1 cracked once, 2 cracked twice.
    const auto textures = MakeCandyTextures(std::max(64, s.crackTextureSize), 1234u);
    CandyMaterials m;
    m.full.texture = textures[0];
    m.crack1.texture = textures[1];
    m.crack2.texture = textures[2];
    return m;
}

engine::GameObject& BuildCandyWith(engine::World& world, engine::GameObject& parent, int shapeIndex,
                                   const CandySettings& s, const CandyMaterials& materials) {
    engine::GameObject& root = world.CreateObject(
        "Candy_" + std::string(candy::ShapeName(shapeIndex)), &parent.transform());
    CandyPieces& pieces = root.AddComponent<CandyPieces>();
    pieces.shapeName = std::string(candy::ShapeName(shapeIndex));
    candy::CandyLayout layout;
    layout.radius = s.candyRadius;
    layout.thickness = s.candyThickness;
    layout.shapeScale = s.shapeScale;
    layout.outlineHalfWidth = s.outlineHalfWidth;
    layout.grooveDepth = s.grooveDepth;
    layout.seam = s.seam;
    // Shapes 0 to 2 are those CandyIndexFor gives in the first season, 3 and up those of later
    // ones, so this 3 must agree with the 3 added there. By default that means 24 outline pieces,
    // then 32.
    layout.outlinePieces = shapeIndex < 3 ? s.outlinePiecesFirstSeason : s.outlinePiecesLater;
    layout.wasteSectors = s.wasteSectors;
    layout.wasteRings = s.wasteRings;
    const std::vector<Vec2> shape = candy::ShapeOutline(shapeIndex);
    // Each piece goes into the list of its kind, and its renderer into one common list in the
    // order of the cut. A new kind without a case below would be drawn and have its renderer
    // listed, but stand in none of the three lists.
    for (const candy::PieceGeometry& g : candy::CutCandy(shape, layout)) {
        engine::GameObject& piece = BuildPiece(world, root.transform(), g, s, materials.full);
        const engine::Ref<engine::GameObject> ref(piece);
        switch (g.kind) {
            case candy::PieceKind::Outline:
                pieces.outline.push_back(ref);
                break;
            case candy::PieceKind::Waste:
                pieces.waste.push_back(ref);
                break;
            case candy::PieceKind::Inside:
                pieces.inside.push_back(ref);
                break;
        }
        pieces.renderers.emplace_back(piece.GetComponent<engine::MeshRenderer>());
    }
    // All candies are built at the same place in the tin, so each starts hidden; left active they
    // would overlap.
    root.SetActive(false);
    return root;
}

// The tin the candy lies in, and its lid on a hinge at the far edge; the box's animator opens
// the lid when "openBox" is set.
engine::Animator& BuildTin(engine::World& world, engine::Transform* parent,
                           const CandySettings& s) {
    engine::GameObject& box = world.CreateObject("Box", parent);
    // With the defaults the inner radius is 2.3 + 0.06 = 2.36, the outer 2.36 + 0.16 = 2.52, and
    // the wall's top lies at 0.16 + 0.16 = 0.32. The lid and its hinge are placed from these, so a
    // larger candy brings a larger tin and lid.
    const float inner = s.candyRadius + s.tinGap;
    const float outer = inner + s.tinWallThickness;
    const float wallHeight = s.candyThickness + s.tinWallRise;
    Solid(world, "TinBottom", &box.transform(), engine::PrimitiveType::Cylinder, {0, -0.06f, 0},
          {2 * outer, 0.04f, 2 * outer}, s.tinColor);
    Solid(world, "TinFloor", &box.transform(), engine::PrimitiveType::Cylinder, {0, 0.0f, 0},
          {2 * inner, 0.003f, 2 * inner}, s.tinInsideColor);
    engine::GameObject& wall = world.CreateObject("TinWall", &box.transform());
    // The wall starts 0.08 below the box's origin and its tube is made 0.08 taller, so the rim
    // still ends at wallHeight, where the hinge sits. Change both numbers together.
    wall.transform().SetLocalPosition({0, -0.08f, 0});
    engine::Material tin;
    tin.color = s.tinColor;
    wall.AddComponent<engine::MeshRenderer>(Tube(inner, outer, wallHeight + 0.08f, 64), tin);

    // The lid: a hinge at the far rim; the lid hangs from it toward the camera.
    engine::GameObject& hinge = world.CreateObject("Lid", &box.transform());
    hinge.transform().SetLocalPosition({0, wallHeight, outer});
    // The lid's parts are centred one lidRadius in front of the hinge, which puts the lid's far
    // edge on the axis it turns about. By default the centre is at z 2.52 - 2.57 = -0.05, so the
    // lid covers the tin and stands out 0.1 at the front.
    const float lidRadius = outer + 0.05f;
    Solid(world, "LidTop", &hinge.transform(), engine::PrimitiveType::Cylinder,
          {0, 0.08f, -lidRadius}, {2 * lidRadius, 0.08f, 2 * lidRadius}, s.lidColor);
    Solid(world, "LidRing", &hinge.transform(), engine::PrimitiveType::Cylinder,
          {0, 0.165f, -lidRadius}, {1.6f * lidRadius, 0.01f, 1.6f * lidRadius},
          {1.0f, 0.82f, 0.3f, 1});
    // Lies 0.01 above the wider ring and hides its middle, so the ring shows as a thin band
    // between this disc's edge and its own.
    Solid(world, "LidCentre", &hinge.transform(), engine::PrimitiveType::Cylinder,
          {0, 0.175f, -lidRadius}, {1.45f * lidRadius, 0.01f, 1.45f * lidRadius}, s.lidColor);
    // A candy drawn on the lid: a round sweet in its twisted wrapper.
    Solid(world, "LidSweet", &hinge.transform(), engine::PrimitiveType::Cylinder,
          {0, 0.19f, -lidRadius}, {0.9f, 0.01f, 0.9f}, {1.0f, 0.9f, 0.55f, 1});
    for (float side : {-1.0f, 1.0f}) {
        engine::GameObject& twist =
            Solid(world, "LidTwist", &hinge.transform(), engine::PrimitiveType::Cone,
                  {side * 0.75f, 0.19f, -lidRadius}, {0.55f, 0.5f, 0.01f}, {1.0f, 0.9f, 0.55f, 1});
        twist.transform().SetLocalEulerAngles({90, 0, side * 90.0f});
    }

    auto controller = std::make_shared<engine::AnimatorController>("TinBox");
    controller->AddBool("openBox");
    controller->AddState("Closed", std::make_shared<engine::EmptyClip>("TinClosed", 1.0f, true));
    // The lid stays shut a moment, so the player sees a closed box open.
    const float shut = s.boxShutSeconds;
    const float length = shut + s.boxOpenSeconds;
    // Then it tips up on its hinge and is lifted away to the side, out of the picture.
    const float tipped = shut + 0.35f * s.boxOpenSeconds;
    // "Lid" is the name of the hinge object under the box, so the two must stay the same; the
    // lid's parts are its children and move with it. A key holds a time, a rotation in degrees and
    // a shift from the hinge's own place. The second key repeats the first to keep the lid still.
    // With the defaults it starts at 0.35 s, is tipped 28 degrees and raised 0.4 at 0.35 + 0.28 =
    // 0.63 s, and ends at 70 degrees and lidAway at 1.15 s.
    std::vector<engine::KeyframeTrack> tracks{
        {"Lid",
         {{0.0f, {0, 0, 0}, {0, 0, 0}},
          {shut, {0, 0, 0}, {0, 0, 0}},
          {tipped, {s.lidOpenDegrees * 0.4f, 0, 0}, {0, 0.4f, 0}},
          {length, {s.lidOpenDegrees, 0, -25.0f}, s.lidAway}}}};
    controller->AddState("Open", std::make_shared<engine::KeyframeClip>("TinOpen", length, false,
                                                                        std::move(tracks)));
    controller->SetDefaultState("Closed");
    // No transition leads back to "Closed", so clearing the flag alone does not shut the lid
    // again.
    controller->AddTransition("Closed", "Open", 0.0f).If("openBox");
    return box.AddComponent<engine::Animator>(controller);
}

engine::GameObject& Figure(engine::World& world, engine::Transform* parent, const char* name,
                           Vec3 at, float scale, float yaw, bool player) {
    // Player and bots start from the same default look and the same kind of animator controller;
    // the dressing at the end is what sets them apart.
    engine::HumanoidLook look;
    engine::GameObject& figure = engine::HumanoidRig::Build(world, parent, look, name);
    figure.transform().SetLocalPosition(at);
    figure.transform().SetLocalScale({scale, scale, scale});
    figure.transform().SetLocalEulerAngles({0, yaw, 0});
    figure.AddComponent<engine::Animator>(engine::HumanoidAnimatorController());
    if (player) {
        DressAsPlayer(figure);
    } else {
        DressAsBot(figure);
    }
    return figure;
}

// A neighbour's place: a table of its own with a closed tin, and the contestant behind it.
void BuildNeighbour(engine::World& world, engine::Transform* parent, Vec3 at,
                    const CandySettings& s) {
    engine::GameObject& place = world.CreateObject("Neighbour", parent);
    // Only x and z of `at` move the place. Its y goes to the contestant alone, so the table and
    // tin keep the height of the main ones while the figure stands lower, at -3.5 by default. The
    // figure's 1.8 clears the table's back edge, which is 1.3 from the middle at the default depth
    // of 2.6.
    place.transform().SetLocalPosition({at.x, 0, at.z});
    Solid(world, "Table", &place.transform(), engine::PrimitiveType::Box,
          {0, -0.1f - 0.5f * s.neighbourTableSize.y, 0}, s.neighbourTableSize, s.tableColor);
    AddPropShadow(Solid(world, "Tin", &place.transform(), engine::PrimitiveType::Cylinder,
                        {0, 0.0f, 0}, {2.2f, 0.12f, 2.2f}, s.tinColor),
                  {.spread = 1.15f});
    Figure(world, &place.transform(), "Bot", {0, at.y, 1.8f}, s.figureScale, 180.0f, false);
}

engine::Text& Label(engine::World& world, engine::Transform& parent, const char* name,
                    const char* text, Vec2 at, Vec2 size, float fontSize, Vec4 color) {
    LabelDesc desc;
    desc.name = name;
    desc.text = text;
    desc.at = at;
    desc.size = size;
    desc.fontSize = fontSize;
    desc.color = color;
    desc.bold = true;
    engine::Text& label = MakeLabel(world, parent, desc);
    // The words take no pointer hits, so a label does not catch a tap itself.
    label.raycastTarget = false;
    return label;
}

TachKeoGamePlayForm& BuildForm(engine::World& world, SceneUi& scene, FormUI id) {
    TachKeoGamePlayForm& form = BuildGamePlayForm<TachKeoGamePlayForm>(world, scene, id);
    engine::RectTransform& root = RectOf(form);

    // The clock in its own group under the level label, on its head-up pill (which moves in
    // with it, first, so that it is drawn under the clock).
    engine::RectTransform& panel =
        ui::CreateElement(world, "TimerPanel", root.transform(), {0, -290}, {420, 150});
    // Anchored to the middle of the form's top edge, so the -290 above counts downward from there
    // and the panel keeps its distance from the top on screens of other heights.
    panel.SetAnchors({0.5f, 1}, {0.5f, 1});
    if (engine::GameObject* pill = form.obj_TimePanel.Get())
        pill->transform().SetParent(&panel.transform(), false);
    // The clock's text and its pill come from BuildGamePlayForm. Each is tested on its own, so a
    // form without one of them still gets its panel.
    if (engine::Text* clock = form.txt_Time.Get()) {
        clock->transform().SetParent(&panel.transform(), false);
        clock->fontSize = 110;
        // The same text ClockText gives for the 30 seconds of a first tour; a later tour starts
        // from 20.
        clock->text = "00:30";
        RectOf(*clock).SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        RectOf(*clock).anchoredPosition = {0, 0};
        RectOf(*clock).sizeDelta = {420, 150};
    }
    form.obj_TimerPanel = engine::Ref<engine::GameObject>(panel.gameObject());

    // The hint, at the bottom: what to tap and what not to.
    engine::Image& hint = ui::CreateImage(world, "Instruction", root.transform(), {0, 250},
                                          {960, 250}, {0.05f, 0.06f, 0.1f, 0.7f});
    RectOf(hint).SetAnchors({0.5f, 0}, {0.5f, 0});
    // The panel lies over the picture, so it takes no pointer hits of its own.
    hint.raycastTarget = false;
    StyleHudPanel(hint);
    Label(world, hint.transform(), "TapOutline", "TAP THE DARK OUTLINE", {0, 45}, {940, 110}, 72,
          palette::kGold);
    Label(world, hint.transform(), "DontTouch", "carve the shape out - never tap inside it",
          {0, -55}, {940, 80}, 44, palette::kWhite);
    form.obj_Instruction = engine::Ref<engine::GameObject>(hint.gameObject());

    // The miss warning: a red frame round the screen and a word in the middle.
    engine::RectTransform& warning =
        MakeScreenEdgeFrame(world, root.transform(), "Warning", 40, {0.95f, 0.1f, 0.1f, 0.7f});
    engine::Image& plate = ui::CreateImage(world, "WarningPlate", warning.transform(), {0, -640},
                                           {700, 150}, {0.85f, 0.08f, 0.1f, 0.9f});
    plate.raycastTarget = false;
    StyleHudPanel(plate);
    Label(world, plate.transform(), "WarningText", "CAREFUL! IT CRACKED", {0, 0}, {700, 150}, 64,
          palette::kWhite);
    // The plate and its word are children of the frame, so switching this one object shows or
    // hides the whole warning.
    warning.gameObject().SetActive(false);
    form.obj_Warning = engine::Ref<engine::GameObject>(warning.gameObject());

    // The first-tap ring: a bright ring with a dot, placed over an outline piece while it shows.
    engine::Image& ring = ui::CreateImage(world, "TapHint", root.transform(), {0, 0}, {150, 150},
                                          {1.0f, 0.95f, 0.4f, 0.9f});
    // The sprite is white, so the colour given to the image is the one that shows.
    ring.sprite = engine::Texture::Circle(64, {1, 1, 1, 1}, {1, 1, 1, 0}, 0.2f);
    // With centre anchors the ring's position counts from the middle of the form; whatever places
    // it over a piece must give it in those terms.
    RectOf(ring).SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    ring.raycastTarget = false;
    engine::Image& dot =
        ui::CreateImage(world, "Dot", ring.transform(), {0, 0}, {60, 60}, {0.95f, 0.3f, 0.55f, 1});
    dot.sprite = engine::Texture::Circle(64, {1, 1, 1, 1}, {1, 1, 1, 0}, 0.1f);
    dot.raycastTarget = false;
    ring.gameObject().SetActive(false);
    form.obj_TapHint = engine::Ref<engine::GameObject>(ring.gameObject());

    // The skip button of the set-up; nothing in play shows it.
    ButtonDesc skip;
    skip.name = "BtnSkip";
    skip.caption = "SKIP";
    skip.at = {0, -700};
    skip.size = {300, 120};
    skip.color = palette::kGrey;
    engine::Button& button = MakeButton(world, root.transform(), skip);
    // Hidden and not left out, because the controller and the clock are both given a reference to
    // it.
    button.gameObject().SetActive(false);
    form.obj_Skip = engine::Ref<engine::GameObject>(button.gameObject());
    return form;
}

// The needle: a steel shaft leaning toward the player, its tip at the object's origin, with a
// pink bead for a handle.
CandyNeedle& BuildNeedle(engine::World& world, engine::Transform* parent) {
    // Two objects share the work: the root has its origin at the point, and the child under it
    // carries the lean. Moving the root puts the point on a spot directly, with no correction for
    // the tilt. The parts are laid out along the child's own y axis, with the bead at the upper
    // end.
    engine::GameObject& root = world.CreateObject("Needle", parent);
    engine::GameObject& lean = world.CreateObject("Lean", &root.transform());
    lean.transform().SetLocalEulerAngles({-8, 0, -38});
    Solid(world, "Shaft", &lean.transform(), engine::PrimitiveType::Cylinder, {0, 1.0f, 0},
          {0.06f, 1.0f, 0.06f}, {0.82f, 0.85f, 0.9f, 1});
    Solid(world, "Tip", &lean.transform(), engine::PrimitiveType::Cone, {0, -0.06f, 0},
          {0.05f, 0.14f, 0.05f}, {0.82f, 0.85f, 0.9f, 1})
        .transform()
        .SetLocalEulerAngles({180, 0, 0});
    Solid(world, "Bead", &lean.transform(), engine::PrimitiveType::Sphere, {0, 2.05f, 0},
          {0.3f, 0.3f, 0.3f}, {0.95f, 0.3f, 0.55f, 1});
    return root.AddComponent<CandyNeedle>();
}

// The failure scene of the set-up: the candy in shards on the table.
engine::GameObject& BuildDeadScene(engine::World& world, const CandySettings& s) {
    engine::GameObject& root = world.CreateObject("DeadScene");
    // A fixed seed gives the same shards each time the scene is built. Draws are taken in a set
    // order (angle, distance, width, depth, turn), so one added or moved changes the shards that
    // follow.
    engine::Rng rng(77);
    for (int k = 0; k < 14; ++k) {
        const float a = rng.Range(0.0f, kTurn);
        // Limits the middle of a shard, not its edges, so a shard can reach a little past the
        // candy's radius. An even draw of the distance also packs the shards closer toward the
        // centre.
        const float d = rng.Range(0.2f, s.candyRadius);
        engine::GameObject& shard =
            Solid(world, "Shard", &root.transform(), engine::PrimitiveType::Box,
                  {d * std::cos(a), 0.05f, d * std::sin(a)},
                  {rng.Range(0.3f, 0.8f), 0.1f, rng.Range(0.2f, 0.6f)}, s.candyColor);
        shard.transform().SetLocalEulerAngles({0, rng.Range(0.0f, 360.0f), 0});
    }
    root.SetActive(false);
    return root;
}

}  // namespace

CandySceneParts BuildCandyCarvingScene(engine::World& world, const CandySettings& s, FormUI id) {
    SceneUi sceneUi = BuildSceneNavigator(world);
    TachKeoGamePlayForm& form = BuildForm(world, sceneUi, id);

    // Parent of the room, the tin, the figures, the needle, the controller, the clock and the
    // music. The dead scene, the camera and the sun are objects of their own outside it, so
    // switching this one off leaves them as they are.
    engine::GameObject& game = world.CreateObject("TachKeoScene");
    engine::GameObject& dead = BuildDeadScene(world, s);

    // The room: a floor far below, the table, the tin.
    Solid(world, "Floor", &game.transform(), engine::PrimitiveType::Box, {0, -4.7f, 6.0f},
          {60.0f, 1.0f, 60.0f}, s.floorColor);
    // The table's top lies just under the tin's bottom; a leg under each corner.
    const float tableTop = -0.1f;
    Solid(world, "Table", &game.transform(), engine::PrimitiveType::Box,
          {0, tableTop - 0.5f * s.tableSize.y, s.tableCentreZ}, s.tableSize, s.tableColor);
    // Half the table less 0.5, so the legs stand in from the edge: by default x is 4.5 - 0.5 =
    // 4.0, and z is 3.7 to each side of tableCentreZ.
    const float legX = 0.5f * s.tableSize.x - 0.5f;
    const float legZ = 0.5f * s.tableSize.z - 0.5f;
    // Works down from the table's underside: by default -0.1 - 1.0 - 1.7 = -2.8, so the legs end
    // at -4.5. The floor's top is at -4.2, which hides their ends; with a table this thick, legs
    // shorter than 3.1 would hang above the floor.
    const float legY = tableTop - s.tableSize.y - 0.5f * s.tableLegLength;
    for (float x : {-legX, legX}) {
        for (float z : {s.tableCentreZ - legZ, s.tableCentreZ + legZ}) {
            Solid(world, "TableLeg", &game.transform(), engine::PrimitiveType::Box, {x, legY, z},
                  {0.4f, s.tableLegLength, 0.4f},
                  Vec4{s.tableColor.x * 0.8f, s.tableColor.y * 0.8f, s.tableColor.z * 0.8f, 1});
        }
    }
    // The hall behind: a wall far back, so the top of the picture is not empty floor.
    Solid(world, "BackWall", &game.transform(), engine::PrimitiveType::Box, {0, 3.0f, s.backWallZ},
          {60.0f, 16.0f, 1.0f}, s.wallColor);
    // The wall is 1.0 thick, so its face is 0.5 in front of backWallZ. The stripe, 0.1 thick and
    // centred 0.55 in front, has its back on that face and its own face clear of it, so the two do
    // not flicker through each other.
    Solid(world, "WallStripe", &game.transform(), engine::PrimitiveType::Box,
          {0, -2.2f, s.backWallZ - 0.55f}, {60.0f, 1.2f, 0.1f}, s.wallStripeColor);
    // The candies are made children of this box further down. Its animation moves the lid's hinge
    // alone, so they stay put as the tin opens.
    engine::Animator& box = BuildTin(world, &game.transform(), s);
    AddPropShadow(box.gameObject(), {.spread = 1.1f});

    // The candies, one per shape; the chooser shows one.
    engine::GameObject& chooserObject = world.CreateObject("RandomScene", &game.transform());
    RandomScene& chooser = chooserObject.AddComponent<RandomScene>();
    const CandyMaterials materials = MakeMaterials(s);
    for (int k = 0; k < candy::kShapeCount; ++k) {
        // Added in shape order, so the place in the list is the shape's index, numbered as
        // CandyIndexFor numbers them. Another order would pair a season with the wrong shapes and
        // outline counts.
        chooser.candies.emplace_back(BuildCandyWith(world, box.gameObject(), k, s, materials));
    }

    // The player across the table, and a neighbour at each side.
    engine::GameObject& player =
        Figure(world, &game.transform(), "Player", s.playerPosition, s.figureScale, 180.0f, true);
    BuildNeighbour(world, &game.transform(), s.neighbourOffset, s);
    BuildNeighbour(world, &game.transform(),
                   {-s.neighbourOffset.x, s.neighbourOffset.y, s.neighbourOffset.z}, s);

    // The controller, then the clock: the taps of a frame are judged before the clock reads
    // the flags they set.
    engine::GameObject& controllerObject = world.CreateObject("GameController", &game.transform());
    auto& controller = controllerObject.AddComponent<Dorvak_GameController_TachKeo>();
    auto& look = controllerObject.AddComponent<CandyLook>();
    // The same three materials the candies were built from, so a candy that goes from whole to
    // cracked changes its texture and keeps the colours in its vertices.
    look.full = materials.full;
    look.crack1 = materials.crack1;
    look.crack2 = materials.crack2;
    controller.candy = engine::Ref<CandyLook>(look);
    controller.tachKeoScene = engine::Ref<engine::GameObject>(game);
    controller.deadScence = engine::Ref<engine::GameObject>(dead);
    controller.warning = form.obj_Warning;
    controller.skip = form.obj_Skip;
    // This panel is held by three components: the controller, the tap hint and the clock. A change
    // to when one of them shows or hides it has to be checked against the other two.
    controller.instruction = form.obj_Instruction;
    controller.form = engine::Ref<TachKeoGamePlayForm>(form);
    // Figure has already put an Animator on the player, so the lookup finds one; it must stay
    // after that call.
    controller.playerAnimator =
        engine::Ref<engine::Animator>(player.GetComponent<engine::Animator>());
    CandyNeedle& needle = BuildNeedle(world, &game.transform());
    needle.hover = s.needleHover;
    needle.pokeSeconds = s.needlePokeSeconds;
    needle.glide = s.needleGlide;
    controller.needle = engine::Ref<CandyNeedle>(needle);
    controller.shapeLift = s.shapeLift;
    controller.startDelay = s.startDelay;
    controller.warningSeconds = s.warningSeconds;
    controller.winDelay = s.winDelay;
    controller.reviveDelay = s.reviveDelay;
    controller.vibrationMs = s.vibrationMs;
    controller.popUpSpeed = s.popUpSpeed;
    controller.popOutSpeed = s.popOutSpeed;
    controller.popSpin = s.popSpin;
    controller.fallenLifetime = s.fallenLifetime;
    controller.crackSound = engine::Ref<SoundObject>(
        MakeSoundObject(world, "CrackSound", &controllerObject.transform(),
                        {CandyClip("candy_snap"), CandyClip("candy_crack")}));
    controller.winSound = engine::Ref<SoundObject>(MakeSoundObject(
        world, "WinSound", &controllerObject.transform(), {CatalogueClip(world, "win")}));

    // Sits on the controller's object and is added after the controller. It needs the canvas as
    // well as the ring, because the ring is a piece of the form while the outline pieces lie in
    // the 3D scene.
    auto& tapHint = controllerObject.AddComponent<CandyTapHint>();
    tapHint.ring = form.obj_TapHint;
    tapHint.instruction = form.obj_Instruction;
    tapHint.canvas =
        engine::Ref<engine::Canvas>(sceneUi.formCanvas.gameObject().GetComponent<engine::Canvas>());

    engine::GameObject& clockObject = world.CreateObject("CountDown", &game.transform());
    auto& clock = clockObject.AddComponent<CountDownv2>();
    // Both scene references are copied from the controller, so they must be set there first;
    // copied earlier they would be empty.
    clock.tachKeoScene = controller.tachKeoScene;
    clock.deadScence = controller.deadScence;
    clock.box = engine::Ref<engine::Animator>(box);
    clock.skip = form.obj_Skip;
    clock.timerTxt = form.txt_Time;
    clock.timerPanel = form.obj_TimerPanel;
    clock.instruction = form.obj_Instruction;
    clock.controller = engine::Ref<Dorvak_GameController_TachKeo>(controller);
    clock.countDown5s = engine::Ref<SoundObject>(MakeSoundObject(
        world, "CountDown5s", &clockObject.transform(), {CatalogueClip(world, "countdown_beep")}));
    // The form and the clock hold the same sound object, so playing or stopping it through one is
    // heard through the other.
    form.soundLast10Serconds = clock.countDown5s;

    // The music of the game, held while the revive popup is open.
    SoundObject& music =
        MakeSoundObject(world, "Music", &game.transform(), {CandyClip("candy_music")}, true, 0.5f);
    music.playOnAwake = true;
    // The handlers below outlive this function, so they keep a copy of this Ref and not the local
    // reference. Each tests it before use, so once the music object is gone they do nothing.
    const engine::Ref<SoundObject> musicRef(music);
    MiniGameSession& session = sceneUi.navigator.session();
    session.onRevivePopupOpened = [musicRef] {
        if (musicRef) musicRef->Pause();
    };
    session.onRevivePopupClosed = [musicRef] {
        if (musicRef) musicRef->UnPause();
    };

    engine::GameObject& cameraObject = world.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.fieldOfView = s.cameraFieldOfView;
    camera.backgroundColor = s.skyColor;
    // The resting pose, set from the same position and target that the intro ends with. If the
    // intro is taken out, the camera still stands in the right place.
    cameraObject.transform().SetPosition(s.cameraPosition);
    cameraObject.transform().LookAt(s.cameraTarget);
    auto& intro = cameraObject.AddComponent<CameraIntro>();
    intro.from = s.cameraIntroFrom;
    intro.to = s.cameraPosition;
    intro.target = s.cameraTarget;
    intro.seconds = s.cameraIntroSeconds;
    engine::GameObject& sun = world.CreateObject("Sun");
    sun.transform().SetEulerAngles({62, -25, 0});
    sun.AddComponent<engine::DirectionalLight>();
    // Filled by position, so the order must follow the fields of CandySceneParts. The pointers
    // lead to components that belong to the world: the caller must not delete them or use them
    // after the world is gone.
    return {&controller, &clock, &chooser, &form};
}

}  // namespace game
