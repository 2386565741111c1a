// The six shapes and how a candy is cut around them.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <string>

#include "minigames/candy_carving/candy_pieces.h"
#include "minigames/candy_carving/candy_shapes.h"

namespace game::candy {
namespace {

using engine::Vec2;
using engine::Vec3;
// Tests the carving geometry as plain data, with no scene or physics. The first tests check the
// shape outlines and the helpers that judge a polygon by its winding and by casting rays from the
// origin. The later ones feed those same outlines, with a CandyLayout, to CutCandy and ProfileFor,
// then check the pieces and the band round the line. Star shape matters because the band is
// described by one inner, middle and outer radius per angle. The tests share no state, and the
// loops over shapes name the shape in any failure.
constexpr float kPi = std::numbers::pi_v<float>;

TEST(CandyShapes, EveryShapeIsSeenWholeFromTheCentreAndFitsTheCandy) {
    std::set<std::string> names;
    for (int k = 0; k < kShapeCount; ++k) {
        const std::vector<Vec2> shape = ShapeOutline(k);
        SCOPED_TRACE(std::string(ShapeName(k)));
        // An ASSERT leaves the whole test, so a shape with too few points also stops the checks of
        // the shapes after it.
        ASSERT_GE(shape.size(), 40u);
        EXPECT_TRUE(IsStarShaped(shape));
        EXPECT_GT(SignedArea(shape), 0.6f) << "counter-clockwise and big enough to carve";
        // The starting values lie outside the expected range of 0.25 to 1.0, so the first point
        // replaces both.
        float farthest = 0.0f, nearest = 10.0f;
        for (const Vec2& p : shape) {
            farthest = std::max(farthest, std::hypot(p.x, p.y));
            nearest = std::min(nearest, std::hypot(p.x, p.y));
        }
        EXPECT_LE(farthest, 1.0f);
        EXPECT_GE(nearest, 0.25f) << "the band round it must not reach the centre";
        names.insert(std::string(ShapeName(k)));
    }
    // A set drops duplicates, so two shapes sharing a name would leave it smaller than
    // kShapeCount.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kShapeCount));
    // Valid indices run from 0 to kShapeCount - 1. One step past either end gives an empty outline
    // rather than a failure.
    EXPECT_TRUE(ShapeOutline(kShapeCount).empty());
    EXPECT_TRUE(ShapeOutline(-1).empty());
    EXPECT_EQ(ShapeName(kShapeCount), "");
}

TEST(CandyShapes, StarShapedMeansOneCrossingPerRay) {
    // Listed counter-clockwise from the lower right corner, with sides of 2, so its signed area is
    // +4.
    const std::vector<Vec2> square{{1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
    // The same four points in reverse order. Only the winding differs, which turns the area to -4
    // and is enough to fail IsStarShaped.
    std::vector<Vec2> clockwise(square.rbegin(), square.rend());
    // A "C" round the origin: rays to the left cross it three times.
    const std::vector<Vec2> hook{{1, -1},      {1, 1},        {-1, 1},     {-1, 0.5f},
                                 {0.5f, 0.5f}, {0.5f, -0.5f}, {-1, -0.5f}, {-1, -1}};
    // Convex and counter-clockwise, so the place of the origin is the one thing wrong with it.
    const std::vector<Vec2> offCentre{{2, 1}, {3, 1}, {3, 2}, {2, 2}};
    EXPECT_TRUE(IsStarShaped(square));
    EXPECT_FALSE(IsStarShaped(clockwise));
    EXPECT_FALSE(IsStarShaped(hook));
    EXPECT_FALSE(IsStarShaped(offCentre)) << "the origin is outside";
    EXPECT_NEAR(RayDistance(square, 0.0f, false), 1.0f, 1e-5f);
    // At 45 degrees the ray meets the corner (1, 1), where two edges join, at a distance of
    // sqrt(2), about 1.414. A corner must not be missed by both edges.
    EXPECT_NEAR(RayDistance(square, kPi / 4.0f, false), std::sqrt(2.0f), 1e-4f);
    // To the right the ray crosses the hook's inner and outer wall; to the left, nothing.
    EXPECT_NEAR(RayDistance(hook, 0.0f, false), 0.5f, 1e-5f);
    // The last argument picks the crossing: false gives the nearest, here the inner wall at x =
    // 0.5, and true the farthest, the outer wall at x = 1.
    EXPECT_NEAR(RayDistance(hook, 0.0f, true), 1.0f, 1e-5f);
    EXPECT_EQ(RayDistance(hook, kPi, false), 0.0f) << "the ray leaves through the hook's gap";
    EXPECT_EQ(RayDistance(hook, kPi, true), 0.0f);
    EXPECT_NEAR(SignedArea(square), 4.0f, 1e-5f);
    EXPECT_NEAR(SignedArea(clockwise), -4.0f, 1e-5f);
    // Only the direction is fixed here: a positive distance grows a counter-clockwise outline and
    // a negative one shrinks it.
    EXPECT_GT(SignedArea(Offset(square, 0.1f)), SignedArea(square));
    EXPECT_LT(SignedArea(Offset(square, -0.1f)), SignedArea(square));
}

// Whether every triangle faces the way its vertices' normals say (the mesh convention:
// cross(b - a, c - a) points out).
bool FacesOutward(const PieceGeometry& piece) {
    // Writing the bound as i + 2 < size avoids subtracting from an unsigned size, which would wrap
    // round for an empty piece. With no triangles the function returns true.
    for (std::size_t i = 0; i + 2 < piece.indices.size(); i += 3) {
        const Vec3 a = piece.vertices[piece.indices[i]];
        const Vec3 b = piece.vertices[piece.indices[i + 1]];
        const Vec3 c = piece.vertices[piece.indices[i + 2]];
        const Vec3 e1 = b - a, e2 = c - a;
        const Vec3 n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z,
                     e1.x * e2.y - e1.y * e2.x};
        // The first corner's normal speaks for the whole triangle.
        const Vec3 want = piece.normals[piece.indices[i]];
        // The cross product is not normalised; its length is twice the triangle's area. The small
        // negative margin lets a triangle of almost no area pass despite rounding.
        if (n.x * want.x + n.y * want.y + n.z * want.z < -1e-7f) return false;
    }
    return true;
}

TEST(CandyPieces, EveryCandyIsCutIntoOutlineWasteAndOneInside) {
    struct Case {
        int outlinePieces, sectors, rings;
    };
    // Waste pieces number sectors times rings, so the cases expect 24, 30 and 6 of them beside the
    // 24, 32 and 8 outline pieces.
    const Case cases[] = {{24, 12, 2}, {32, 10, 3}, {8, 6, 1}};
    for (int shapeIndex = 0; shapeIndex < kShapeCount; ++shapeIndex) {
        for (const Case& c : cases) {
            CandyLayout layout;
            layout.outlinePieces = c.outlinePieces;
            layout.wasteSectors = c.sectors;
            layout.wasteRings = c.rings;
            SCOPED_TRACE(std::string(ShapeName(shapeIndex)) + " cut into " +
                         std::to_string(c.outlinePieces));
            const std::vector<PieceGeometry> pieces = CutCandy(ShapeOutline(shapeIndex), layout);
            // Indexed by the value of PieceKind, so the checks below rely on outline being 0,
            // waste 1 and inside 2.
            int counts[3] = {0, 0, 0};
            float area = 0.0f, outlineArea = 0.0f;
            // A negative value means no outline piece has been seen yet, so the first one has no
            // predecessor to be compared with.
            float lastTo = -1.0f;
            for (const PieceGeometry& p : pieces) {
                ++counts[static_cast<int>(p.kind)];
                area += p.topArea;
                EXPECT_TRUE(FacesOutward(p));
                EXPECT_EQ(p.vertices.size(), p.normals.size());
                EXPECT_EQ(p.vertices.size(), p.uvs.size());
                for (const Vec3& v : p.vertices) {
                    // Vertices are stored relative to the piece's centre. Adding it back gives
                    // candy space, where the disc lies in x and z and its height runs from 0 to
                    // the thickness.
                    const Vec3 at = v + p.centre;
                    EXPECT_LE(std::hypot(at.x, at.z), layout.radius + 1e-3f);
                    EXPECT_GE(at.y, -1e-4f);
                    EXPECT_LE(at.y, layout.thickness + 1e-4f);
                }
                if (p.kind == PieceKind::Outline) {
                    outlineArea += p.topArea;
                    // Round the shape in order, each piece starting where the last ended.
                    if (lastTo >= 0.0f) {
                        EXPECT_NEAR(p.fromAngle, lastTo, 1e-4f);
                    }
                    EXPECT_GT(p.toAngle, p.fromAngle);
                    lastTo = p.toAngle;
                    float top = 0.0f;
                    for (const Vec3& v : p.vertices)
                        top = std::max(top, v.y + p.centre.y);
                    EXPECT_NEAR(top, layout.thickness - layout.grooveDepth, 1e-4f)
                        << "the outline is pressed in";
                }
            }
            EXPECT_NEAR(lastTo, 2.0f * kPi, 1e-3f) << "the outline goes all the way round";
            // Pieces of about one size: none is a sliver nor a long run of the band.
            const float mean = outlineArea / static_cast<float>(c.outlinePieces);
            // The mean needs the total outline area, so the sizes are checked in a second pass.
            for (const PieceGeometry& p : pieces) {
                if (p.kind != PieceKind::Outline) continue;
                EXPECT_GT(p.topArea, 0.3f * mean);
                EXPECT_LT(p.topArea, 1.6f * mean);
            }
            EXPECT_EQ(counts[0], c.outlinePieces);
            EXPECT_EQ(counts[1], c.sectors * c.rings);
            EXPECT_EQ(counts[2], 1);
            EXPECT_EQ(pieces.back().kind, PieceKind::Inside);
            // The pieces tile the disc but for the seams.
            const float disc = kPi * layout.radius * layout.radius;
            EXPECT_GT(area, 0.9f * disc);
            // The seams take area away, so the sum must stay strictly below the full disc;
            // overlapping pieces could push it over.
            EXPECT_LT(area, 1.0f * disc);
            // The band is a ring of about twice its half-width round the shape's line.
            EXPECT_GT(outlineArea, 0.03f * disc);
            EXPECT_LT(outlineArea, 0.3f * disc);
        }
    }
}

TEST(CandyPieces, TheBandLiesRoundTheShapesLineAtEveryAngle) {
    CandyLayout layout;
    for (int shapeIndex = 0; shapeIndex < kShapeCount; ++shapeIndex) {
        SCOPED_TRACE(std::string(ShapeName(shapeIndex)));
        const RadialProfile profile = ProfileFor(ShapeOutline(shapeIndex), layout);
        // The loop indexes inner, middle and outer by this count, so a wrong one must stop the
        // test first.
        ASSERT_EQ(profile.samples(), layout.angularSamples);
        for (int k = 0; k < profile.samples(); ++k) {
            const auto i = static_cast<std::size_t>(k);
            EXPECT_LT(profile.inner[i], profile.middle[i]);
            EXPECT_LT(profile.middle[i], profile.outer[i]);
            EXPECT_LT(profile.outer[i], layout.radius);
            EXPECT_GT(profile.inner[i], 0.0f);
            // The width is measured along the ray from the centre. Where the line runs at a slant
            // to the ray, that is more than two half-widths, hence the room up to five.
            EXPECT_LE(profile.outer[i] - profile.inner[i], 5.0f * layout.outlineHalfWidth + 1e-4f);
            // The line runs on smoothly from one angle to the next (a ray that slipped between
            // two edges would drop it to the centre and back).
            const std::size_t next = (i + 1) % profile.middle.size();
            EXPECT_LT(std::fabs(profile.middle[next] - profile.middle[i]), 0.1f * layout.radius)
                << "at sample " << k;
        }
    }
}

}  // namespace
}  // namespace game::candy
