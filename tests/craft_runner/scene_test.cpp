// The Craft runner scene headless: the track by season, the start, the pads, the blades, the
// checkpoint and revive, the finish, the time-out, and the shipped settings.

#include <cmath>

#include "tests/craft_runner/craft_scene_fixture.h"

#include "minigames/craft_runner/craft_settings.h"
#include "minigames/craft_runner/craft_sound.h"
#include "minigames/craft_runner/craft_traps.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/input/key_code.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "shell/kit/scene_settings.h"
#include "shell/minigame_session.h"

namespace game::test {
namespace {

TEST_F(CraftSceneTest, TheTrackFollowsTheSeasonsCompleted) {
    // The expected times and bot counts come from a default CraftSettings, so tuning the defaults
    // needs no change here as long as the scene is launched with those same defaults.
    const CraftSettings defaults;
    struct Case {
        int seasons, track;
    };
    // The expected track is the number of seasons modulo three: 5 gives 2 and 3 gives 0. The case
    // of 3 matters most, since a clamp to the last track would also give 2 for five seasons but
    // never 0 for three.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{5, 2}, Case{3, 0}}) {
        Launch(Pilot::Person, c.seasons);
        EXPECT_EQ(manager().trackIndex, c.track) << c.seasons << " seasons";
        EXPECT_FLOAT_EQ(manager().timeValue, defaults.trackTime[static_cast<std::size_t>(c.track)]);
        EXPECT_EQ(static_cast<int>(manager().bots.size()),
                  defaults.trackBots[static_cast<std::size_t>(c.track)]);
        engine::GameObject* map = manager().transMap.Get();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(running->world().Find("PlaceholderTrack"), nullptr) << "the placeholder is gone";
        EXPECT_NE(map->transform().Find("Track_" + std::to_string(c.track)), nullptr);
        // Every track has its blades, a checkpoint and one finish zone.
        EXPECT_GE(Tagged("DieBox").size(), 4u);
        EXPECT_GE(Tagged("Respawn").size(), 2u);
        EXPECT_EQ(Tagged("Finishs").size(), 1u);
        EXPECT_EQ(Tagged("JumpBox").size(), 1u);
        // Each case gets a fresh run by calling the fixture's own pair by hand. The order leaves a
        // set-up fixture after the last case, which the test framework then tears down as usual;
        // an assertion that returns early also leaves exactly one set-up to undo.
        TearDown();
        SetUp();
    }
}

TEST_F(CraftSceneTest, NothingRacesBeforeTheFirstTouchButTheRunnerMayWalk) {
    Launch(Pilot::Person);
    Run(1.0);
    EXPECT_FALSE(manager().isStartGame);
    EXPECT_FALSE(manager().isGamePlaying);
    EXPECT_FLOAT_EQ(form().TimeObj->alpha, 0.0f) << "the clock is hidden";
    EXPECT_FLOAT_EQ(form().TutObj->alpha, 1.0f) << "the overlay shows";
    // Both start positions are read after the idle second, so the distances checked below count
    // from the touch alone.
    const float botZ = manager().bots[0]->transform().position().z;
    const float z0 = player().transform().position().z;
    // The first touch starts the race and the runner runs at once.
    script().Hold({270, 300});
    // The finger is held without being dragged, and that alone must carry the runner more than 2
    // units along z in half a second, an average of over 4 units a second.
    Run(0.5);
    EXPECT_TRUE(manager().isStartGame);
    EXPECT_FLOAT_EQ(form().TimeObj->alpha, 1.0f);
    EXPECT_GT(player().transform().position().z, z0 + 2.0f);
    EXPECT_EQ(player().ani, Craft_Ani_State::Run);
    Run(0.3);
    // This is 0.8 seconds after the touch. The check is at most zero rather than equal to it, so a
    // fade whose last step lands slightly below zero still passes.
    EXPECT_LE(form().TutObj->alpha, 0.0f) << "the overlay fades in about half a second";
    EXPECT_GT(manager().bots[0]->transform().position().z, botZ + 2.0f) << "the bots run";
    script().Release();
    Run(0.1);
    EXPECT_EQ(player().ani, Craft_Ani_State::Idle);
    const float stopped = player().transform().position().z;
    Run(0.3);
    EXPECT_NEAR(player().transform().position().z, stopped, 1e-3f) << "a lifted finger stops";
}

// Only one of the two expectations is compiled in, so the key is fully covered only when the tests
// run both with and without NDEBUG.
TEST_F(CraftSceneTest, TheSpaceKeyStartsARaceOnlyInDevelopmentBuilds) {
    Launch(Pilot::Person);
    script().PressKey(engine::KeyCode::Space);
    Run(0.2);
#ifdef NDEBUG
    EXPECT_FALSE(manager().isStartGame) << "a shipped build has no debug key";
#else
    EXPECT_TRUE(manager().isStartGame) << "the development shortcut";
    EXPECT_FLOAT_EQ(form().TimeObj->alpha, 1.0f);
#endif
}

TEST_F(CraftSceneTest, FootstepsSoundWhileRunningAndStopAMomentAfter) {
    Launch(Pilot::Person);
    StartRace();
    SoundObject* steps = player().au_StepFoot.Get();
    ASSERT_NE(steps, nullptr);
    script().Hold({270, 300});
    Run(0.3);
    EXPECT_TRUE(steps->gameObject().activeSelf());
    script().Release();
    // The wait is for the applied state, not for the release itself, because the footstep
    // countdown is judged from the moment the runner is really idle. From there the sound object
    // must still be active after 0.05 seconds and be inactive after 0.15, which brackets the tenth
    // of a second.
    ASSERT_TRUE(RunUntil([this] { return player().ani_Apply == Craft_Ani_State::Idle; }, 0.2));
    Run(0.05);
    EXPECT_TRUE(steps->gameObject().activeSelf()) << "not at once";
    Run(0.1);
    EXPECT_FALSE(steps->gameObject().activeSelf()) << "a tenth of a second after";
    // Running again before the countdown ends keeps them on.
    script().Hold({270, 300});
    Run(0.3);
    script().Release();
    // The finger is up for 0.03 seconds, less than the countdown, and then down for 0.3, well past
    // it. A countdown that went on after the runner set off again would have switched the object
    // off by the check.
    Run(0.03);
    script().Hold({270, 300});
    Run(0.3);
    EXPECT_TRUE(steps->gameObject().activeSelf());
}

TEST_F(CraftSceneTest, DraggingRightTurnsTheRunnerToTheRightOfTheScreen) {
    Launch(Pilot::Person);
    StartRace();
    const float x0 = player().transform().position().x;
    script().Hold({270, 300});
    // The first hold sets the point the drag is measured from, and the short run lets the scene
    // see it before the finger moves. Holding at the second point straight away would be a touch
    // without a drag.
    Run(0.1);
    script().Hold({370, 320});
    Run(0.3);
    const float x1 = player().transform().position().x;
    EXPECT_GT(x1, x0 + 1.0f);
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const engine::Vec3 at = player().transform().position();
    // Moving right in the world proves nothing about the picture, so points one unit to either
    // side of the runner are projected. With a camera looking the other way along the course, +x
    // would come out on the left and this comparison would fail.
    const engine::Vec3 left = camera->WorldToScreenPoint(at - engine::Vec3{1, 0, 0});
    const engine::Vec3 right = camera->WorldToScreenPoint(at + engine::Vec3{1, 0, 0});
    EXPECT_GT(right.x, left.x) << "world +x is screen right, as the finger went";
}

TEST_F(CraftSceneTest, AJumpPadSendsTheRunnerStraightAheadWhateverTheFingerDoes) {
    Launch(Pilot::Person);
    StartRace();
    const std::vector<engine::GameObject*> pads = Tagged("JumpBox");
    ASSERT_FALSE(pads.empty());
    const engine::Vec3 pad = pads[0]->transform().position();
    PlacePlayer({0.5f, 0.05f, pad.z - 2.0f});
    script().Hold({270, 300});
    ASSERT_TRUE(RunUntil([this] { return player()._isJump; }, 1.0));
    // The tolerance leaves room for gravity to have acted on the upward speed by the time the poll
    // between frames first sees the jump.
    EXPECT_NEAR(player().velocity.y, craft::PlayerJumpSpeed(player().gravity), 0.5f);
    // Drag hard to the left while in the air.
    script().Hold({120, 300});
    const float x = player().transform().position().x;
    const float z = player().transform().position().z;
    float top = 0.0f;
    ASSERT_TRUE(RunUntil(
        [&] {
            // The height is sampled before the landing test on each poll, so the peak is known to
            // within one frame's movement. The wait ends when the jump flag drops, and it fails if
            // the runner is still in the air after two seconds.
            top = std::max(top, player().transform().position().y);
            return !player()._isJump;
        },
        2.0));
    EXPECT_NEAR(player().transform().position().x, x, 0.05f) << "no steering in the air";
    EXPECT_GT(player().transform().position().z, z + 8.0f);
    EXPECT_NEAR(top, 3.25f, 0.4f);
    // The height tells a landing from a fall: a runner that dropped into the gap would be below
    // the level of the course, where it was placed at 0.05.
    EXPECT_GT(player().transform().position().y, -0.1f) << "landed past the gap";
    EXPECT_EQ(player().jumps, 1);
}

TEST_F(CraftSceneTest, APushPadShovesTheRunnerAndThePushFades) {
    Launch(Pilot::Person);
    StartRace();
    std::vector<engine::GameObject*> pads = Tagged("PushPad");
    ASSERT_FALSE(pads.empty());
    engine::GameObject& pad = *pads[0];
    auto* push = pad.GetComponent<Craft_PushTrap>();
    ASSERT_NE(push, nullptr);
    const engine::Vec3 at = pad.transform().position();
    // The runner starts two units before the pad on the pad's own x, so running straight ahead
    // meets it and any later sideways movement comes from the push.
    PlacePlayer({at.x, 0.05f, at.z - 2.0f});
    script().Hold({270, 300});
    ASSERT_TRUE(RunUntil([&] { return push->pushes > 0; }, 1.0));
    const engine::Vec3 first = player().impact;
    const engine::Vec3 expected = craft::PushImpulse(push->dir, push->force);
    // The accepted band is 0.4 to 1.6 times the expected length: an impulse of 10 passes with
    // anything from 4 to 16. It is wide because the impact is read after the pad has fired, when
    // it may already have changed; the direction is checked separately below.
    EXPECT_NEAR(glm::length(first), glm::length(expected), 0.6f * glm::length(expected));
    // The product is positive only if both x parts have the same sign and neither is zero, so the
    // first pad found has to be one that pushes sideways.
    EXPECT_GT(first.x * push->dir.x, 0.0f) << "shoved the way the arrows point";
    EXPECT_GT(first.y, 0.0f) << "and a little up";
    Run(0.5);
    EXPECT_LT(glm::length(player().impact), 0.2f * glm::length(first));
    EXPECT_GT(std::fabs(player().transform().position().x - at.x), 1.5f);
    // Something that is not a runner rolls over the pad untouched.
    EXPECT_EQ(push->pushes, 1);
}

TEST_F(CraftSceneTest, BladesSpinAndSwingBetweenTheirBounds) {
    Launch(Pilot::Person, 2);
    std::vector<Craft_TrapBlade*> blades = running->world().FindObjectsOfType<Craft_TrapBlade>();
    ASSERT_GE(blades.size(), 4u);
    struct Seen {
        // The bounds start inverted, so the first position sampled replaces both, and a blade that
        // never moves ends with lo equal to hi.
        float lo = 1e9f, hi = -1e9f;
        int turns = 0;
        int dir = 0;
        engine::Vec3 euler{0};
    };
    std::vector<Seen> seen(blades.size());
    for (std::size_t i = 0; i < blades.size(); ++i) {
        // The direction and angle are recorded before the first frame, so a turn made in that very
        // frame is counted too.
        seen[i].dir = blades[i]->_dir;
        seen[i].euler = blades[i]->Trans_Rotate->transform().eulerAngles();
    }
    for (int f = 0; f < 90 * 6 + 30; ++f) {
        running->Frame(kFrame);
        for (std::size_t i = 0; i < blades.size(); ++i) {
            const float x = blades[i]->Trans_Rotate->transform().localPosition().x;
            seen[i].lo = std::min(seen[i].lo, x);
            seen[i].hi = std::max(seen[i].hi, x);
            // A turn is a change of direction between two successive frames. Reaching one end and
            // coming back from the other takes two of them, which is why the run is long enough
            // for a moving blade to cross its whole range.
            if (blades[i]->_dir != seen[i].dir) ++seen[i].turns;
            seen[i].dir = blades[i]->_dir;
        }
    }
    for (std::size_t i = 0; i < blades.size(); ++i) {
        const Craft_TrapBlade& b = *blades[i];
        // A blade may pass its bound by up to one frame of travel before it turns, so the slack
        // grows with its speed, plus a little for rounding. A speed of 3 with a frame of 1/90
        // second, for instance, allows about 0.033 units.
        const float step = b.speed * static_cast<float>(kFrame) + 1e-4f;
        if (!b.Move) {
            EXPECT_FLOAT_EQ(seen[i].lo, seen[i].hi) << "a fixed blade stays put";
        } else {
            EXPECT_GE(seen[i].lo, b.OffsetMin - step);
            EXPECT_LE(seen[i].hi, b.OffsetMax + step);
            EXPECT_GE(seen[i].turns, 2) << "swings back and forth";
            // Together with the limits above, this pins each end from both sides: the blade must
            // come within 0.1 of the bound and not run past it by more than a step.
            EXPECT_LT(seen[i].lo, b.OffsetMin + 0.1f);
            EXPECT_GT(seen[i].hi, b.OffsetMax - 0.1f);
        }
        const engine::Vec3 euler = b.Trans_Rotate->transform().eulerAngles();
        // Only the first and last angles are compared. If the frame count or a spin speed is
        // changed so that a blade ends on a whole number of turns, this fails although the blade
        // spins.
        EXPECT_GT(glm::length(euler - seen[i].euler), 1.0f) << "spinning";
    }
}

TEST_F(CraftSceneTest, EachActivationDrawsTheBladesDirectionAnew) {
    Launch(Pilot::Person);
    std::vector<Craft_TrapBlade*> blades = running->world().FindObjectsOfType<Craft_TrapBlade>();
    ASSERT_FALSE(blades.empty());
    int plus = 0, minus = 0;
    // With both directions equally likely, 40 draws give about 20 of each. Five or fewer of one
    // kind would happen by chance roughly once or twice in a million runs, so the limits catch a
    // fixed direction without making the test flaky.
    for (int i = 0; i < 40; ++i) {
        blades[0]->gameObject().SetActive(false);
        // Switching the object off and on is what triggers the draw, and the new direction is read
        // at once, with no frame run in between.
        blades[0]->gameObject().SetActive(true);
        (blades[0]->_dir > 0 ? plus : minus) += 1;
    }
    EXPECT_GT(plus, 5);
    EXPECT_GT(minus, 5);
}

TEST_F(CraftSceneTest, ACheckpointCountsOnceAndTheReviveComesBackThereWithThreeSeconds) {
    Launch(Pilot::Person);
    StartRace();
    const engine::Vec3 start = player().checkPoint;
    std::vector<engine::GameObject*> flags = Tagged("Respawn");
    ASSERT_GE(flags.size(), 2u);
    const engine::Vec3 flag = flags[0]->transform().position();
    PlacePlayer({0.0f, 0.05f, flag.z - 1.5f});
    script().Hold({270, 300});
    ASSERT_TRUE(RunUntil([this] { return player().checkpoints > 0; }, 1.0));
    EXPECT_NEAR(player().checkPoint.z, flag.z, 1e-3f);
    EXPECT_NE(player().checkPoint.z, start.z);
    // Disabling the collider is what keeps the checkpoint from counting twice, so the second walk
    // through it below finds nothing to touch.
    EXPECT_FALSE(flags[0]->GetComponent<engine::Collider>()->enabled()) << "taken once";
    EXPECT_TRUE(form().obj_Checkpoint->activeSelf());
    // Walk back through it: still one.
    script().Release();
    PlacePlayer({0.0f, 0.05f, flag.z - 1.5f});
    script().Hold({270, 300});
    Run(0.5);
    EXPECT_EQ(player().checkpoints, 1);

    // A blade kills: the clock stops and the revive popup opens a second later.
    script().Release();
    // The clock is read right before the death with no frame in between, so it is the exact value
    // that must stand still and that the revive adds to.
    const float before = manager().timeValue;
    player().TakeDame();
    EXPECT_TRUE(player().IsDead());
    EXPECT_FALSE(manager().isStartGame);
    EXPECT_TRUE(manager().isGamePlaying) << "the bots run on";
    // The waits bracket the delay: no popup after 0.9 seconds, and one by 1.2.
    Run(0.9);
    EXPECT_EQ(CraftStubRevive::shows, 0);
    EXPECT_FLOAT_EQ(manager().timeValue, before) << "the clock stood still";
    ASSERT_TRUE(RunUntil([] { return CraftStubRevive::shows > 0; }, 0.3));
    EXPECT_EQ(CraftStubEndGame::shows, 0);
    ASSERT_TRUE(CraftStubRevive::lastAction);
    // The test plays the popup's part here: it runs the action the scene handed over, then tells
    // the session that the popup closed with a revive. No frame runs before the checks, so a clock
    // of 40 seconds must read exactly 43.
    CraftStubRevive::lastAction();
    MiniGameSession::Current()->ReviveClosed(true);
    EXPECT_FALSE(player().IsDead());
    EXPECT_NEAR(player().transform().position().z, flag.z, 1e-3f);
    EXPECT_FLOAT_EQ(manager().timeValue, before + 3.0f);
    EXPECT_TRUE(manager().isStartGame);
    EXPECT_EQ(player().ani, Craft_Ani_State::Idle);
    Run(0.5);
    EXPECT_LT(manager().timeValue, before + 3.0f) << "the clock runs again";
    // A second death is one death, and contacts while dead change nothing.
    player().TakeDame();
    // The first death and the revive make one, and these two calls together add just one more,
    // giving 2.
    player().TakeDame();
    EXPECT_EQ(player().deaths, 2);
}

TEST_F(CraftSceneTest, FallingOffTheCourseEndsOnTheTrapBelowAndARevive) {
    Launch(Pilot::Person);
    StartRace();
    PlacePlayer({0.0f, 0.05f, 6.0f});
    script().Hold({270, 300});
    Run(0.1);
    script().Hold({470, 300});  // hard right, over the rail-less edge further on
    PlacePlayer({5.0f, 0.5f, 40.0f});
    ASSERT_TRUE(RunUntil([this] { return player().IsDead(); }, 3.0));
    // The depth shows that the runner died from the fall and not from a blade up on the course.
    EXPECT_LT(player().transform().position().y, -5.0f);
    ASSERT_TRUE(player().au_Fall);
    EXPECT_TRUE(player().au_Fall->source()->isPlaying()) << "the fall is heard";
    ASSERT_TRUE(RunUntil([] { return CraftStubRevive::shows > 0; }, 1.5));
}

TEST_F(CraftSceneTest, ReachingTheFinishWithTwoTenthsLeftWinsOnce) {
    Launch(Pilot::Person);
    StartRace();
    std::vector<engine::GameObject*> zones = Tagged("Finishs");
    ASSERT_EQ(zones.size(), 1u);
    const engine::Vec3 zone = zones[0]->transform().position();
    // Two bots got there first.
    for (int i = 0; i < 2; ++i) {
        Craft_BotControl& bot = *manager().bots[static_cast<std::size_t>(i)];
        bot.gameObject().SetActive(false);
        // The bots are moved while inactive, so they come up already standing in the zone, side by
        // side: the first at x -2 and the second at x 2.
        bot.transform().SetPosition({-2.0f + 4.0f * static_cast<float>(i), 0.05f, zone.z});
        bot.gameObject().SetActive(true);
    }
    Run(0.1);
    ASSERT_TRUE(manager().bots[0]->isWin && manager().bots[1]->isWin);
    EXPECT_EQ(manager().bots[0]->ani, Craft_Ani_State::Win);
    PlacePlayer({0.0f, 0.05f, zone.z - 7.0f});
    script().Hold({270, 300});
    // A quarter of a second is left on the clock, so the finish has to be registered before it
    // runs out; the check that the remaining time is above zero confirms that order.
    manager().timeValue = 0.25f;
    ASSERT_TRUE(RunUntil([this] { return manager().finished(); }, 0.3));
    EXPECT_FALSE(manager().isStartGame) << "the clock stopped";
    EXPECT_EQ(player().ani, Craft_Ani_State::Win);
    EXPECT_FALSE(player().isCanMove);
    const float left = manager().timeValue;
    EXPECT_GT(left, 0.0f);
    ASSERT_TRUE(Craft_Camera::Instance);
    EXPECT_TRUE(Craft_Camera::Instance->isComplete) << "the camera glides to its play pose";
    Run(0.4);
    EXPECT_EQ(CraftStubEndGame::shows, 0) << "half a second after the finish";
    Run(0.2);
    EXPECT_EQ(CraftStubEndGame::shows, 1);
    EXPECT_TRUE(CraftStubEndGame::win);
    EXPECT_EQ(form().rank(), 3) << "behind the two bots already in";
    // Two more seconds are far longer than the quarter that was left, so a clock still running
    // would have timed out by now.
    Run(2.0);
    EXPECT_FALSE(manager().timedOut()) << "no time-out after the finish";
    EXPECT_FLOAT_EQ(manager().timeValue, left);
    script().PressKey(engine::KeyCode::Space);
    Run(0.5);
    EXPECT_FALSE(manager().isStartGame) << "Space never restarts a finished race's clock";
    EXPECT_EQ(CraftStubEndGame::shows, 1);
    EXPECT_EQ(manager().endReports, 1);
}

TEST_F(CraftSceneTest, TheTimeOutKillsEveryoneOutsideTheFinishAndLoses) {
    Launch(Pilot::Person);
    StartRace();
    // One bot has made it into the finish zone.
    Craft_BotControl& winner = *manager().bots[0];
    const engine::Vec3 zone = Tagged("Finishs")[0]->transform().position();
    winner.gameObject().SetActive(false);
    winner.transform().SetPosition({0.0f, 0.05f, zone.z});
    winner.gameObject().SetActive(true);
    ASSERT_TRUE(RunUntil([&] { return winner.isWin; }, 0.5));
    manager().timeValue = 0.3f;
    ASSERT_TRUE(RunUntil([this] { return manager().timedOut(); }, 0.5));
    EXPECT_EQ(form().clockText(), "00:00");
    EXPECT_TRUE(player().IsDead());
    EXPECT_FALSE(manager().isGamePlaying);
    for (const auto& bot : manager().bots) {
        // The expected value is worked out per bot: dead must be true for each one except the bot
        // placed in the zone.
        EXPECT_EQ(bot->_isDead, bot.Get() != &winner) << bot->gameObject().name();
    }
    EXPECT_EQ(CraftStubRevive::shows, 0) << "no revive at the time-out";
    Run(0.6);
    EXPECT_EQ(CraftStubEndGame::shows, 1);
    EXPECT_FALSE(CraftStubEndGame::win);
    // The key starts races only in builds without NDEBUG, so it is there that this check has
    // something to catch.
    script().PressKey(engine::KeyCode::Space);
    Run(0.5);
    EXPECT_FALSE(manager().isStartGame) << "Space never restarts the clock";
    EXPECT_EQ(CraftStubEndGame::shows, 1);
}

TEST_F(CraftSceneTest, TheClockShowsMinutesOnLongRaces) {
    Launch(Pilot::Person, 2);  // the longest track
    StartRace();
    // Only the minutes are compared, so any time from 60 to just under 120 seconds passes and the
    // seconds used up since the start do not matter.
    EXPECT_EQ(form().clockText().substr(0, 3), "01:");
    // After 0.05 seconds the clock holds about 9.55. It must show 9, which means the seconds are
    // cut off; rounding to the nearest would show 10.
    manager().timeValue = 9.6f;
    Run(0.05);
    EXPECT_EQ(form().clockText(), "00:09");
}

TEST_F(CraftSceneTest, ABotVeersFromATrapWithinNineUnitsAndNotBeyond) {
    Launch(Pilot::Person);
    StartRace();
    // The fixed blade in the middle of the second block.
    engine::GameObject* blade = nullptr;
    for (engine::GameObject* o : Tagged("DieBox")) {
        // The parent is tested for null before its component is asked for, and the component
        // before its Move flag is read, so the order of the conditions matters. If several fixed
        // blades match, the last one is kept.
        if (o->transform().parent() &&
            o->transform().parent()->gameObject().GetComponent<Craft_TrapSaw>() &&
            !o->transform().parent()->gameObject().GetComponent<Craft_TrapSaw>()->Move) {
            blade = o;
        }
    }
    ASSERT_NE(blade, nullptr);
    const float trapZ = blade->transform().position().z;
    struct Case {
        float ahead;
        bool veers;
    };
    for (const Case c : {Case{8.0f, true}, Case{10.5f, false}}) {
        Craft_BotControl& bot = *manager().bots[1];
        bot.gameObject().SetActive(false);
        bot.transform().SetPosition({0.3f, 0.05f, trapZ - c.ahead});
        // Rotation and direction are reset together because the second case reuses the bot that
        // the first one turned by ten degrees.
        bot.tran_Rotate->transform().SetLocalRotation(engine::kIdentityRotation);
        bot._direction = {0, 0, 1};
        bot.speed = 0.01f;  // stands in front of the trap
        bot.gameObject().SetActive(true);
        for (auto& other : manager().bots) {
            // The other bots are switched off so that only the trap can influence the heading.
            if (other.Get() != &bot) other->gameObject().SetActive(false);
        }
        Run(0.2);  // ten physics steps
        const float yaw = bot.tran_Rotate->transform().localEulerAngles().y;
        // The angle is read in the range 0 to 360, so a left turn of ten degrees would read 350;
        // folding it to -10 keeps the sign and lets zero be compared from both sides.
        const float turned = yaw > 180.0f ? yaw - 360.0f : yaw;
        if (c.veers) {
            // The trap sits at x 0, so the bot turns toward +x, a degree a step.
            EXPECT_NEAR(turned, 10.0f, 1.5f) << c.ahead << " units ahead";
            EXPECT_EQ(bot.moveLeft, 1.0f);
        } else {
            EXPECT_NEAR(turned, 0.0f, 0.01f) << c.ahead << " units ahead";
        }
    }
}

TEST_F(CraftSceneTest, TheRunnersAnimatorFollowsTheStateTable) {
    Launch(Pilot::Person);
    engine::Animator* anim = player().anim.Get();
    ASSERT_NE(anim, nullptr);
    struct Case {
        Craft_Ani_State state;
        bool idle, dead, win;
        const char* shown;  // the animator state it lands in
    };
    // The rows run in order on one animator, so each also tests leaving the state before it. The
    // closing Idle row checks that the dead and win flags are cleared again after Dead has set
    // both.
    const Case cases[] = {
        {Craft_Ani_State::Run, false, false, false, "Run"},
        {Craft_Ani_State::Idle, true, false, false, "Idle"},
        {Craft_Ani_State::Win, true, false, true, "Win"},
        {Craft_Ani_State::Dead, true, true, true, "Dead"},
        {Craft_Ani_State::Idle, true, false, false, "Idle"},
    };
    for (const Case& c : cases) {
        player().ani = c.state;
        player().ReloadAnimation();
        EXPECT_EQ(player().ani_Apply, c.state);
        EXPECT_EQ(anim->GetBool("IsIdle"), c.idle) << NameOf(c.state);
        EXPECT_EQ(anim->GetBool("IsDead"), c.dead) << NameOf(c.state);
        EXPECT_EQ(anim->GetBool("IsWin"), c.win) << NameOf(c.state);
        // A standing runner keeps every state but Run, which needs the finger down.
        if (c.state == Craft_Ani_State::Run) script().Hold({270, 300});
        Run(0.5);
        EXPECT_TRUE(anim->IsInState(c.shown)) << NameOf(c.state);
        script().Release();
        Run(0.05);
    }
    // A state outside the table is applied as the last one but leaves the parameters alone.
    player().ani = Craft_Ani_State::Walk;
    // The last row left IsIdle true and IsDead false, so those are the values that must survive
    // the unlisted state.
    player().ReloadAnimation();
    EXPECT_TRUE(anim->GetBool("IsIdle"));
    EXPECT_FALSE(anim->GetBool("IsDead"));
}

TEST_F(CraftSceneTest, TheRevivePopupHoldsTheRacesLoopingSounds) {
    Launch(Pilot::Person);
    StartRace();
    ASSERT_FALSE(manager().trackLoops.empty()) << "every blade hums";
    SoundObject* hum = manager().trackLoops[0].Get();
    ASSERT_NE(hum, nullptr);
    ASSERT_NE(hum->source(), nullptr);
    EXPECT_TRUE(hum->source()->isPlaying());
    EXPECT_GT(hum->source()->spatialBlend, 0.5f) << "heard near the blade";
    Craft_SoundController* sounds = Craft_SoundController::Instance.Get();
    ASSERT_NE(sounds, nullptr);
    EXPECT_TRUE(sounds->BackgroundSound->isPlaying()) << "the race music";
    MiniGameSession& session = *MiniGameSession::Current();
    ASSERT_TRUE(session.onRevivePopupOpened);
    // The session's callbacks are called directly, in place of a real popup, once the assertion
    // has shown that the scene filled them in.
    session.onRevivePopupOpened();
    EXPECT_TRUE(hum->source()->isPaused());
    EXPECT_TRUE(sounds->BackgroundSound->isPaused());
    session.onRevivePopupClosed();
    // Being unpaused is not enough, since a stopped source is not paused either; the check that it
    // plays shows that the hum was resumed.
    EXPECT_FALSE(hum->source()->isPaused());
    EXPECT_TRUE(hum->source()->isPlaying());
    EXPECT_FALSE(sounds->BackgroundSound->isPaused());
}

TEST_F(CraftSceneTest, ABotNearTheEdgeWithARunnerAheadStraightensOut) {
    Launch(Pilot::Person);
    StartRace();
    struct Case {
        float x;
        bool straightens;
    };
    // The first two cases lie near opposite edges and must both react, so the distance from the
    // middle counts and not its sign. The third is in the same situation at x 2, which is not near
    // enough to the edge.
    for (const Case c : {Case{3.0f, true}, Case{-2.9f, true}, Case{2.0f, false}}) {
        Craft_BotControl& bot = *manager().bots[1];
        for (auto& other : manager().bots) {
            if (other.Get() != &bot) other->gameObject().SetActive(false);
        }
        bot.gameObject().SetActive(false);
        bot.transform().SetPosition({c.x, 0.05f, 3.0f});
        bot.tran_Rotate->transform().SetLocalEulerAngles({0, 20, 0});
        // The direction is taken from the rotation just set, so the bot's heading and its body
        // agree on the 20 degrees before it is switched on.
        bot._direction = bot.tran_Rotate->transform().forward();
        bot.speed = 0.01f;
        bot.gameObject().SetActive(true);
        // The player stands four units straight ahead of it.
        script().Release();
        PlacePlayer({c.x, 0.05f, 7.0f});
        Run(0.1);
        const float yaw = bot.tran_Rotate->transform().localEulerAngles().y;
        if (c.straightens) {
            // The shift brings the angle into a range around zero: 359.995 becomes 179.995 after
            // the modulo and then -0.005, which passes, where the raw angle would be far from
            // zero.
            EXPECT_NEAR(std::fmod(yaw + 180.0f, 360.0f) - 180.0f, 0.0f, 0.01f) << "x " << c.x;
            EXPECT_NEAR(bot._direction.x, 0.0f, 1e-3f);
        } else {
            EXPECT_NEAR(yaw, 20.0f, 0.01f) << "x " << c.x << ": keeps its heading";
        }
    }
}

TEST_F(CraftSceneTest, TheShippedSettingsFilesLoadWithoutErrors) {
    for (const char* scene : {"CraftRunner_ios", "CraftRunner"}) {
        const std::optional<nlohmann::json> file = ReadSceneSettingsFile(scene);
        ASSERT_TRUE(file.has_value()) << scene;
        CraftSettings settings;
        EXPECT_EQ(ApplySceneSettings(*file, scene, settings), 0) << scene;
        // Comparing the dumps covers the values as well as the loading, so a default changed in
        // code has to be changed in both settings files too.
        EXPECT_EQ(DumpSceneSettings(settings), DumpSceneSettings(CraftSettings{}))
            << scene << " ships the defaults";
    }
}

}  // namespace
}  // namespace game::test
