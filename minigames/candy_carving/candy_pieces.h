#pragma once
// Cuts a candy disc into the pieces the player breaks off, around one of the pressed shapes:
// the outline band along the shape ("vien"), cut into pieces of about equal length; the waste
// outside it ("out"), in rings of sectors; and the shape itself ("inSide"), one piece. Every
// piece is a prism of the candy's thickness (the outline pieces lower, a groove pressed in),
// with thin seams between neighbours, as vertices, normals, uvs and triangles ready for a mesh
// and a mesh collider.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace game::candy {

struct CandyLayout {
    float radius = 2.3f;              // the disc
    float thickness = 0.16f;          // its top face is this high above its bottom
    float shapeScale = 0.64f;         // the shape's unit size, as a part of the radius
    float outlineHalfWidth = 0.075f;  // the outline band on each side of the shape's line
    float grooveDepth = 0.045f;       // the band's top lies this much below the candy's
    float seam = 0.024f;              // the gap between neighbouring pieces
    int outlinePieces = 26;
    int wasteSectors = 12;
    int wasteRings = 2;
    int angularSamples = 360;  // of the radial profile
};

enum class PieceKind { Outline = 0, Waste = 1, Inside = 2 };
// The scene tag of a kind of piece: "vien", "out" or "inSide".
std::string_view TagOf(PieceKind kind);

// The shape's line and the band's two edges as distances from the centre, at evenly spaced
// angles (angle k is 2πk / samples, from +x toward +y).
struct RadialProfile {
    std::vector<float> inner, middle, outer;
    int samples() const { return static_cast<int>(middle.size()); }
    // Linear between samples, for any angle.
    static float At(const std::vector<float>& curve, float angle);
};
RadialProfile ProfileFor(std::span<const engine::Vec2> unitShape, const CandyLayout& layout);

struct PieceGeometry {
    PieceKind kind = PieceKind::Waste;
    // The piece's centre in the candy's frame (x right, y up, z away; the disc's bottom at
    // y 0); the vertices are relative to it.
    engine::Vec3 centre{0, 0, 0};
    std::vector<engine::Vec3> vertices;
    std::vector<engine::Vec3> normals;
    std::vector<engine::Vec2> uvs;  // the disc mapped onto 0..1 from above, shared by all pieces
    std::vector<std::uint32_t> indices;
    float topArea = 0.0f;  // of its upper face
    // The angles it spans (radians; the inside piece spans the whole turn).
    float fromAngle = 0.0f, toAngle = 0.0f;
};

// Every piece of the candy around `unitShape` (see candy_shapes.h): the outline pieces first,
// in order round the shape, then the waste pieces, then the inside piece.
std::vector<PieceGeometry> CutCandy(std::span<const engine::Vec2> unitShape,
                                    const CandyLayout& layout);

}  // namespace game::candy
