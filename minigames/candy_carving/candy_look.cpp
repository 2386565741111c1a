/*
 * Shows how damaged a candy is by swapping one material across its pieces, and paints textures for
 * the whole, cracked and badly cracked looks. MakeCandyTextures grows random polylines from near
 * the centre with Wander, and Draw puts them into the pixels as overlapping round stamps. Show
 * works on the renderers listed in CandyPieces, while OutlineLeft counts from the live pieces on
 * each call, so there is no tally to keep in step.
 */
#include "minigames/candy_carving/candy_look.h"

#include <cmath>
#include <numbers>

#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"

namespace game {
namespace {

using engine::Vec2;
using engine::Vec4;

// A crack as a polyline in texture pixels, and the cracks that branch off it.
struct Crack {
    std::vector<Vec2> points;
};

// A wandering line from `from` heading `angle`, `steps` steps of `stepLength` pixels.
Crack Wander(engine::Rng& rng, Vec2 from, float angle, int steps, float stepLength) {
    Crack crack;
    crack.points.push_back(from);
    Vec2 at = from;
    for (int k = 0; k < steps; ++k) {
        // The turns add up, so the heading drifts. The result has steps + 1 points, starting with
        // `from`, which lets the caller join lines end to end.
        angle += rng.Range(-0.45f, 0.45f);
        at = at + Vec2{std::cos(angle), std::sin(angle)} * stepLength;
        crack.points.push_back(at);
    }
    return crack;
}

void Stamp(engine::Texture& texture, Vec2 at, float radius, Vec4 color) {
    const int r = static_cast<int>(std::ceil(radius));
    for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
            const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
            if (d > radius) continue;
            texture.SetPixel(static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy, color);
        }
    }
}

// Draws the crack: a dark line with a pale rim on one side, as a crack in glassy candy shows.
void Draw(engine::Texture& texture, const Crack& crack, float width) {
    const Vec4 rim{1.0f, 0.96f, 0.85f, 1};
    const Vec4 dark{0.28f, 0.15f, 0.05f, 1};
    // The whole rim goes down before the dark line; in a single pass, each new rim stamp could
    // cover part of the dark line just drawn.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i + 1 < crack.points.size(); ++i) {
            const Vec2 a = crack.points[i], b = crack.points[i + 1];
            const Vec2 d = b - a;
            const float len = std::sqrt(d.x * d.x + d.y * d.y);
            // About one stamp per pixel, so the line has no gaps; at least 1, as two equal points
            // would otherwise divide by zero.
            const int steps = std::max(1, static_cast<int>(len));
            for (int s = 0; s <= steps; ++s) {
                const Vec2 p = a + d * (static_cast<float>(s) / static_cast<float>(steps));
                if (pass == 0) {
                    Stamp(texture, p + Vec2{1.5f, -1.5f}, width + 0.5f, rim);
                } else {
                    Stamp(texture, p, width, dark);
                }
            }
        }
    }
}

}  // namespace

int CandyPieces::OutlineLeft() const {
    int left = 0;
    for (const auto& ref : outline) {
        const engine::GameObject* piece = ref.Get();
        if (piece != nullptr && piece->activeInHierarchy() && piece->CompareTag("vien")) ++left;
    }
    return left;
}

void CandyLook::Show(candy::CandyState state) {
    // Recorded even when no candy is set; a candy assigned later is not repainted until Show is
    // called again.
    shown_ = state;
    const engine::Material& material = state == candy::CandyState::Full     ? full
                                       : state == candy::CandyState::Crack1 ? crack1
                                                                            : crack2;
    CandyPieces* candy = pieces.Get();
    if (candy == nullptr) return;
    for (const auto& ref : candy->renderers) {
        if (engine::MeshRenderer* renderer = ref.Get()) renderer->SetMaterial(material);
    }
}

std::array<std::shared_ptr<engine::Texture>, 3> MakeCandyTextures(int size, std::uint32_t seed) {
    std::array<std::shared_ptr<engine::Texture>, 3> out;
    const Vec4 grainLight{1.0f, 1.0f, 1.0f, 1};
    const Vec4 grainDark{0.9f, 0.88f, 0.84f, 1};
    for (std::size_t k = 0; k < out.size(); ++k) {
        // The same seed gives all three the same grain, so a swap between them changes nothing but
        // the cracks.
        out[k] = engine::Texture::Noise(size, grainLight, grainDark, seed, 4);
    }
    // All cracks draw from this one generator in a fixed order, so an added or moved draw changes
    // the cracks after it.
    engine::Rng rng(seed);
    const float s = static_cast<float>(size);
    const Vec2 centre{0.5f * s + rng.Range(-0.03f, 0.03f) * s,
                      0.5f * s + rng.Range(-0.03f, 0.03f) * s};
    const float step = s / 64.0f;
    constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;
    const float width = std::max(1.0f, s / 300.0f);
    std::vector<Crack> first, grown;
    for (int c = 0; c < 3; ++c) {
        // One crack per third of the turn, kept off the third's ends: the first starts out between
        // 12 and 108 degrees, the second between 132 and 228.
        const float angle = kTurn * (static_cast<float>(c) + rng.Range(0.1f, 0.9f)) / 3.0f;
        // The first set reaches about half-way out; the second carries the same lines on to
        // the rim and splits them.
        Crack crack = Wander(rng, centre, angle, 10, step);
        first.push_back(crack);
        Crack longer = crack;
        Crack rest = Wander(rng, crack.points.back(), angle, 14, step);
        // Skips the first point of `rest`, which repeats the crack's last one, and leaves 11 + 14
        // = 25 points.
        longer.points.insert(longer.points.end(), rest.points.begin() + 1, rest.points.end());
        grown.push_back(longer);
        for (int b = 0; b < 2; ++b) {
            // Points 6 and 13 of those 25: one branch leaves the first stretch, the other the
            // continuation, to opposite sides.
            const Vec2 from = longer.points[static_cast<std::size_t>(6 + 7 * b)];
            const float side = b == 0 ? 0.8f : -0.8f;
            grown.push_back(Wander(rng, from, angle + side, 8, step));
        }
    }
    for (const Crack& crack : first) {
        Draw(*out[1], crack, width);
        Draw(*out[2], crack, width * 1.3f);
    }
    for (const Crack& crack : grown)
        Draw(*out[2], crack, width * 1.3f);
    return out;
}

}  // namespace game
