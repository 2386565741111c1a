// The home stage's layout: every figure's room lies on the platform, clear of the jar and of
// the other rooms, for every number of contestants a level shows; each posed figure stays
// inside its room; the jar's coins lie inside its glass.

#include <set>
#include <string>
#include <vector>

#include "home_fixture.h"

#include "platform/anim/animator.h"
#include "platform/anim/rig_part.h"
#include "shell/home/home_layout.h"

namespace game::test {
namespace {

using engine::Vec3;

// Gives x and z only, because the rooms are compared on the floor plane.
std::string Describe(const StagePlace& p) {
    return "(" + std::to_string(p.at.x) + ", " + std::to_string(p.at.z) + ")";
}

TEST(HomeStageRooms, GeometryOfRoomsAndDiscs) {
    // The numbers after the position are the turn in degrees, the half width, the reach behind and
    // the reach ahead. Unturned, a room faces +z, so this one is a square with sides of 1 around
    // the origin.
    const StagePlace square{{0, 0, 0}, 0, 0.5f, 0.5f, 0.5f};
    struct OverlapCase {
        const char* what;
        StagePlace other;
        bool overlaps;
    };
    // Bounding boxes along the world axes would not be enough. The room at (1.05, 1.05) turned by
    // 45 degrees has corners 0.707 from its centre, so its box starts at 0.343 and cuts into the
    // square. Along the diagonal, though, the centres are 1.485 apart and the two reaches add up
    // to only 0.707 + 0.5 = 1.207, so the rooms are clear.
    const OverlapCase overlaps[] = {
        {"side by side, apart", {{1.1f, 0, 0}, 0, 0.5f, 0.5f, 0.5f}, false},
        {"side by side, sharing a strip", {{0.9f, 0, 0}, 0, 0.5f, 0.5f, 0.5f}, true},
        {"diagonal, corners apart when turned", {{1.05f, 0, 1.05f}, 45, 0.5f, 0.5f, 0.5f}, false},
        {"diagonal, a turned corner reaching in", {{0.95f, 0, 0.0f}, 45, 0.5f, 0.5f, 0.5f}, true},
        {"a long thin room turned across", {{0, 0, 1.2f}, 90, 1.0f, 0.1f, 0.1f}, true},
        {"a long thin room lying alongside", {{0, 0, 1.2f}, 0, 1.0f, 0.1f, 0.1f}, false},
        {"in front, reaching back into it", {{0, 0, 1.2f}, 0, 0.5f, 0.8f, 0.1f}, true},
        {"in front, reaching forward only", {{0, 0, 1.2f}, 0, 0.5f, 0.1f, 0.8f}, false},
        {"behind, turned round, reaching ahead", {{0, 0, -1.2f}, 180, 0.5f, 0.1f, 0.8f}, false},
        {"behind, turned round, reaching back", {{0, 0, -1.2f}, 180, 0.5f, 0.8f, 0.1f}, true},
    };
    for (const OverlapCase& c : overlaps) {
        EXPECT_EQ(RoomsOverlap(square, c.other), c.overlaps) << c.what;
        // Overlap has to be symmetric, which lets the crowd test look at each pair once.
        EXPECT_EQ(RoomsOverlap(c.other, square), c.overlaps) << c.what << " (swapped)";
    }
    struct DiscCase {
        const char* what;
        StageDisc disc;
        bool touches;
        bool inside;
    };
    // A disc touches when the nearest point of the room is within its radius, and holds the room
    // when the farthest corner is. At (0.75, 0.75) the nearest corner is 0.354 away, beyond the
    // radius of 0.3, although the gap along each axis is just 0.25. The square's corners lie 0.707
    // out, so a radius of 0.6 does not hold them.
    const DiscCase discs[] = {
        {"a big disc round it", {{0, 0, 0}, 1.0f}, true, true},
        {"a disc that misses the corners", {{0, 0, 0}, 0.6f}, true, false},
        {"a disc off a side", {{0.8f, 0, 0}, 0.25f}, false, false},
        {"a disc off a corner, within reach of the side's line",
         {{0.75f, 0, 0.75f}, 0.3f},
         false,
         false},
        {"a disc over a corner", {{0.6f, 0, 0.6f}, 0.2f}, true, false},
    };
    // This room spans x from -0.1 to 1.0. The first disc covers 0.7 to 1.1 and meets it, while the
    // second ends at -0.3 and misses, so mixing up front and back would fail here.
    const StagePlace deep{{0, 0, 0}, 90, 0.2f, 0.1f, 1.0f};  // turned to face +x
    EXPECT_TRUE(RoomTouchesDisc(deep, {{0.9f, 0, 0}, 0.2f})) << "the room reaches ahead (+x)";
    EXPECT_FALSE(RoomTouchesDisc(deep, {{-0.5f, 0, 0}, 0.2f})) << "but hardly behind";
    for (const DiscCase& c : discs) {
        EXPECT_EQ(RoomTouchesDisc(square, c.disc), c.touches) << c.what;
        EXPECT_EQ(RoomInsideDisc(square, c.disc), c.inside) << c.what;
    }
}

TEST(HomeStageRooms, EveryShownCrowdStandsOnThePlatformApart) {
    const auto contestants = ContestantStagePlaces();
    ASSERT_EQ(static_cast<int>(contestants.size()), kStageContestants);
    // Many levels show the same number of contestants; the set keeps each number once, so each
    // crowd is checked once.
    std::set<int> counts;
    for (int level = 0; level < 20; ++level)
        counts.insert(Form_Home::AIPlayerCount(level, kStageContestants));
    for (const int count : counts) {
        SCOPED_TRACE("contestants shown: " + std::to_string(count));
        std::vector<StagePlace> shown{PlayerStagePlace()};
        // A crowd of a given size takes the first places in the list, so the order of
        // ContestantStagePlaces decides who stands together.
        shown.insert(shown.end(), contestants.begin(), contestants.begin() + count);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const StagePlace& a = shown[i];
            EXPECT_TRUE(RoomInsideDisc(a, kStagePlatform)) << "off the platform: " << Describe(a);
            EXPECT_FALSE(RoomTouchesDisc(a, kStageJar)) << "in the jar: " << Describe(a);
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                EXPECT_FALSE(RoomsOverlap(a, shown[j]))
                    << Describe(a) << " reaches into " << Describe(shown[j]);
            }
        }
    }
}

