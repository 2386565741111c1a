// The team-up scene headless with stand-in popups: the start, the wave clock and the circles,
// the win, the loss, the revive in every wave, eliminations, pushes, circle counts, and the
// movers driven through the scripted input.

#include "minigames/team_up/team_up_joystick.h"
#include "minigames/team_up/team_up_rules.h"
#include "platform/anim/animator.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/render/text3d.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "shell/scene_manager.h"
#include "tests/team_up/team_up_scene_fixture.h"

namespace game::test {
namespace {

// Every circle's count is the number of contestants that hold a place in it.
::testing::AssertionResult CountsAreTrue(TeamUp_GameManager& gm) {
    // Membership is recounted from the spawner's list and then compared with each circle's own
    // counter, so a counter that drifts on a join, a leave or an elimination shows up. The first
    // circle that disagrees ends the check.
    const TeamUp_SpawnPlayer* spawner = TeamUp_SpawnPlayer::instance.Get();
    for (const auto& ref : gm.circles) {
        const TeamUp_Circle* c = ref.Get();
        if (c == nullptr) continue;
        int members = 0;
        for (const auto& m : spawner->alivePlayer) {
            const TeamUp_Member* who = m.Get();
            // Both hasTeam and joinedCircle must agree: a contestant whose joinedCircle still
            // points here but who holds no place is not counted.
            if (who != nullptr && who->hasTeam && who->joinedCircle.Get() == c) ++members;
        }
        // Two rules in one: the counter equals the recount, and the recount stays within
        // numPerCircle. A circle that counts its members correctly but took in one too many fails
        // as well.
        if (c->currentTeamCount() != members || members > c->numPerCircle) {
            return ::testing::AssertionFailure() << "a circle counts " << c->currentTeamCount()
                                                 << " with " << members << " members";
        }
    }
    return ::testing::AssertionSuccess();
}

// Adds the revive step and a bot count to the shared fixture. Both work on the live scene, so they
// need Launch to have run.
class TeamUpScene : public TeamUpSceneTest {
  protected:
    // Plays the revive the popup offers (as the popup does when the ad was watched).
    void Revive() {
        // The popup's action is copied and cleared before it runs. An action stored while it runs
        // is therefore kept, and a second Revive() with no new popup stops at this assertion.
        ASSERT_TRUE(StubRevive::lastAction);
        SceneManager::ins->session().ReviveClosed(true);
        auto action = StubRevive::lastAction;
        StubRevive::lastAction = nullptr;
        action();
    }
    int BotsAlive() {
        int n = 0;
        // Slots are read from 1, so the player is not in the result. That is why the tests compare
        // BotsAlive() + 1 with aliveCount, as in 24 bots against 25 alive at the start.
        for (int slot = 1; slot < teamup::kSpawnSlots; ++slot)
            n += TeamUp_SpawnPlayer::instance->Bot(slot) != nullptr;
        return n;
    }
};

TEST_F(TeamUpScene, TheSceneWaitsForReadyWithShufflingPlaces) {
    Launch(Pilot::Person);
    EXPECT_TRUE(form().tutorialPanel->activeInHierarchy());
    EXPECT_EQ(BotsAlive(), 24);
    EXPECT_EQ(gm().aliveCount, 25);
    EXPECT_EQ(gm().wave, 4);
    EXPECT_EQ(player().transform().position(), gm().settings.spawnPoints[22]);
    EXPECT_TRUE(gm().circles.size() >= 3u && gm().circles.size() <= 5u);
    EXPECT_EQ(gm().Circle(0), nullptr) << "no circle before READY";
    // The label is sampled 60 times over 6 seconds and the set drops repeats, so passing takes at
    // least five different texts. A fixed number would leave a single entry.
    std::set<std::string> shown;
    for (int i = 0; i < 60; ++i) {
        Run(0.1);
        shown.insert(form().teamCountText->text);
    }
    EXPECT_GT(shown.size(), 4u) << "random numbers until the first start";
    EXPECT_FALSE(gm().isStartGame);
    Run(5.0);
    EXPECT_FALSE(gm().isStartGame) << "nothing starts without READY";
}

TEST_F(TeamUpScene, ReadyShowsCirclesThenTheCountdownStartsTheClock) {
    Launch(Pilot::Person);
    // READY is pressed directly here because the fixture's Ready() also runs through the
    // countdown, and the state in between is what this test looks at.
    gm().Onclick_TapToReady();
    EXPECT_FALSE(form().tutorialPanel->activeSelf());
    ASSERT_NE(gm().Circle(0), nullptr);
    EXPECT_TRUE(form().panelDemNguoc->activeSelf());
    // The two runs bracket the start: the flag is still false after 3.9 seconds and true by 4.1,
    // which puts the countdown at about four seconds.
    Run(3.9);
    EXPECT_FALSE(gm().isStartGame);
    Run(0.2);
    EXPECT_TRUE(gm().isStartGame);
    EXPECT_FALSE(form().panelDemNguoc->activeSelf());
    EXPECT_EQ(form().teamCountText->text, std::to_string(gm().numPerCircle));
    // The clock started somewhere in the last 0.2 seconds, so it has run 5.0 to 5.2 seconds when
    // it is read. The expected text also fixes the two-digit form with its leading zero.
    Run(5.0);
    EXPECT_EQ(form().txt_Time->text, "09");
    for (const auto& ref : gm().circles) {
        const TeamUp_Circle* c = ref.Get();
        ASSERT_NE(c, nullptr);
        EXPECT_LT(glm::distance(c->transform().position(), c->posToMove), 0.05f)
            << "circles have drifted into place";
        EXPECT_TRUE(c->textCircle->gameObject().activeSelf());
    }
}

TEST_F(TeamUpScene, HoldingAPlaceThroughFourWavesWinsOnce) {
    Launch(Pilot::Person);
    Ready();
    // Four rounds match the wave value of 4 that a fresh scene starts with; the win is expected
    // only after the last of them.
    for (int w = 0; w < 4; ++w) {
        // The hold begins only once the clock runs and no wave change is under way, so that the
        // player is put into a circle of the new wave.
        ASSERT_TRUE(RunUntil([&] { return gm().isStartGame && !gm().isWaitToChangeWave; }, 12));
        // Read before the eliminations so that each wave is measured against its own start: with
        // 25 alive, at most 23 may remain.
        const int alive = gm().aliveCount;
        // The first five seconds are held separately so that membership and counts can be checked
        // in mid-wave. HoldPlaceToWaveEnd() then carries on in the same circle until the
        // eliminations have run.
        HoldPlaceFor(5.0);
        EXPECT_TRUE(player().hasTeam);
        EXPECT_TRUE(CountsAreTrue(gm()));
        ASSERT_TRUE(HoldPlaceToWaveEnd());
        EXPECT_TRUE(gm().playerAlive);
        EXPECT_LE(gm().aliveCount, alive - 2) << "at least two drop out each wave";
        EXPECT_EQ(BotsAlive() + 1, gm().aliveCount);
    }
    ASSERT_TRUE(RunUntil([] { return StubEndGame::shows > 0; }, 3.0));
    EXPECT_TRUE(StubEndGame::win);
    EXPECT_EQ(form().textResult->text, "ALIVE");
    // The extra seconds give a second report time to appear; without them the count of one would
    // prove little.
    Run(3.0);
    EXPECT_EQ(StubEndGame::shows, 1);
    EXPECT_EQ(StubRevive::shows, 0);
}

TEST_F(TeamUpScene, APlayerOutsideEveryCircleIsEliminatedAndGivingUpLoses) {
    Launch(Pilot::Person);
    Ready();
    // The player is never moved after the start, so it stays on its spawn point and holds no place
    // when the wave ends.
    ASSERT_TRUE(RunToWaveEnd());
    EXPECT_FALSE(gm().playerAlive);
    EXPECT_TRUE(player().deathMarker->activeSelf());
    EXPECT_EQ(gm().viTriPlayerChet, player().transform().position());
    // 1.0 and then 1.3 seconds after the elimination lie on either side of the 1.2 second wait, so
    // both an early and a late popup fail.
    Run(1.0);
    EXPECT_EQ(StubRevive::shows, 0) << "the end waits 1.2 s";
    Run(0.3);
    EXPECT_EQ(StubRevive::shows, 1);
    EXPECT_EQ(form().textResult->text, "DIE");
    EXPECT_FALSE(gm().AttackBtn->activeSelf());
    // The revive popup now owns the result: a give-up there is the loss; the game adds nothing.
    EXPECT_TRUE(SceneManager::ins->session().reviving());
    Run(3.0);
    EXPECT_EQ(StubRevive::shows, 1);
    EXPECT_EQ(StubEndGame::shows, 0);
    EXPECT_EQ(gm().wavesEnded(), 1);
}

// A revive after an elimination in any wave goes on with the next wave (after the last one, an
// extra two-circle wave): the lost wave is never handled twice and one wave change runs.
TEST_F(TeamUpScene, ARevivePlaysTheNextWaveInEveryWave) {
    // Each pass plays a whole new game and is eliminated one wave later than the pass before. With
    // dieIn at 3, waves 1 and 2 are held to the end and the third is lost.
    for (int dieIn = 1; dieIn <= 4; ++dieIn) {
        SCOPED_TRACE("eliminated in wave " + std::to_string(dieIn));
        Launch(Pilot::Person);
        Ready();
        for (int w = 1; w < dieIn; ++w) {
            ASSERT_TRUE(RunUntil([&] { return gm().isStartGame && !gm().isWaitToChangeWave; }, 12));
            ASSERT_TRUE(HoldPlaceToWaveEnd());
            ASSERT_TRUE(gm().playerAlive);
        }
        ASSERT_TRUE(RunUntil([&] { return gm().isStartGame && !gm().isWaitToChangeWave; }, 12));
        player().transform().SetPosition({0, 0, -0.4f});  // far from every circle
        ASSERT_TRUE(RunToWaveEnd());
        ASSERT_FALSE(gm().playerAlive);
        ASSERT_TRUE(RunUntil([] { return StubRevive::shows > 0; }, 3.0));
        // These values are read once the popup is up and before the revive, so that the checks
        // below measure only what the revive itself sets off.
        const int waveBefore = gm().wave;
        const int ended = gm().wavesEnded();
        const int alive = gm().aliveCount;
        Revive();
        EXPECT_TRUE(gm().playerAlive);
        EXPECT_FALSE(player().deathMarker->activeSelf());
        Run(3.0);
        EXPECT_EQ(gm().wavesEnded(), ended) << "the lost wave is not handled again";
        EXPECT_EQ(StubRevive::shows, 1);
        // wave counts down, so an elimination in the first wave goes from 4 to 3 and one in the
        // fourth from 1 to 0. A second wave change would take off one more.
        EXPECT_EQ(gm().wave, waveBefore - 1) << "exactly one wave change";
        EXPECT_EQ(gm().aliveCount, alive) << "the survivors go on";
        EXPECT_EQ(gm().numOfCircle, gm().wave < 2 ? 2 : gm().numOfCircle);
        int circlesInScene = 0;
        // The circles are counted in the world and not in gm().circles, because a circle made by a
        // second wave change could stay in the scene without being in the list.
        for (TeamUp_Circle* c : running->world().FindObjectsOfType<TeamUp_Circle>()) {
            circlesInScene += c != nullptr;
        }
        EXPECT_EQ(circlesInScene, gm().numOfCircle) << "no circle of another wave change";
        ASSERT_TRUE(RunUntil([&] { return gm().isStartGame && !gm().isWaitToChangeWave; }, 6));
        ASSERT_TRUE(HoldPlaceToWaveEnd());
        EXPECT_TRUE(gm().playerAlive);
        // Only passes 3 and 4 get here, with wave at 1 and 0 after the revive. In the first two
        // passes further waves would follow, so no win is expected yet.
        if (gm().wave <= 1) {
            ASSERT_TRUE(RunUntil([] { return StubEndGame::shows > 0; }, 3.0));
            EXPECT_TRUE(StubEndGame::win);
        }
        EXPECT_EQ(StubRevive::shows, 1);
        // The fixture is torn down and set up by hand because one test body holds four games, and
        // the popup count must be 1 in each of them. The SetUp() after the last pass pairs with
        // the TearDown() that the test framework calls itself.
        TearDown();
        SetUp();
    }
}

TEST_F(TeamUpScene, EliminatedBotsLoseTheirRulesAndSlots) {
    Launch(Pilot::Person);
    Ready();
    ASSERT_TRUE(HoldPlaceToWaveEnd());
    Run(0.1);
    int out = 0;
    // Eliminated bots must have lost their TeamUp_Member component by now, so whatever this search
    // still finds is a survivor and has to hold a place.
    for (TeamUp_Member* m : running->world().FindObjectsOfType<TeamUp_Member>()) {
        if (!m->hasTeam) ADD_FAILURE() << m->name() << " survived without a place";
    }
    // An eliminated contestant leaves an empty reference in its slot and the list does not get
    // shorter. Empty slots and living contestants therefore add up to kSpawnSlots.
    for (const auto& ref : TeamUp_SpawnPlayer::instance->alivePlayer)
        out += !ref;
    EXPECT_EQ(out, teamup::kSpawnSlots - gm().aliveCount);
    EXPECT_EQ(BotsAlive() + 1, gm().aliveCount);
    for (engine::NavMeshAgent* a : running->world().FindObjectsOfType<engine::NavMeshAgent>()) {
        EXPECT_NE(a->gameObject().GetComponent<TeamUp_Bot>(), nullptr) << "only live bots walk";
    }
}

TEST_F(TeamUpScene, CircleCountsStayTrueThroughAWholeGame) {
    // Must be set before Launch(), which seeds the global generator again from this field; SetUp()
    // has already used the default value.
    seed = 5;
    Launch(Pilot::Autopilot);
    int frames = 0;
    // The game ends on either popup, as the autopilot may win or lose. The bound of 10800 frames
    // keeps a game that never ends from hanging the test, and the last check fails if it was
    // reached.
    while (StubEndGame::shows == 0 && StubRevive::shows == 0 && frames < 90 * 120) {
        running->Frame(kFrame);
        ++frames;
        // While the waves change, circles and memberships are being replaced, so the counts are
        // compared only outside that time.
        if (gm().isWaitToChangeWave) continue;
        ASSERT_TRUE(CountsAreTrue(gm())) << "frame " << frames;
        for (const auto& ref : gm().circles) {
            if (const TeamUp_Circle* c = ref.Get(); c != nullptr && c->IsStarted()) {
                ASSERT_GE(c->placesLeft(), 0);
                // The label is compared in the same frame as the count, so a text that is updated
                // a frame late fails too.
                ASSERT_EQ(c->textCircle->text(), teamup::PlacesText(c->placesLeft()));
            }
        }
    }
    EXPECT_LT(frames, 90 * 120);
}

TEST_F(TeamUpScene, TheCircleJoinedIsTheOneLeft) {
    Launch(Pilot::Person);
    Ready();
    TeamUp_Circle* a = gm().Circle(0);
    TeamUp_Circle* b = gm().Circle(1);
    ASSERT_TRUE(a && b);
    HoldPlaceFor(1.0, 0);
    ASSERT_TRUE(player().hasTeam);
    ASSERT_EQ(player().joinedCircle.Get(), a);
    // Circle b drifts over the player while it holds its place in a.
    b->posToMove = a->transform().position() + engine::Vec3{0.1f, 0, 0};
    // Both the target and the position are set. With the position alone, b would drift back
    // towards its old target and the two circles would not stay on top of each other.
    b->transform().SetPosition(b->posToMove);
    // Read after the move but before the next frame, so that a place wrongly taken in b would show
    // as a rise. Bots in b could change it too, which is why only 0.1 seconds are run.
    const int bBefore = b->currentTeamCount();
    Run(0.1);
    EXPECT_EQ(player().joinedCircle.Get(), a);
    EXPECT_EQ(b->currentTeamCount(), bBefore) << "no second place in b";
    // Walking away from both: the player leaves a, and b keeps its count.
    player().transform().SetPosition({0, 0, -0.4f});
    // The player now stands outside both circles. It has to give up its place in a, the one it
    // joined, even though b was the last circle to reach it; the recount covers both circles.
    Run(0.1);
    EXPECT_FALSE(player().hasTeam);
    EXPECT_TRUE(CountsAreTrue(gm()));
    EXPECT_GE(b->currentTeamCount(), 0);
}

TEST_F(TeamUpScene, ThePlayersPunchPushesHarderAtAContestantHoldingAPlace) {
    Launch(Pilot::Person);
    Ready();
    // Six seconds give the bots time to reach the circles, so that both a bot with a place and one
    // without can be found below.
    HoldPlaceFor(6.0);
    struct Case {
        bool holdsPlace;
        float force;
    };
    for (const Case& c : {Case{true, 150.0f}, Case{false, 70.0f}}) {
        SCOPED_TRACE(c.holdsPlace ? "a bot holding a place" : "a bot without a place");
        TeamUp_Bot* bot = nullptr;
        for (int slot = 1; slot < teamup::kSpawnSlots && bot == nullptr; ++slot) {
            TeamUp_Bot* b = TeamUp_SpawnPlayer::instance->Bot(slot);
            // A bot that is already pushing or lying down is passed over, because its state would
            // blur what this punch does.
            if (b != nullptr && !b->isPushing && !b->biNga && b->hasTeam == c.holdsPlace) bot = b;
        }
        ASSERT_NE(bot, nullptr);
        player().ResetActions();
        // The target is set directly, so the punch does not depend on the two bodies touching.
        player().otherObject = engine::Ref<TeamUp_Member>(bot);
        player().Onclick_btnAttack();
        EXPECT_TRUE(player().isPushing);
        EXPECT_EQ(bot->biNga, c.holdsPlace) << "knocked down only out of a place";
        EXPECT_TRUE(bot->isPushing) << "the bot answers the punch";
        // Whether the bot holds a place is read again after the punch and before time runs. The
        // speed is compared only if that still matches the case, since the expected force depends
        // on it.
        const bool held = bot->hasTeam;
        Run(0.445);
        if (held == c.holdsPlace) {
            // The expected speed is the force times pushSpeedPerForce, so a bot holding a place is
            // thrown a little over twice as fast, 150 against 70. It is read during the slide,
            // hence the wide tolerance.
            EXPECT_NEAR(glm::length(bot->knockVelocity()),
                        c.force * gm().settings.pushSpeedPerForce, 0.35f);
        }
        // Long enough for both sides to finish their push, so the second case starts with a player
        // that is free to punch.
        Run(2.5);
        EXPECT_FALSE(player().isPushing);
        EXPECT_FALSE(bot->isPushing);
    }
}

TEST_F(TeamUpScene, BotsPushOnlyWhenExactlyOneHoldsAPlace) {
    Launch(Pilot::Person);
    Ready();
    HoldPlaceFor(1.0);
    TeamUp_Bot* a = TeamUp_SpawnPlayer::instance->Bot(1);
    TeamUp_Bot* b = TeamUp_SpawnPlayer::instance->Bot(2);
    TeamUp_Circle* full = gm().Circle(0);
    TeamUp_Circle* open = gm().Circle(1);
    ASSERT_TRUE(a && b && full && open);
    // Filling starts at slot 3 because bots 1 and 2 play the two sides of the cases. Empty slots
    // are skipped, and the loop stops as soon as the circle is full.
    for (int slot = 3; slot < teamup::kSpawnSlots && !full->full(); ++slot) {
        if (TeamUp_Bot* filler = TeamUp_SpawnPlayer::instance->Bot(slot)) {
            full->AddMemberToTeam(*filler);
        }
    }
    ASSERT_TRUE(full->full());
    ASSERT_FALSE(open->full());
    struct Case {
        bool mine, theirs, otherIsPlayer;
        TeamUp_Circle* theirTarget;
        bool push;
    };
    // The rule differs by opponent. Against the player, a bot pushes only if the player holds a
    // place and the bot does not, never the other way round. Between bots either one may hold the
    // place, but the other bot's target circle must be full.
    const Case cases[] = {
        {false, true, true, nullptr, true},    // the player holds a place, the bot none
        {false, false, true, nullptr, false},  // the player holds none
        {true, true, true, nullptr, false},    // both hold places
        {true, false, true, nullptr, false},
        {false, true, false, full, true},   // a member of a full circle
        {false, true, false, open, false},  // its circle still has room
        {true, false, false, full, true},
        {true, true, false, full, false},    // both hold places
        {false, false, false, full, false},  // neither does
    };
    for (const Case& c : cases) {
        // The flags are written straight into the members and no frame runs inside the loop, so
        // nothing can recompute them before WouldPush() reads them.
        a->hasTeam = c.mine;
        TeamUp_Member& other = c.otherIsPlayer ? static_cast<TeamUp_Member&>(player())
                                               : static_cast<TeamUp_Member&>(*b);
        const bool had = other.hasTeam;
        other.hasTeam = c.theirs;
        b->target = engine::Ref<TeamUp_Circle>(c.theirTarget);
        EXPECT_EQ(a->WouldPush(other), c.push)
            << c.mine << c.theirs << c.otherIsPlayer << (c.theirTarget == full);
        // The other side's flag is put back, as it may belong to the player or to b in later
        // cases. The flag of a needs no restoring because each case sets it first.
        other.hasTeam = had;
    }
}

TEST_F(TeamUpScene, TheJoystickDragMovesThePlayerAndTheDeadZoneHoldsIt) {
    Launch(Pilot::Person);
    Ready();
    const engine::Vec3 start = player().transform().position();
    script().Hold({270, 250});
    // The short run lets the joystick take the first point as the origin of the drag; the offsets
    // below are measured from there.
    Run(0.05);
    // About 2.2 pixels from the origin. The touch still counts as a touch, so isTouching is true
    // although the input is zero.
    script().Hold({272, 251});  // within the dead zone
    Run(0.3);
    EXPECT_LT(glm::distance(player().transform().position(), start), 1e-4f);
    EXPECT_EQ(hud().realJoystick->input, engine::Vec2(0, 0));
    EXPECT_EQ(hud().realJoystick->handle->anchoredPosition, engine::Vec2(0, 0))
        << "the knob shows the value, centred inside the dead zone";
    EXPECT_TRUE(gm().isTouching);
    script().Hold({270 + 60, 250});  // to the right
    Run(0.5);
    const engine::Vec3 moved = player().transform().position() - start;
    EXPECT_GT(moved.x, 0.5f);
    EXPECT_NEAR(moved.z, 0.0f, 0.05f);
    script().Hold({270 + 300, 250});  // far past the ring: length 1, the ring follows
    Run(0.1);
    EXPECT_NEAR(glm::length(hud().realJoystick->input), 1.0f, 1e-3f);
    script().Release();
    // One short run lets the release take effect before the resting position is read; the next 0.3
    // seconds must then add no movement.
    Run(0.1);
    EXPECT_FALSE(gm().isTouching);
    const engine::Vec3 stopped = player().transform().position();
    Run(0.3);
    EXPECT_LT(glm::distance(player().transform().position(), stopped), 1e-4f);
}

TEST_F(TeamUpScene, TheSwipeMoverStopsWhenTheFingerIsLiftedDuringAWaveChange) {
    Launch(Pilot::Person);
    Ready();
    TeamUp_JoyStick& swipe = running->world().CreateObject("Swipe").AddComponent<TeamUp_JoyStick>();
    // The test creates this mover itself, so it also has to tell it which object to move.
    swipe.player = engine::Ref<engine::GameObject>(&player().gameObject());
    const engine::Vec3 start = player().transform().position();
    script().Hold({270, 300});
    Run(0.05);
    script().Hold({270, 305});  // shorter than 10 pixels: no move
    Run(0.3);
    EXPECT_LT(glm::distance(player().transform().position(), start), 1e-4f);
    // 100 pixels up the screen, well past the shortest swipe, moves the player towards positive z.
    script().Hold({270, 400});
    Run(0.5);
    EXPECT_GT(player().transform().position().z, start.z + 0.3f);
    // The finger comes up while the game waits between waves.
    gm().isWaitToChangeWave = true;
    script().Release();
    Run(0.2);
    // The wait is ended before the position is watched. While it lasts the player might stand
    // still for that reason alone, and a swipe that missed the release would go unnoticed.
    gm().isWaitToChangeWave = false;
    EXPECT_FALSE(swipe.touchStart);
    const engine::Vec3 after = player().transform().position();
    Run(1.0);
    EXPECT_LT(glm::distance(player().transform().position(), after), 1e-4f)
        << "nobody walks on with no finger down";
    // Wherever the swipe took the player, x must lie within the limits of the field, which are not
    // symmetric about zero.
    const engine::Vec3 p = player().transform().position();
    EXPECT_GE(p.x, -2.28f);
    EXPECT_LE(p.x, 2.18f);
}

}  // namespace
}  // namespace game::test
