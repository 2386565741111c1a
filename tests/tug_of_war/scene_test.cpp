// The scene played headless: the opening, the start panel and its pages, the start, the
// difficulty row of the season, the gauge as taps and time move it, and the steps it asks for.

#include <cmath>

#include "tests/tug_of_war/tug_scene_fixture.h"

#include "common/blob_shadow.h"
#include "minigames/tug_of_war/tug_rules.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/core/sound.h"

namespace game::test {
namespace {

// Drives the scene through its own input and clock and compares what the components show with the
// rules. A test launches the scene, mostly calls StartMatch to get past the start panel, and then
// advances time with Run, RunUntil or single frames. The gauge keeps draining, so a test that
// needs a steady level calls HoldLevel again before each frame. Timings and distances are checked
// against the season's difficulty row, with tolerances for the frames that pass between an event
// and its reading.
TEST_F(TugSceneTest, TheStartPanelShowsWhenTheOpeningMoveEndsAndPagesTurn) {
    Launch(Pilot::Person);
    Run(0.5);
    EXPECT_FALSE(gm().startPanel->activeSelf()) << "hidden while the camera moves in";
    EXPECT_FALSE(gm().gamePlayPanel->activeSelf());
    EXPECT_EQ(gm().timerTxt->text, "00:30");
    // Half a second has already run, so the limit of 4 s here and the check below place the panel
    // between 3.5 and 4.5 s after the launch.
    ASSERT_TRUE(RunUntil([this] { return gm().startPanel->activeSelf(); }, 4.0));
    EXPECT_GT(now(), 3.5) << "the opening takes four seconds";
    EXPECT_TRUE(gm().tut1->activeSelf());
    EXPECT_FALSE(gm().backBtn->activeSelf());

    struct Press {
        const char* button;
        int page;
        bool next, back;
    };
    // The rows are one sequence: each press starts from the page the last one left, going 1, 2, 3,
    // 2, 1.
    const Press presses[] = {{"NextButton", 2, true, true},
                             {"NextButton", 3, false, true},
                             {"BackButton", 2, true, true},
                             {"BackButton", 1, true, false}};
    for (const Press& p : presses) {
        script().ClickElement(p.button);
        // Gives the click some frames to be handled before the page is read.
        Run(0.1);
        EXPECT_EQ(gm().currentPage, p.page) << p.button;
        EXPECT_EQ(gm().tut1->activeSelf(), p.page == 1);
        EXPECT_EQ(gm().tut2->activeSelf(), p.page == 2);
        EXPECT_EQ(gm().tut3->activeSelf(), p.page == 3);
        EXPECT_EQ(gm().nextBtn->activeSelf(), p.next);
        EXPECT_EQ(gm().backBtn->activeSelf(), p.back);
    }
    EXPECT_FALSE(gm().isStartGame) << "paging does not start the match";
}

TEST_F(TugSceneTest, StartAppliesTheSeasonsRow) {
    struct Case {
        int season;
    };
    // Season 11 is past the table's last row and has to get the hardest one.
    for (const Case c : {Case{0}, Case{3}, Case{11}}) {
        Launch(Pilot::Person, c.season);
        StartMatch();
        const tug::TugLevel row = tug::LevelFor(c.season);
        EXPECT_EQ(match().MaxFaller, row.maxFaller) << c.season;
        EXPECT_FLOAT_EQ(match().pulled.distance, row.pulledDistance);
        // A tenth of the full step, the amount each fall takes off it in the later seasons.
        EXPECT_FLOAT_EQ(match().pulled.powerOne, row.pulledDistance / 10.0f);
        EXPECT_FLOAT_EQ(match().isPulled.distance, row.isPulledDistance);
        EXPECT_FLOAT_EQ(match().isPulledDuration, row.isPulledDuration);
        EXPECT_FLOAT_EQ(input().increaseSpeed, row.increaseSpeed);
        EXPECT_FLOAT_EQ(input().decreaseSpeed, row.decreaseSpeed);
        EXPECT_FLOAT_EQ(input().timeChangeZone, row.timeChangeZone);
        EXPECT_TRUE(gm().gamePlayPanel->activeSelf());
        EXPECT_FALSE(gm().startPanel->activeSelf());
        running.reset();
    }
}

TEST_F(TugSceneTest, EachTapRaisesTheGaugeAndItDrainsBetweenTaps) {
    Launch(Pilot::Person);
    StartMatch();
    const float speed = input().decreaseSpeed;
    const float before = input().level();
    // Some drain may already have happened by the time the match is under way; a tenth of a second
    // of it, 4 units, is allowed.
    EXPECT_NEAR(before, tug::kGaugeStart, speed * 0.1f) << "it starts at 40";
    Run(0.5);
    EXPECT_NEAR(input().level(), before - 0.5f * speed, 1.0f) << "drains 40 a second";
    const float mid = input().level();
    script().Tap({200, 360});
    Run(2 * kFrame);
    // One tap up, two frames of drain.
    EXPECT_NEAR(input().level(), mid + input().increaseSpeed - 2 * kFrame * speed, 0.2f);
    EXPECT_EQ(input().taps, 1);
    // Three seconds would drain 120, more than the gauge can hold, so the level has to come to
    // rest at zero.
    Run(3.0);
    EXPECT_FLOAT_EQ(input().level(), 0.0f) << "and stops at the bottom";
}

TEST_F(TugSceneTest, InTheBandPullingStepsOfHalfAUnitOutsideItBeingPulled) {
    Launch(Pilot::Person);
    StartMatch();
    // The start asks for a being-pulled step: the enemy gains first.
    Run(0.05);
    EXPECT_EQ(match().beingPulledSteps, 1);
    // Waits for the first being-pulled step to end, or for a second one to be counted, which also
    // means the first is over. The position is read straight after, before the next step can move
    // it beyond the tolerance.
    ASSERT_TRUE(
        RunUntil([this] { return match().CanBePulled || match().beingPulledSteps > 1; }, 1.2));
    const float afterOne = match().AssemblyZ();
    EXPECT_NEAR(afterOne, tug::kStartDistZ + 0.25f, 0.02f);

    // Held in the band's middle (the band keeps still for its first 3.25 s).
    const float z0 = match().AssemblyZ();
    // Later steps are counted from here, so that any made earlier do not matter.
    const int steps0 = match().pullSteps;
    for (int i = 0; i < static_cast<int>(2.0 / kFrame); ++i) {
        HoldLevel(BandMiddle());
        running->Frame(kFrame);
    }
    EXPECT_TRUE(input().InSafeZone);
    const int pulls = match().pullSteps - steps0;
    // Steps of 0.75 s begin at about 0, 0.75 and 1.5 s. The fourth would begin at 2.25 s, after
    // the two seconds held here.
    EXPECT_EQ(pulls, 3) << "one step every 0.75 s, re-armed as each ends";
    // Finished steps moved 0.5 each; the third is under way.
    const float moved = z0 - match().AssemblyZ();
    EXPECT_GT(moved, 1.0f);
    EXPECT_LT(moved, 1.5f);
    EXPECT_TRUE(gm().effectGreenLight->activeSelf());
    EXPECT_FALSE(gm().effectRedLightBlur->activeSelf());
}

TEST_F(TugSceneTest, LeavingTheBandWarnsOncePerExitAndRecolours) {
    Launch(Pilot::Person);
    StartMatch();
    // The level has to be inside the band first, or there would be no exit to warn about.
    for (int i = 0; i < 20; ++i) {
        HoldLevel(BandMiddle());
        running->Frame(kFrame);
    }
    ASSERT_TRUE(input().InSafeZone);
    const engine::Vec4 inside = input().fill->color;
    SoundObject* warning = gm().soundController.Get();
    ASSERT_NE(warning, nullptr);
    EXPECT_FALSE(warning->source()->isPlaying());
    for (int i = 0; i < 90; ++i) {
        HoldLevel(OutsideBand());
        running->Frame(kFrame);
        // Checked on the second frame outside, while the sound is still playing. After all 90
        // frames it has to be silent, which it would not be if each frame outside started it
        // again.
        if (i == 1) {
            EXPECT_TRUE(warning->source()->isPlaying()) << "warned on leaving";
        }
    }
    EXPECT_FALSE(input().InSafeZone);
    EXPECT_EQ(input().exits, 1) << "one exit, one warning, however long it stays out";
    EXPECT_FALSE(warning->source()->isPlaying()) << "not replayed every frame";
    EXPECT_TRUE(gm().effectRedLightBlur->activeSelf());
    EXPECT_NE(input().fill->color, inside);
    // The step back may be under way or already counted, so either one is accepted.
    EXPECT_TRUE(match().IsPulled || match().beingPulledSteps > 0);
}

TEST_F(TugSceneTest, ALevelExactlyOnABandEdgeCountsAsOutside) {
    Launch(Pilot::Person);
    StartMatch();
    for (int i = 0; i < 10; ++i) {
        HoldLevel(input().normalizedBot);
        running->Frame(kFrame);
    }
    EXPECT_FALSE(input().InSafeZone);
    const int pullsBefore = match().pullSteps;
    // The level is no longer held here, but the drain only carries it further below the bottom
    // edge, so it stays outside and no pull may begin.
    Run(0.2);
    EXPECT_EQ(match().pullSteps, pullsBefore);
}

TEST_F(TugSceneTest, TheBandHoldsThenGlidesToANewHeightAndAlternatesHalves) {
    Launch(Pilot::Person);
    StartMatch();
    const float top0 = input().topZone->anchoredPosition.y;
    const float wait = input().timeChangeZone;
    Run(wait - 0.2);
    EXPECT_FLOAT_EQ(input().topZone->anchoredPosition.y, top0) << "the scene's band holds first";
    EXPECT_EQ(input().bandMoves, 0);
    // Both runs together end 0.7 s after the wait. The first glide is over by then, so the edges
    // read below are at rest.
    Run(0.9);
    EXPECT_EQ(input().bandMoves, 1);
    const float top1 = input().topZone->anchoredPosition.y;
    const float bot1 = input().botZone->anchoredPosition.y;
    EXPECT_NE(top1, top0);
    EXPECT_GT(top1 - bot1, input().minZoneDistance);
    EXPECT_LT(top1 - bot1, input().maxZoneDistance);
    // The edges in per cent, which the level is tested against, have to follow the edges as drawn.
    EXPECT_NEAR(input().normalizedTop, tug::NormalizeZone(top1, input().maxTop), 1e-3f);
    // Each draw flips the half the next one tries first; the next draw follows the glide at
    // once, so two draws have been made by now.
    EXPECT_TRUE(input().switchDistance);
    Run(wait + 0.6);
    EXPECT_EQ(input().bandMoves, 2);
    // A third draw has been made by now, so the flag has flipped once more.
    EXPECT_FALSE(input().switchDistance);
    const float height = input().topZone->anchoredPosition.y - input().botZone->anchoredPosition.y;
    EXPECT_GT(height, input().minZoneDistance);
    EXPECT_LT(height, input().maxZoneDistance);
    // The drawn band follows its edges.
    EXPECT_NEAR(input().band->sizeDelta.y,
                input().topZone->anchoredPosition.y - input().botZone->anchoredPosition.y, 1e-3f);
}

TEST_F(TugSceneTest, TheClockTurnsRedAtTenWithABeep) {
    Launch(Pilot::Person);
    StartMatch();
    // Nobody taps; limits out of reach keep the match undecided until the clock speaks.
    match().MaxFaller = 99;
    match().loseDistZ = 1000.0f;
    // The count goes from 30 down by one a second and reaches 10 after 20 s; the extra 0.2 s keeps
    // the reading clear of the tick itself.
    Run(20.2);
    ASSERT_FALSE(gm().IsDecided());
    EXPECT_EQ(gm().timeCountdown, 10);
    EXPECT_EQ(gm().timerTxt->text, "00:10");
    EXPECT_GT(gm().timerTxt->color.r, 0.9f);
    EXPECT_LT(gm().timerTxt->color.g, 0.4f);
    ASSERT_NE(gm().countDownSound.Get(), nullptr);
    EXPECT_TRUE(gm().countDownSound->source()->isPlaying());
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

TEST_F(TugSceneTest, RestartReloadsTheSceneFromItsStart) {
    Launch(Pilot::Person);
    StartMatch();
    Run(1.0);
    // Kept only as an address to compare. The reload replaces the manager, so this pointer must
    // not be followed afterwards.
    const G8_GameManager* before = G8_GameManager::Ins.Get();
    gm().RestarGame();
    // The reload needs frames to take place before the instance is read again.
    Run(0.2);
    ASSERT_TRUE(G8_GameManager::Ins);
    EXPECT_NE(G8_GameManager::Ins.Get(), before) << "a new scene";
    EXPECT_FALSE(gm().isStartGame);
    EXPECT_EQ(gm().timeCountdown, tug::kTimeCountdown);
    EXPECT_FLOAT_EQ(match().AssemblyZ(), tug::kStartDistZ);
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// The flag's shadow: a contact shadow, so it lies on a platform's top under the flag while the
// flag is pulled over one, and there is none while the flag hangs high over the pit.
TEST_F(TugSceneTest, TheFlagCastsAShadowOnAPlatformUnderItAndNoneOverThePit) {
    Launch(Pilot::Person);
    // The match is not started, so no pulling step competes with the positions set below.
    Run(0.2);
    engine::GameObject& flag = *match().flag;
    std::vector<BlobShadow*> shadows;
    // The last argument includes inactive children. The flag starts over the pit, where its shadow
    // is switched off and would otherwise not be found.
    flag.GetComponentsInChildren<BlobShadow>(shadows, true);
    ASSERT_EQ(shadows.size(), 1u);
    const BlobShadow& shadow = *shadows[0];
    const engine::Transform& platform = running->world().Find("MyPlatform")->transform();
    // The position is the platform's centre, so half its height is added to reach the top.
    const float platformTop = platform.position().y + 0.5f * platform.lossyScale().y;

    struct Case {
        const char* where;
        float z;  // of the assembly, which carries the flag
        bool cast;
    };
    // The cases go from the pit onto the platforms and back, so the shadow is seen to switch on
    // and off again. The player's platform ends somewhere between 11.0 and 12.2.
    const Case cases[] = {
        {"over the pit's middle", 17.5f, false},
        {"just inside the pit's near edge", 12.2f, false},
        {"over the player's platform", 11.0f, true},
        {"near the win line", 10.1f, true},
        {"over the enemy's platform", 24.5f, true},
        {"back over the pit", 20.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        engine::Transform& assembly = match().assembly->transform();
        const engine::Vec3 at = assembly.position();
        assembly.SetPosition({at.x, at.y, c.z});
        // The shadow is placed as frames run, so it needs a moment to follow the moved flag.
        Run(0.05);
        EXPECT_EQ(shadow.gameObject().activeInHierarchy(), c.cast);
        // Where no shadow is cast, its position has no meaning and is not checked.
        if (!c.cast) continue;
        const engine::Vec3 disc = shadow.transform().position();
        const engine::Vec3 above = flag.transform().position();
        EXPECT_NEAR(disc.x, above.x, 0.05f);
        EXPECT_NEAR(disc.z, above.z, 0.05f) << "under the flag";
        EXPECT_NEAR(disc.y, platformTop, 0.03f) << "on the platform's top";
        EXPECT_GT(shadow.transform().lossyScale().x, 0.0f);
    }
}

}  // namespace
}  // namespace game::test