// The extents of a figure's parts in its root's space (x across, z ahead), over its pose.
struct Reach {
    // The limits start the wrong way round so that the first point added sets all four.
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    void Add(Vec3 p) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
    }
};

// Each corner of each part goes to world space and then into the figure's own space. The figure's
// position and turn drop out, so the result can be held directly against the room's width, back
// and front.
void AddFigure(const engine::GameObject& figure, Reach& reach) {
    std::vector<engine::RigPart*> parts;
    const_cast<engine::GameObject&>(figure).GetComponentsInChildren<engine::RigPart>(parts, true);
    for (const engine::RigPart* part : parts) {
        const Vec3 h = part->size * 0.5f;
        for (int corner = 0; corner < 8; ++corner) {
            // The three low bits of the counter choose the sign on each axis: corner 5 is binary
            // 101 and gives +x, -y, +z.
            const Vec3 local{corner & 1 ? h.x : -h.x, corner & 2 ? h.y : -h.y,
                             corner & 4 ? h.z : -h.z};
            const Vec3 world = part->transform().TransformPoint(local);
            reach.Add(figure.transform().InverseTransformPoint(world));
        }
    }
}

TEST_F(HomeTest, EachPosedFigureStaysInsideItsRoomAndTheCoinsInsideTheJar) {
    saved.level = 0;  // all ten contestants
    LaunchToHome();
    Form_Home& home = *HomeForm();
    // The lists of figures, rooms and reaches share one index: 0 is the player and contestant i
    // sits at i + 1.
    std::vector<const engine::GameObject*> figures{home.myPlayerHome.Get()};
    std::vector<StagePlace> rooms{PlayerStagePlace()};
    const auto places = ContestantStagePlaces();
    ASSERT_EQ(home.listAIPlayer.size(), places.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
        figures.push_back(home.listAIPlayer[i].Get());
        rooms.push_back(places[i]);
    }
    std::vector<Reach> reach(figures.size());
    // Over a few seconds of each pose (they breathe and turn their heads): the one the stage
    // gives, then the home pose, which the contestants take when a mini-game dresses the stage.
    auto sample = [&] {
        // Twelve steps of 0.25 s watch each pose for 3 s. The reach only grows, so a brief swing
        // outside the room is still caught at the end.
        for (int step = 0; step < 12; ++step) {
            Run(0.25);
            for (std::size_t i = 0; i < figures.size(); ++i) {
                ASSERT_NE(figures[i], nullptr);
                AddFigure(*figures[i], reach[i]);
            }
        }
    };
    sample();
    // Starts at 1 because the player keeps its pose; just the contestants change.
    for (std::size_t i = 1; i < figures.size(); ++i) {
        auto* animator =
            const_cast<engine::GameObject*>(figures[i])->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        animator->SetInteger("Pose_InGame", 0);
        animator->SetInteger("Pose_InHome", 1);
    }
    sample();
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const StagePlace& room = rooms[i];
        const Reach& r = reach[i];
        SCOPED_TRACE(figures[i]->name());
        // The reach is measured from the figure's root, so the limits below mean something only if
        // the root stands at the room's position.
        EXPECT_NEAR(glm::length(figures[i]->transform().position() - room.at), 0.0f, 1e-3f);
        // The room's back is stored as a positive distance, while behind the figure z is negative.
        EXPECT_GE(r.minX, -room.halfWidth);
        EXPECT_LE(r.maxX, room.halfWidth);
        EXPECT_GE(r.minZ, -room.back);
        EXPECT_LE(r.maxZ, room.front);
    }
}

TEST_F(HomeTest, TheJarsCoinsFallAndSettleInsideItsGlass) {
    saved.level = 2;
    saved.piggyBank = 150;  // 30 coins
    LaunchToHome();
    // Thirty coins take about 0.3 + 30 * 0.12 = 3.9 s to spawn, which leaves some two seconds for
    // the last ones to fall and settle.
    Run(6.0);
    PiggyBankControl* bank = HomeForm()->piggyBankControl.Get();
    ASSERT_NE(bank, nullptr);
    ASSERT_EQ(bank->CoinCount(), Form_Home::CoinsDue(saved.piggyBank));
    const Vec3 jar = bank->transform().position();
    for (const auto& ref : bank->moneys) {
        const engine::GameObject* coin = ref.Get();
        ASSERT_NE(coin, nullptr);
        const Vec3 at = coin->transform().position() - jar;
        // Only the horizontal distance from the jar's axis counts against the glass; the height is
        // checked separately below.
        EXPECT_LT(std::hypot(at.x, at.z), kStageJarGlassRadius) << "a coin outside the glass";
        EXPECT_GT(at.y, 0.0f) << "a coin through the floor";
        EXPECT_LT(at.y, 0.5f) << "a coin that has not settled";
    }
}

}  // namespace
}  // namespace game::test
