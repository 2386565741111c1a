// The snowball arena's scene run headless with stand-in popups: the floor and its neighbours,
// holes, the pool, the clock, the win, the loss and the revive, the bots, the start popup, the
// shipped settings, and the two scripted players.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

#include <fmt/format.h>

#include "minigames/snowball_arena/autopilot.h"
#include "minigames/snowball_arena/sutdat_rules.h"
#include "minigames/snowball_arena/sutdat_settings.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particles.h"
#include "shell/kit/scene_settings.h"
#include "shell/minigame_session.h"
#include "tests/snowball_arena/sutdat_scene_fixture.h"

namespace game::test {
namespace {

// Distance on the ground plane; height is ignored, so a player falling below the floor still
// measures against the brick it was over.
float Flat(engine::Vec3 a, engine::Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

class SutDatArenaTest : public SutDatSceneTest {
  protected:
    // Lists the bricks in the controller's order, which is row by row as laid out, with holes
    // included: a brick that is gone as floor still has its object. Empty references are skipped.
    std::vector<Sut_Dat_Brick*> Bricks() {
        std::vector<Sut_Dat_Brick*> out;
        for (const auto& ref : playerController().L_Script)
            if (ref) out.push_back(ref.Get());
        return out;
    }
    // Takes the nearest centre, holes included, so the result may be no floor at all. The
    // comparison is strict, so of two equally near bricks the earlier in the list wins; with no
    // bricks the result is null.
    Sut_Dat_Brick* BrickNear(engine::Vec3 at) {
        Sut_Dat_Brick* best = nullptr;
        for (Sut_Dat_Brick* b : Bricks()) {
            if (best == nullptr ||
                Flat(b->transform().position(), at) < Flat(best->transform().position(), at)) {
                best = b;
            }
        }
        return best;
    }
    // Starts the match with a quiet sky: after the first random pair the match drops no
    // snowball of its own for a long while, and its aimed ones fall far off the floor.
    void StartQuiet() {
        // The order matters: Launch creates the controller and fits its pace to the season, so the
        // overrides come after it, and they have to be in place when StartMatch sets the sequences
        // going.
        controller().interval = 1000.0f;
        controller().interval_SpawnPl = 1000.0f;
        controller().aimedAhead = 1000.0f;
        StartMatch();
    }
    std::vector<Sut_Dat_BotBehaviour*> Bots() {
        std::vector<Sut_Dat_BotBehaviour*> out;
        for (const auto& ref : Sut_Dat_BotManager::instance->bots)
            if (ref) out.push_back(ref.Get());
        return out;
    }
    // Kills the player with a real hit rather than by setting isDie. The ASSERT ends only this
    // helper when it fails, not the test that called it.
    void DieUnderASnowball() {
        DropOn(player().transform().position(), 0.3f);
        ASSERT_TRUE(RunUntil([this] { return player().isDie; }, 2.0));
    }
};

// --- floor -----------------------------------------------------------------------------------

TEST_F(SutDatArenaTest, TheFloorIsLaidInRowsAndTheRowStartersAreSwitchedOff) {
    Launch(Pilot::Person);
    const SutDatSettings s;
    // The expected floor is worked out from the default settings by the plain rule, so the scene's
    // own file has to hold the same values. The initialiser goes by position: its order must
    // follow GridLayout's fields.
    sutdat::GridLayout layout{s.minX,           s.maxX,       s.minZ,
                              s.maxZ,           s.floorY,     s.offsetHorizontal,
                              s.offsetVertical, s.oddRowShift};
    const sutdat::Grid grid = sutdat::LayOutGrid(layout);
    const std::vector<Sut_Dat_Brick*> bricks = Bricks();
    ASSERT_EQ(bricks.size(), grid.bricks.size());
    for (std::size_t i = 0; i < bricks.size(); ++i) {
        const engine::Vec3 at = bricks[i]->transform().position();
        EXPECT_NEAR(Flat(at, grid.bricks[i].position), 0.0f, 1e-4f) << i;
        EXPECT_TRUE(bricks[i]->gameObject().CompareTag(kTagWall));
        EXPECT_TRUE(bricks[i]->gameObject().activeInHierarchy());
    }
    // One switched-off, untagged starter per row.
    auto* map = running->world().FindObjectsOfType<Sut_Dat_InitMap>()[0];
    int starters = 0;
    for (engine::Transform* child : map->transform().children()) {
        engine::GameObject& o = child->gameObject();
        if (o.name() != "NonObject") continue;
        ++starters;
        EXPECT_FALSE(o.activeSelf());
        EXPECT_TRUE(o.CompareTag("Untagged"));
    }
    EXPECT_EQ(starters, static_cast<int>(grid.rows.size()));
    EXPECT_EQ(map->rows(), static_cast<int>(grid.rows.size()));
}

TEST_F(SutDatArenaTest, EveryBrickFindsItsTouchingNeighboursWithItsCollider) {
    Launch(Pilot::Person);
    Run(0.1);  // the bricks' start
    const std::vector<Sut_Dat_Brick*> bricks = Bricks();
    int inner = 0;
    for (Sut_Dat_Brick* b : bricks) {
        // The bricks whose centres are 1.72 or about 1.735 away, and no others.
        std::set<Sut_Dat_Brick*> expected;
        for (Sut_Dat_Brick* other : bricks) {
            const float d = Flat(other->transform().position(), b->transform().position());
            // 1.8 separates the touching ring from the next. Across rows the centres are at most
            // the root of 0.872 squared plus 1.5 squared apart, about 1.735, and the ring after
            // that begins at nearly 3.
            if (other != b && d < 1.8f) expected.insert(other);
        }
        std::set<Sut_Dat_Brick*> found;
        for (const auto& ref : b->scripts) {
            ASSERT_TRUE(ref);
            found.insert(ref.Get());
            const float d = Flat(ref->transform().position(), b->transform().position());
            EXPECT_GT(d, 1.70f);
            EXPECT_LT(d, 1.75f);
        }
        EXPECT_EQ(found, expected) << "brick " << b->index;
        EXPECT_EQ(b->colliders.size(), b->scripts.size());
        inner += found.size() == 6;
    }
    EXPECT_GT(inner, static_cast<int>(bricks.size()) / 2);
}

TEST_F(SutDatArenaTest, ALandingSnowballHolesTheBricksItTouches) {
    Launch(Pilot::Person);
    Run(0.1);
    Sut_Dat_Brick* centre = BrickNear({0, 0, 0});
    const engine::Vec3 at = centre->transform().position();
    // The second argument is the fall time in seconds. After 0.3 of 0.5 the floor must be whole;
    // 0.4 more makes 0.7, past the landing.
    Sut_Dat_SnowBall* ball = DropOn(at, 0.5f);
    ASSERT_NE(ball, nullptr);
    Run(0.3);
    EXPECT_TRUE(centre->IsSolid());  // not before it lands
    Run(0.4);
    EXPECT_EQ(ball->landings(), 1);
    int holes = 0;
    for (Sut_Dat_Brick* b : Bricks()) {
        const float d = Flat(b->transform().position(), at);
        if (d < 1.8f) {
            EXPECT_FALSE(b->IsSolid()) << d;
            EXPECT_TRUE(b->gameObject().CompareTag(kTagHole));
            EXPECT_FALSE(b->graphicBrick->activeSelf());
            // The collider stays but becomes a trigger, which holds nothing up, so whoever stands
            // there drops through.
            EXPECT_TRUE(b->gameObject().GetComponent<engine::Collider>()->isTrigger());
            ++holes;
        } else if (d > 2.6f) {
            // The next ring of bricks is nearly 3 away, so this covers the rest of the floor, and
            // a hole there would mean the snowball reached beyond the bricks it touched.
            EXPECT_TRUE(b->IsSolid()) << d;
        }
    }
    EXPECT_EQ(holes, 7);  // the brick and its six neighbours
    // The puff plays where it landed, bursting upward; the shadow is gone.
    const auto puffs = Sut_Dat_ObjectPooler::instance->Objects(kPoolEffects);
    auto* puff = puffs[0]->GetComponentInChildren<engine::ParticleSystem>();
    ASSERT_NE(puff, nullptr);
    EXPECT_TRUE(puff->isPlaying());
    EXPECT_NEAR(Flat(puffs[0]->transform().position(), at), 0.0f, 1e-3f);
    EXPECT_NEAR(puff->transform().up().y, 1.0f, 1e-3f);
    EXPECT_EQ(ball->shadow(), nullptr);
    // A hole stays a hole.
    Run(1.0);
    EXPECT_FALSE(centre->IsSolid());
}

TEST_F(SutDatArenaTest, TheFloodFillFindsTheSamePiecesAsThePlainRule) {
    Launch(Pilot::Person);
    Run(0.1);
    // Cut a full row out: the floor falls into the part below and the part above.
    const std::vector<Sut_Dat_Brick*> bricks = Bricks();
    const float cutZ =
        bricks[static_cast<std::size_t>(bricks.size() / 3)]->transform().position().z;
    // Rows lie 1.5 apart, so a tolerance of 0.1 picks out one whole row. Touching bricks are at
    // most one row apart, so that row taken away is enough to part the floor.
    for (Sut_Dat_Brick* b : bricks)
        if (std::abs(b->transform().position().z - cutZ) < 0.1f) b->MakeHole();
    playerController().getTheList();
    playerController().CalculateBricksConnect();
    std::vector<std::vector<int>> around(bricks.size());
    // FindPieces takes a span of bool, and a vector of bool packs its values into bits and cannot
    // give one, hence the plain array.
    std::unique_ptr<bool[]> solid(new bool[bricks.size()]);
    for (std::size_t i = 0; i < bricks.size(); ++i) {
        // The neighbour lists below hold each brick's index, while solid and around go by position
        // in the list. The comparison holds as long as index equals that position.
        solid[i] = bricks[i]->IsSolid();
        for (const auto& n : bricks[i]->scripts)
            around[i].push_back(n->index);
    }
    const std::vector<sutdat::Piece> pieces =
        sutdat::FindPieces(around, std::span<const bool>(solid.get(), bricks.size()));
    const auto& found = playerController().mBricks;
    ASSERT_EQ(found.size(), 2u);
    ASSERT_EQ(pieces.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(found[k].slLienKet, pieces[k].size());
        EXPECT_EQ(static_cast<int>(found[k].brick.size()), pieces[k].size());
    }
    // Each record counts the piece its fill started; the others count nothing.
    int counted = 0;
    for (const Brick& record : playerController().bricks)
        counted += record.sl_ketnoi;
    EXPECT_EQ(counted, pieces[0].size() + pieces[1].size());
}

TEST_F(SutDatArenaTest, BothSceneNamesBuildTheArenaWithTheirOwnForm) {
    const struct {
        const char* scene;
        FormUI form;
    } cases[] = {{"SutDat_Reskin", FormUI::SutDat_Reskin},
                 {"Gameplay_Sut_Dat", FormUI::Gameplay_Sut_Dat}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        Launch(Pilot::Person, 0, {}, c.scene);
        EXPECT_EQ(form().idForm, c.form);
        EXPECT_FALSE(Bricks().empty());
        EXPECT_EQ(static_cast<int>(Bots().size()), SutDatSettings{}.botCount);
        running.reset();
    }
}

// --- pool ------------------------------------------------------------------------------------

TEST_F(SutDatArenaTest, ThePoolHandsOutInTurnAndTakesOverTheOldestCleanly) {
    Launch(Pilot::Person);
    Run(0.1);
    Sut_Dat_ObjectPooler& pool = *Sut_Dat_ObjectPooler::instance;
    const auto balls = pool.Objects(kPoolSnowballs);
    const auto shadows = pool.Objects(kPoolShadows);
    ASSERT_EQ(balls.size(), static_cast<std::size_t>(SutDatSettings{}.poolSnowballs));
    // Every ball falling at once, slowly, over the far corner.
    // The first one alone over the far corner, the others over the near one.
    const engine::Vec3 firstTarget = BrickNear({8, 0, 10})->transform().position();
    std::vector<Sut_Dat_SnowBall*> dropped;
    dropped.push_back(DropOn(firstTarget, 5.0f));
    // k % 10 spreads the landings in x from -8 to -5.3 in steps of 0.3, over the near corner and
    // well away from the first target.
    for (std::size_t k = 1; k < balls.size(); ++k)
        dropped.push_back(DropOn({-8.0f + 0.3f * static_cast<float>(k % 10), 0, -8.0f}, 5.0f));
    for (std::size_t k = 0; k < balls.size(); ++k)
        EXPECT_EQ(&dropped[k]->gameObject(), balls[k].Get()) << k;  // in turn
    Run(1.0);
    Sut_Dat_Shadow* firstShadow = shadows[0]->GetComponent<Sut_Dat_Shadow>();
    EXPECT_GT(firstShadow->alpha(), 0.1f);  // the first fall's shadow is showing
    // One more: the oldest ball and the oldest shadow are taken over.
    const engine::Vec3 elsewhere = BrickNear({5, 0, -2})->transform().position();
    // The ring has handed out each ball once, so this drop comes round to number 0 although that
    // ball is still 4 seconds from landing.
    Sut_Dat_SnowBall* again = DropOn(elsewhere, 0.5f);
    EXPECT_EQ(again, dropped[0]);
    EXPECT_EQ(again->shadow(), shadows[0].Get());
    EXPECT_FLOAT_EQ(firstShadow->alpha(), 0.0f);  // a reused shadow starts clear
    EXPECT_FLOAT_EQ(shadows[0]->transform().localScale().x, 0.0f);
    EXPECT_EQ(pool.Objects(kPoolSnowballs).size(), balls.size());  // it never grew
    Run(0.7);
    EXPECT_EQ(again->landings(), 1);
    EXPECT_FALSE(BrickNear(elsewhere)->IsSolid());
    // The old fall never lands: when the others come down, the far corner stays whole.
    Run(4.0);
    // 1 + 0.7 + 4 = 5.7 seconds have passed, beyond the 5 of the first falls. Had the taken-over
    // fall gone on, it would have holed the first target by now and landed a second time.
    EXPECT_EQ(dropped[1]->landings(), 1);
    EXPECT_FALSE(BrickNear({-8.0f, 0, -8.0f})->IsSolid());
    EXPECT_TRUE(BrickNear(firstTarget)->IsSolid());
    EXPECT_EQ(again->landings(), 1);
}

TEST_F(SutDatArenaTest, AnUnknownPoolTagLogsAnErrorAndGivesNothing) {
    Launch(Pilot::Person);
    engine::Log::Capture capture;
    EXPECT_EQ(
        Sut_Dat_ObjectPooler::instance->SpawnFromPool("Nope", {0, 0, 0}, engine::kIdentityRotation),
        nullptr);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1);
}

// --- pace and clock --------------------------------------------------------------------------

TEST_F(SutDatArenaTest, TheControllerSetsThePaceForTheSeason) {
    const SutDatSettings s;
    struct Case {
        int season;
        float timeMove, interval;
    };
    // Season 0 falls slower by a quarter. Season 4 takes two steps of seasonIncrease: with 10 that
    // is 2 x 10 / 200 = 0.1 off the fall time and 0.2 off the interval.
    const Case cases[] = {{0, s.timeMove * 1.25f, s.interval},
                          {2, s.timeMove, s.interval},
                          {4, s.timeMove * (1 - 2 * s.seasonIncrease / 200.0f),
                           s.interval * (1 - 2 * s.seasonIncrease / 100.0f)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.season);
        Launch(Pilot::Person, c.season);
        EXPECT_NEAR(controller().timeMove, c.timeMove, 1e-4f);
        EXPECT_NEAR(controller().interval, c.interval, 1e-4f);
        // The temp_ fields keep the pace as set up for the season. A revive lengthens the current
        // pace at most back to these, so they must be taken after the season's change.
        EXPECT_FLOAT_EQ(controller().temp_interval, controller().interval);
        EXPECT_FLOAT_EQ(controller().temp_intervalSpawnToPl, controller().interval_SpawnPl);
        running.reset();
    }
}

TEST_F(SutDatArenaTest, TheClockCountsDownAndTheSkyGoesQuietAtOneSecondLeft) {
    Launch(Pilot::Person);
    controller()._playTime = 12;
    StartQuiet();
    EXPECT_EQ(form().txt_Time->text, "00:12");
    EXPECT_TRUE(controller().timer->Time->activeSelf());
    Run(2.05);
    EXPECT_EQ(form().txt_Time->text, "00:10");
    const engine::AudioSource* ten = controller().Audio_TenSecCountDown->source();
    ASSERT_NE(ten, nullptr);
    EXPECT_TRUE(ten->isPlaying());
    Run(9.0);
    EXPECT_EQ(form().txt_Time->text, "00:01");
    EXPECT_FALSE(controller().isSpawning());
    // With the sky quiet the player is held in place, since physics does not move a kinematic
    // body, while the countdown goes on to the win.
    EXPECT_TRUE(player().rigid->isKinematic());
    EXPECT_TRUE(controller().isCountdownRunning());
}

// --- win, loss, revive -----------------------------------------------------------------------

TEST_F(SutDatArenaTest, SurvivingTheClockWinsOnce) {
    Launch(Pilot::Person);
    controller()._playTime = 3;
    StartQuiet();
    ASSERT_TRUE(RunUntil([] { return SutDatStubEndGame::shows > 0; }, 4.0));
    EXPECT_TRUE(SutDatStubEndGame::win);
    EXPECT_TRUE(controller().isWon());
    EXPECT_FALSE(controller().isPlay);
    EXPECT_FALSE(player().isCanControl);
    EXPECT_EQ(player().ani_Apply, SutDatAni::Dance_Win);
    for (Sut_Dat_BotBehaviour* bot : Bots())
        EXPECT_TRUE(bot->isWin);  // dead or alive, every bot dances
    Run(2.0);
    EXPECT_EQ(SutDatStubEndGame::shows, 1);
    EXPECT_EQ(controller().winReports, 1);
}

TEST_F(SutDatArenaTest, ASnowballLandingAfterTheWinOpensNoRevive) {
    Launch(Pilot::Person);
    controller()._playTime = 2;
    StartQuiet();
    // Still falling when the clock runs out, right onto the player.
    DropOn(player().transform().position(), 3.0f);
    ASSERT_TRUE(RunUntil([] { return SutDatStubEndGame::shows > 0; }, 3.0));
    EXPECT_TRUE(SutDatStubEndGame::win);
    // The clock runs out at about 2 seconds and the snowball lands at 3, so these 3 seconds take
    // in the landing and the second's pause a revive would need.
    Run(3.0);
    EXPECT_FALSE(player().isDie);
    EXPECT_EQ(SutDatStubRevive::shows, 0);
    EXPECT_EQ(SutDatStubEndGame::shows, 1);
}

TEST_F(SutDatArenaTest, DyingOpensTheReviveASecondLaterAndTheReviveRestoresThePlayer) {
    Launch(Pilot::Person);
    StartQuiet();
    Run(1.0);
    DieUnderASnowball();
    EXPECT_TRUE(playerController().isFall);
    EXPECT_TRUE(player().myCollider->isTrigger());  // it drops through the floor
    EXPECT_TRUE(player().audio_HitBySnowBall->source()->isPlaying());
    // Death to popup takes a second: at 0.8 it must not be there, and 0.5 more reaches 1.3, with
    // room to spare.
    Run(0.8);
    EXPECT_EQ(SutDatStubRevive::shows, 0);                     // a second's pause first
    EXPECT_FALSE(player().audio_Fall->source()->isPlaying());  // a hit, not a fall
    ASSERT_TRUE(RunUntil([] { return SutDatStubRevive::shows > 0; }, 0.5));
    EXPECT_FALSE(controller().isCountdownRunning());
    EXPECT_GT(std::abs(player().rigid->velocity().y), 1.0f);  // falling
    const int left = controller().timer->playTime;
    const float start = controller().temp_interval;
    // Worked with a start of 4: the interval is 2 here, half as long again is 3, which is 0.75 of
    // the start and below the cap of 4. Without this step the cap would hide the lengthening.
    controller().interval = start * 0.5f;  // as if sped up since the start
    AcceptRevive();
    EXPECT_FALSE(player().isDie);
    EXPECT_TRUE(player().isCanControl);
    EXPECT_FALSE(player().myCollider->isTrigger());
    EXPECT_FALSE(player().rigid->isKinematic());
    // The fall's speed has to be cleared along with the placing; carried over, it would drive the
    // player on downward from the new spot.
    EXPECT_FLOAT_EQ(glm::length(player().rigid->velocity()), 0.0f);
    EXPECT_NEAR(controller().interval, start * 0.75f, 1e-4f);  // half as long again
    // On a solid brick's top face, not inside it.
    const engine::Vec3 at = player().transform().position();
    Sut_Dat_Brick* under = BrickNear(at);
    EXPECT_TRUE(under->IsSolid());
    EXPECT_LT(Flat(under->transform().position(), at), 0.01f);
    EXPECT_GT(at.y, under->transform().position().y + SutDatSettings{}.brickTopAbove);
    EXPECT_TRUE(controller().isCountdownRunning());
    EXPECT_EQ(controller().timer->playTime, left);  // the clock goes on from where it stopped
    Run(1.0);
    EXPECT_FALSE(player().isDie);  // it stands
    EXPECT_EQ(SutDatStubEndGame::shows, 0);
}

TEST_F(SutDatArenaTest, TheSequencesResumeWithTheRestOfTheirPauses) {
    Launch(Pilot::Person);
    StartMatch();  // the match's own pace: a pair, then a pause; aimed ones every few seconds
    Run(1.2);
    const int dropped = controller().snowballsDropped;
    EXPECT_EQ(dropped, 4);  // the random pair and the aimed pair
    DieUnderASnowball();
    ASSERT_TRUE(RunUntil([] { return SutDatStubRevive::shows > 0; }, 2.0));
    Run(2.0);  // the popup stays open while the snowballs already dropped land
    const int beforeRevive = controller().snowballsDropped;
    // The snowball that killed the player came from DropOn, which leaves snowballsDropped alone,
    // so the count is still the match's own 4.
    EXPECT_EQ(beforeRevive, dropped);  // none while the player was dead
    AcceptRevive();
    // Nothing at once: each sequence first sits out what was left of its pause.
    EXPECT_EQ(controller().snowballsDropped, beforeRevive);
    Run(2.0);
    EXPECT_EQ(controller().snowballsDropped, beforeRevive);
    Run(3.5);
    EXPECT_FALSE(player().isDie);
    EXPECT_TRUE(controller().isSpawning());
    EXPECT_GT(controller().snowballsDropped, beforeRevive);
}

TEST_F(SutDatArenaTest, AReviveInTheLastTenSecondsResumesTheCountdownSoundWhereItWas) {
    Launch(Pilot::Person);
    controller()._playTime = 8;
    StartQuiet();
    Run(1.05);  // 7 s left
    DieUnderASnowball();
    ASSERT_TRUE(RunUntil([] { return SutDatStubRevive::shows > 0; }, 2.0));
    // The clock stops at the death. Had it gone on through the 0.3 of the fall and the second
    // before the popup, 2.35 seconds would have passed and 6 would be left.
    ASSERT_EQ(controller().timer->playTime, 7);
    AcceptRevive();
    const engine::AudioSource* ten = controller().Audio_TenSecCountDown->source();
    ASSERT_TRUE(ten->isPlaying());
    // The sound covers the last ten seconds, so with 7 left it has to go on from 10 - 7 = 3.
    EXPECT_NEAR(ten->time(), 3.0f, 0.05f);
}

TEST_F(SutDatArenaTest, TheReviveUsesTheLargestPieceAndTheFirstOnATie) {
    struct Case {
        const char* name;
        engine::Vec3 keepA, keepB;  // two islands of a brick and its six neighbours...
        int ringsB;                 // ...the second one bigger when 2
        bool expectA;
    };
    const Case cases[] = {
        {"a tie: the first in the list wins", {-5, 0, -6}, {5, 0, 8}, 1, true},
        {"the larger piece wins", {-5, 0, -6}, {5, 0, 8}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Launch(Pilot::Person);
        StartQuiet();
        Run(0.2);
        Sut_Dat_Brick* a = BrickNear(c.keepA);
        Sut_Dat_Brick* b = BrickNear(c.keepB);
        const engine::Vec3 pa = a->transform().position();
        const engine::Vec3 pb = b->transform().position();
        for (Sut_Dat_Brick* brick : Bricks()) {
            const engine::Vec3 p = brick->transform().position();
            const bool inA = Flat(p, pa) < 1.8f;
            // A radius of 1.8 keeps a brick and its touching ring. 3.5 adds the second ring, whose
            // farthest centres are 2 x 1.72 = 3.44 away.
            const bool inB = Flat(p, pb) < (c.ringsB == 2 ? 3.5f : 1.8f);
            if (!inA && !inB) brick->MakeHole();
        }
        ASSERT_TRUE(RunUntil([this] { return player().isDie; }, 5.0));  // the floor went
        ASSERT_TRUE(RunUntil([] { return SutDatStubRevive::shows > 0; }, 2.0));
        AcceptRevive();
        const engine::Vec3 at = player().transform().position();
        EXPECT_EQ(Flat(at, pa) < 1.8f, c.expectA);
        // The islands lie about 17 apart, so the wider radius here suits either case and cannot
        // take in the first one.
        EXPECT_EQ(Flat(at, pb) < 3.5f, !c.expectA);
        EXPECT_EQ(playerController().mBricks.size(), 2u);
        // The fill marks are cleared afterwards.
        for (Sut_Dat_Brick* brick : Bricks())
            EXPECT_FALSE(brick->isCheck);
        running.reset();
        // The count is static and outlasts the scene; left at 1 it would let the next case's wait
        // for the popup pass at once.
        SutDatStubRevive::shows = 0;
    }
}

TEST_F(SutDatArenaTest, ASecondReviveSeesOnlyTheFloorLeftThen) {
    Launch(Pilot::Person);
    StartQuiet();
    Run(0.2);
    // Two islands; the first revive goes to the bigger one, which then goes too.
    Sut_Dat_Brick* small = BrickNear({-5, 0, -6});
    Sut_Dat_Brick* big = BrickNear({5, 0, 8});
    const engine::Vec3 ps = small->transform().position();
    const engine::Vec3 pb = big->transform().position();
    for (Sut_Dat_Brick* brick : Bricks()) {
        const engine::Vec3 p = brick->transform().position();
        if (Flat(p, ps) >= 1.8f && Flat(p, pb) >= 3.5f) brick->MakeHole();
    }
    ASSERT_TRUE(RunUntil([this] { return player().isDie; }, 5.0));
    ASSERT_TRUE(RunUntil([] { return SutDatStubRevive::shows == 1; }, 2.0));
    AcceptRevive();
    // Has to hold before going on: removing the big island kills the player only if the revive put
    // it there.
    ASSERT_LT(Flat(player().transform().position(), pb), 3.5f);
    for (Sut_Dat_Brick* brick : Bricks())
        if (Flat(brick->transform().position(), pb) < 3.5f) brick->MakeHole();
    ASSERT_TRUE(RunUntil([this] { return player().isDie; }, 5.0));
    // Waits for 2 exactly, as the first showing has already been counted and a test for more than
    // 0 would be met at once.
    ASSERT_TRUE(RunUntil([] { return SutDatStubRevive::shows == 2; }, 2.0));
    AcceptRevive();
    // Not a stale piece of holes: the small island, the only floor left.
    EXPECT_LT(Flat(player().transform().position(), ps), 1.8f);
    ASSERT_EQ(playerController().mBricks.size(), 1u);
    EXPECT_EQ(playerController().mBricks[0].slLienKet, 7);
    // The records are rebuilt from the bricks solid now: a brick and its six neighbours, 7, not
    // the count from the first revive.
    EXPECT_EQ(playerController().bricks.size(), 7u);
}

TEST_F(SutDatArenaTest, WithNoFloorLeftTheMatchIsLostInsteadOfRevived) {
    Launch(Pilot::Person);
    StartQuiet();
    for (Sut_Dat_Brick* brick : Bricks())
        brick->MakeHole();
    ASSERT_TRUE(RunUntil([this] { return player().isDie; }, 5.0));
    ASSERT_TRUE(RunUntil([] { return SutDatStubEndGame::shows > 0; }, 2.0));
    EXPECT_FALSE(SutDatStubEndGame::win);
    EXPECT_EQ(SutDatStubRevive::shows, 0);
    EXPECT_EQ(controller().reviveRequests, 0);
    // A revive asked for all the same places nothing and ends the match.
    controller().Revive();
    EXPECT_EQ(SutDatStubEndGame::shows, 1);  // the first result stuck
}

TEST_F(SutDatArenaTest, FallingOffThroughAHoleIsAFallNotAHit) {
    Launch(Pilot::Person);
    StartQuiet();
    BrickNear(player().transform().position())->MakeHole();
    // The brick just holed is still the nearest in the list, so the second lookup finds it again
    // and takes its ring as well.
    for (const auto& n : BrickNear(player().transform().position())->scripts)
        n->MakeHole();
    ASSERT_TRUE(RunUntil([this] { return player().isDie; }, 5.0));
    // isFall stands for a hit by a snowball: it is true after a death under one, and a plain drop
    // leaves it false.
    EXPECT_FALSE(playerController().isFall);  // dropped, not hit
    EXPECT_EQ(player().ani_Apply, SutDatAni::Dead);
    EXPECT_TRUE(player().audio_Fall->source()->isPlaying());
    EXPECT_FALSE(player().audio_HitBySnowBall->source()->isPlaying());
}

// --- bots ------------------------------------------------------------------------------------

TEST_F(SutDatArenaTest, BotsStandStillOnTheFloorUntilTheStartThenWander) {
    Launch(Pilot::Person);
    const std::vector<Sut_Dat_BotBehaviour*> bots = Bots();
    ASSERT_EQ(static_cast<int>(bots.size()), SutDatSettings{}.botCount);
    std::vector<engine::Vec3> spawned;
    for (Sut_Dat_BotBehaviour* bot : bots)
        spawned.push_back(bot->transform().position());
    Run(1.5);
    for (std::size_t k = 0; k < bots.size(); ++k) {
        EXPECT_FALSE(bots[k]->isDead) << k;  // standing on the floor is above the death height
        EXPECT_GE(bots[k]->transform().position().y, 0.0f);
        EXPECT_LT(Flat(bots[k]->transform().position(), spawned[k]), 0.05f);
    }
    StartQuiet();
    Run(1.5);
    int moved = 0;
    for (std::size_t k = 0; k < bots.size(); ++k)
        moved += Flat(bots[k]->transform().position(), spawned[k]) > 1.0f;
    // Each target is drawn at random and may lie close by, so the test asks for more than half of
    // the bots to have moved and not for the whole group.
    EXPECT_GT(moved, static_cast<int>(bots.size()) / 2);
}

TEST_F(SutDatArenaTest, BotsDieByImpactAndDropThroughHoles) {
    Launch(Pilot::Person);
    StartQuiet();
    const std::vector<Sut_Dat_BotBehaviour*> bots = Bots();
    ASSERT_GE(bots.size(), 2u);
    Sut_Dat_BotBehaviour* hit = bots[0];
    Sut_Dat_BotBehaviour* dropped = bots[1];
    // Bots that wander could walk out from under the snowball or off the bricks about to go, so
    // these two are stopped first.
    hit->isMove = false;
    dropped->isMove = false;
    Run(0.3);
    DropOn(hit->transform().position(), 0.3f);
    Sut_Dat_Brick* under = BrickNear(dropped->transform().position());
    under->MakeHole();
    for (const auto& n : under->scripts)
        n->MakeHole();
    Run(0.6);
    EXPECT_TRUE(hit->isDead);
    EXPECT_TRUE(hit->isHitBySnowBall);
    EXPECT_TRUE(hit->fallStarted());
    EXPECT_TRUE(hit->capsule->isTrigger());
    ASSERT_TRUE(RunUntil([dropped] { return dropped->isDead; }, 3.0));
    EXPECT_FALSE(dropped->isHitBySnowBall);
    // The hit bot lies still for a second, then drops too.
    const float y = hit->transform().position().y;
    Run(0.5);
    EXPECT_NEAR(hit->transform().position().y, y, 0.05f);
    Run(1.5);
    EXPECT_LT(hit->transform().position().y, y - 1.0f);
}

TEST_F(SutDatArenaTest, ABotTurnsAwayFromAHoleAhead) {
    Launch(Pilot::Person);
    StartQuiet();
    Sut_Dat_BotBehaviour* bot = Bots()[0];
    // Face +x toward a target beyond a hole two bricks ahead.
    Sut_Dat_Brick* start = BrickNear({-6, 0, 0});
    engine::Vec3 at = start->transform().position();
    at.y = 0.06f;
    bot->transform().SetPosition(at);
    // Forward is +z with no rotation, so a yaw of 90 turns it to +x, toward the target set on the
    // next line.
    bot->transform().SetEulerAngles({0, 90, 0});
    bot->MoveToRandomPos({at.x + 8, at.y, at.z});
    for (Sut_Dat_Brick* b : Bricks()) {
        const engine::Vec3 p = b->transform().position();
        // In the bot's own row this takes the bricks 1.72 and 3.44 ahead. Its own brick at 0
        // stays, and so do the rows beside it, which are 1.5 away in z.
        if (p.x > at.x + 1.0f && p.x < at.x + 4.0f && std::abs(p.z - at.z) < 1.0f) b->MakeHole();
    }
    // Read after MoveToRandomPos and the holes, so that the count can rise from here through the
    // bot's own turning alone.
    const int before = bot->retargets;
    Run(0.05);
    EXPECT_GT(bot->retargets, before);
    EXPECT_GT(Flat(bot->randomPos, {at.x + 8, 0, at.z}), 0.1f);  // a new point was drawn
}

// --- start popup, settings, test panel -------------------------------------------------------

TEST_F(SutDatArenaTest, TheExplanationShowsOnlyTheFirstTime) {
    Launch(Pilot::Person);
    EXPECT_TRUE(form().obj_Info->activeSelf());
    // The key is written when the popup shows, not when it is closed, so a player who quits before
    // pressing has still had the explanation.
    EXPECT_EQ(engine::PlayerPrefs::GetString(Sut_Dat_PopupTutorial::kPrefKey), "1");
    EXPECT_FALSE(controller().isPlay);
    EXPECT_TRUE(form().obj_Tutorial->activeSelf());
    EXPECT_FALSE(controller().timer->Time->activeSelf());
    StartMatch();
    Run(0.05);
    EXPECT_FALSE(form().obj_PopupTutorial);  // gone
    EXPECT_FALSE(form().obj_Tutorial->activeSelf());
    running->SendApplicationQuit();
    running.reset();
    // Stands for the next start of the app: the key from the first run is still in PlayerPrefs and
    // keeps the explanation away.
    Launch(Pilot::Person);
    EXPECT_FALSE(form().obj_Info->activeSelf());
    EXPECT_TRUE(form().obj_PopupTutorial->activeSelf());  // still waits for a press
}

TEST_F(SutDatArenaTest, TheSeasonPanelIsForDebugBuildsOnly) {
    Launch(Pilot::Person, 2);
    Sut_Dat_PopUpTest& panel =
        running->world().CreateObject("Panel").AddComponent<Sut_Dat_PopUpTest>();
    const bool changed = panel.Click_On_Btn_SS(0);
    // The expectations go by kEnabled, so the test holds in either kind of build: with the panel
    // on, season 2 becomes 0; with it off the call refuses and 2 stays.
    EXPECT_EQ(changed, Sut_Dat_PopUpTest::kEnabled);
    // Never below season 0: a = 0 would otherwise write -1.
    EXPECT_EQ(DataManager::ins->gameSave.victoryAllCount, Sut_Dat_PopUpTest::kEnabled ? 0 : 2);
}

TEST(SutDatSettingsFile, TheShippedFilesLoadWithoutErrorsAndMatchTheDefaults) {
    for (const char* scene : {"SutDat_Reskin", "Gameplay_Sut_Dat"}) {
        SCOPED_TRACE(scene);
        const std::optional<nlohmann::json> file = ReadSceneSettingsFile(scene);
        ASSERT_TRUE(file.has_value());
        SutDatSettings settings;
        EXPECT_EQ(ApplySceneSettings(*file, scene, settings), 0);
        // Parsing and dumping both sides evens out spacing and key order, so only names and values
        // count. A default changed in code has to be changed in both files as well, or the tests
        // that compare the scene with SutDatSettings would drift from it.
        EXPECT_EQ(file->dump(), nlohmann::json::parse(DumpSceneSettings(SutDatSettings{})).dump())
            << DumpSceneSettings(SutDatSettings{});
    }
}

// --- scripted players ------------------------------------------------------------------------

TEST_F(SutDatArenaTest, TheAutopilotWinsOnAFixedSeed) {
    Launch(Pilot::Autopilot);
    // Either popup ends the wait, so a lost run stops at once rather than using up the 60 seconds,
    // and the next checks say which of the two came.
    ASSERT_TRUE(
        RunUntil([] { return SutDatStubEndGame::shows > 0 || SutDatStubRevive::shows > 0; }, 60.0));
    EXPECT_EQ(SutDatStubRevive::shows, 0);
    EXPECT_EQ(SutDatStubEndGame::shows, 1);
    EXPECT_TRUE(SutDatStubEndGame::win);
    auto* pilot = running->world().FindObjectsOfType<SutDatAutopilot>()[0];
    EXPECT_GT(pilot->moves, 0);  // it did run
}

TEST_F(SutDatArenaTest, TheCarelessPlayerLoses) {
    Launch(Pilot::Careless);
    ASSERT_TRUE(
        RunUntil([] { return SutDatStubEndGame::shows > 0 || SutDatStubRevive::shows > 0; }, 60.0));
    // The revive popup is the careless player's loss: nobody accepts it here, so the match stays
    // undecided and no end popup follows.
    EXPECT_EQ(SutDatStubRevive::shows, 1);
    EXPECT_EQ(SutDatStubEndGame::shows, 0);
    EXPECT_TRUE(player().isDie);
}

}  // namespace
}  // namespace game::test
