// The end of the match: falls counted once, the loss through falls with the guillotine and the
// hanging losers, the outcome frozen once decided, both limits at once, the time-out.

#include "tests/tug_of_war/tug_scene_fixture.h"

#include "minigames/tug_of_war/tug_rules.h"
#include "platform/anim/animator.h"
#include "platform/anim/humanoid_rig.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"

namespace game::test {
namespace {

// Every hanging figure of a staging, in order.
std::vector<G8_PlayerController*> Hanging(const engine::Ref<engine::GameObject>& staging) {
    // The true argument takes in inactive children. The tests collect the figures while the
    // staging is still hidden, before the match is decided.
    std::vector<G8_PlayerController*> out;
    staging->GetComponentsInChildren<G8_PlayerController>(out, true);
    return out;
}

TEST_F(TugSceneTest, NoTapsLoseByFallsTheBladeCutsAndTheLossIsToldWhenItIsDown) {
    Launch(Pilot::Person);
    StartMatch();
    // Nobody pulls on our side, so the team is dragged forward until the first member goes.
    // Stopping at that first fall leaves one fallen figure for the search below.
    ASSERT_TRUE(RunUntil([this] { return match().MyTeamFall >= 1; }, 20.0));
    G8_PlayerController* first = nullptr;
    for (const auto& m : match().teamAnims)
        if (m->isFell) first = m.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, match().teamAnims.front().Get()) << "the front member goes first";
    // The fallen member's parent must itself have no parent. While it hung on to the assembly
    // there would be more levels above it.
    EXPECT_EQ(first->gameObject().transform().parent()->parent(), nullptr)
        << "it let go of the assembly";
    EXPECT_TRUE(first->anim->GetBool("Fall"));
    EXPECT_EQ(match().EnemyTeamFall, 0);

    G8_Guillotine& blade = *G8_Guillotine::Ins;
    // The blade's rest height is read before the loss is decided, so that its whole drop can be
    // compared with movingDist afterwards.
    const float restY = blade.blade->transform().localPosition().y;
    const auto hanging = Hanging(match().myHangingRope);
    ASSERT_EQ(hanging.size(), match().teamAnims.size());
    ASSERT_TRUE(RunUntil([this] { return gm().isLose; }, 10.0));
    EXPECT_EQ(match().MyTeamFall, match().MaxFaller);
    EXPECT_FALSE(gm().isWin);
    // Time is measured from the frame the loss is decided. The runs for the staging and the camera
    // below, about 1.1 seconds, are part of the 1.5 seconds expected for the blade.
    const double decidedAt = now();
    // The staging: our team hangs from its rope, the enemy pulls alone.
    Run(2 * kFrame);
    EXPECT_FALSE(match().myTeam->activeSelf());
    EXPECT_FALSE(match().rope->activeSelf());
    EXPECT_TRUE(match().myHangingRope->activeSelf());
    EXPECT_TRUE(match().enemyPullRope->activeSelf());
    EXPECT_TRUE(gm().effectRedLight->activeSelf());
    // The loss camera move starts at once.
    const engine::Transform& camera = G8_CameraMovement::Ins->transform();
    Run(1.1);
    EXPECT_NEAR(glm::length(camera.position() - G8_CameraMovement::Ins->loseGamePos), 0.0f, 0.05f);

    EXPECT_TRUE(blade.doGuillotine);
    ASSERT_TRUE(RunUntil([&] { return blade.finishGuillotine; }, 2.0));
    EXPECT_NEAR(now() - decidedAt, 1.5, 0.1) << "one second's wait, half a second's drop";
    EXPECT_NEAR(restY - blade.blade->transform().localPosition().y, blade.movingDist, 1e-3f);
    // In the frame the blade comes down the popup has not been shown yet; two frames later it has,
    // exactly once. This fixes the order of blade first and result second.
    EXPECT_EQ(TugEndGame::shows, 0);
    Run(2 * kFrame);
    EXPECT_TRUE(gm().isEndGame);
    EXPECT_EQ(TugEndGame::shows, 1) << "a loss is told as the blade is down";
    EXPECT_FALSE(TugEndGame::win);
    EXPECT_EQ(TugRevive::shows, 0) << "no revive in this game";
    EXPECT_TRUE(match().enemyAnims.back()->anim->GetBool("Win"));

    // The hanging figures drop into the pit and die on its floor.
    for (G8_PlayerController* h : hanging) {
        EXPECT_TRUE(h->isFell);
        EXPECT_EQ(h->canScream, false) << "hanging figures are never counted";
    }
    EXPECT_EQ(match().MyTeamFall, match().MaxFaller) << "their fall adds nothing";
    // The predicate is true only when the last hanging figure is dead, so one that stays alive for
    // five seconds fails the test.
    const bool allDead = RunUntil(
        [&] {
            for (G8_PlayerController* h : hanging)
                if (!h->isDie) return false;
            return true;
        },
        5.0);
    ASSERT_TRUE(allDead) << "some landed on the bodies already there: those count as the floor";
    // The run on the right is started only if the member is not dead already, which gives it three
    // more seconds to reach the floor.
    EXPECT_TRUE(first->isDie || RunUntil([&] { return first->isDie; }, 3.0))
        << "the fallen member died on the pit floor too";
    Run(3.0);
    EXPECT_EQ(TugEndGame::shows, 1);
}

TEST_F(TugSceneTest, AFigureThatLosesTheGroundAgainIsCountedOnce) {
    Launch(Pilot::Person);
    StartMatch();
    G8_PlayerController& front = *match().enemyAnims.front();
    // Three calls in a row on the same figure stand for lost ground reported again. They must add
    // one to its own side's count and nothing to the other's.
    front.Falling();
    front.Falling();
    front.Falling();
    EXPECT_EQ(match().EnemyTeamFall, 1);
    EXPECT_EQ(match().MyTeamFall, 0);
}

TEST_F(TugSceneTest, FallsWeakenTheFallingSideFromTheThirdSeasonOnly) {
    struct Case {
        int season;
        bool weakens;
    };
    // Season 1 is the last value without the effect and 2 the first with it; 5 shows that it stays
    // on.
    for (const Case c : {Case{1, false}, Case{2, true}, Case{5, true}}) {
        Launch(Pilot::Person, c.season);
        StartMatch();
        // Each fall acts on one distance only: pulled for a fall on our side, isPulled for one on
        // the enemy's. Both are read first so that the side that did not fall can be checked for
        // no change.
        const float ours = match().pulled.distance;
        const float theirs = match().isPulled.distance;
        match().teamAnims.front()->Falling();
        // One fall takes off a tenth, so a distance of 1.0 would become 0.9; before the third
        // season it stays as it was.
        EXPECT_NEAR(match().pulled.distance, c.weakens ? ours - ours / 10 : ours, 1e-5f)
            << c.season;
        EXPECT_FLOAT_EQ(match().isPulled.distance, theirs);
        match().enemyAnims.front()->Falling();
        EXPECT_NEAR(match().isPulled.distance, c.weakens ? theirs - theirs / 10 : theirs, 1e-5f);
        // The run is ended here so that the next season starts from a freshly launched scene with
        // no falls and full distances.
        running.reset();
    }
}

TEST_F(TugSceneTest, ADecidedLossStaysALossWhenTheClockRunsOutDuringTheBladesDelay) {
    Launch(Pilot::Person);
    StartMatch();
    Run(0.2);
    // The last second; two of our members fall with the assembly on our side of the line.
    gm().timeCountdown = 0;
    // Two falls are enough to reach the limit, as the assertion on isLose below confirms.
    match().teamAnims[0]->Falling();
    match().teamAnims[1]->Falling();
    Run(2 * kFrame);
    ASSERT_TRUE(gm().isLose);
    // A precondition of the test: on this side of the start line a time-out alone would be a win.
    // Without it, a loss at the end would not show that the first decision was kept.
    ASSERT_LE(match().AssemblyZ(), tug::kStartDistZ + 0.3f);
    // The time-out comes while the blade waits; it must not turn the loss into a win.
    ASSERT_TRUE(RunUntil([this] { return gm().timeCountdown < 0 || gm().isEndGame; }, 2.0));
    EXPECT_TRUE(gm().timeCountdown < 0) << "the clock ran out before the blade was down";
    EXPECT_FALSE(gm().isWin);
    ASSERT_TRUE(RunUntil([] { return TugEndGame::shows > 0; }, 3.0));
    EXPECT_FALSE(TugEndGame::win);
    Run(9.0);  // past the time a win's camera would have taken
    EXPECT_EQ(TugEndGame::shows, 1);
    EXPECT_EQ(gm().reportCount(), 1);
}

TEST_F(TugSceneTest, NoStepBeginsOnceTheMatchIsDecided) {
    Launch(Pilot::Person);
    StartMatch();
    Run(0.2);
    match().enemyAnims[0]->Falling();
    match().enemyAnims[1]->Falling();
    Run(2 * kFrame);
    ASSERT_TRUE(gm().isWin);
    // The step counters are read after the decision, so steps made before it do not matter; from
    // here on neither may rise.
    const int pulls = match().pullSteps;
    const int pulled = match().beingPulledSteps;
    for (int i = 0; i < 120; ++i) {
        // The level is held inside the band for 60 frames and outside it for 60, so both good and
        // bad pulling are tried after the decision.
        HoldLevel(i < 60 ? BandMiddle() : OutsideBand());
        running->Frame(kFrame);
    }
    EXPECT_EQ(match().pullSteps, pulls);
    EXPECT_EQ(match().beingPulledSteps, pulled);
}

TEST_F(TugSceneTest, BothLimitsInOneFrameEndAsAWinAlone) {
    Launch(Pilot::Person);
    StartMatch();
    Run(0.2);
    // The counters are written directly so that both sides stand at the limit when the next frame
    // looks at them. The win has to take precedence, and the staging of the loss must not start
    // beside it.
    match().MyTeamFall = match().MaxFaller;
    match().EnemyTeamFall = match().MaxFaller;
    Run(2 * kFrame);
    EXPECT_TRUE(gm().isWin);
    EXPECT_FALSE(gm().isLose);
    EXPECT_TRUE(match().myTeam->activeSelf()) << "only the win staging runs";
    EXPECT_FALSE(match().myHangingRope->activeSelf());
    EXPECT_TRUE(match().enemyHangingRope->activeSelf());
}

TEST_F(TugSceneTest, TheTimeOutIsDecidedByTheSideOfTheStartLine) {
    struct Case {
        float z;
        bool win;
    };
    // The smaller z is our side: 16.0 and 17.5 win and 19.0 loses, so the line that decides lies
    // between 17.5 and 19.0.
    for (const Case c : {Case{17.5f, true}, Case{16.0f, true}, Case{19.0f, false}}) {
        Launch(Pilot::Person);
        StartMatch();
        match().MaxFaller = 99;  // no fall decides
        // The steps stand still: the assembly stays where the case puts it.
        match().pulled.distance = 0.0f;
        match().isPulled.distance = 0.0f;
        // Zero distances stop new steps from moving the assembly, but a step already under way
        // would still carry it along, so its tweens are killed too.
        engine::TweenManager::Current().KillTweensOf(&match().assembly->transform());
        gm().timeCountdown = 0;
        // Hold the assembly where the case puts it.
        ASSERT_TRUE(RunUntil(
            [&] {
                // The position is written again each time the condition is tested, until the clock
                // decides. Only z is replaced; x and y stay as the scene has them.
                engine::Vec3 p = match().assembly->transform().position();
                p.z = c.z;
                match().assembly->transform().SetPosition(p);
                return gm().IsDecided();
            },
            2.0));
        EXPECT_EQ(gm().isWin, c.win) << c.z;
        EXPECT_EQ(gm().isLose, !c.win) << c.z;
        running.reset();
    }
}

TEST_F(TugSceneTest, HangingLosersWearTheHairOfTheMembersStillStandingAndTheWalkStops) {
    Launch(Pilot::Person);
    StartMatch();
    Run(0.2);
    // Three enemies fall (their hair is not passed on); two remain for five hanging figures.
    match().MaxFaller = 99;
    // Members 1 and 4 are left standing. The gaps between them show that the hair is taken from
    // the standing members in order and not by equal index.
    for (int i : {0, 2, 3})
        match().enemyAnims[static_cast<std::size_t>(i)]->Falling();
    // Everyone is named Bun first and only the two standing members get another name. If a fallen
    // member's hair were passed on, it would show up as Bun.
    for (auto& m : match().enemyAnims)
        m->hairStyleName = "Bun";
    match().enemyAnims[1]->hairStyleName = "Long";
    match().enemyAnims[4]->hairStyleName = "Ponytail";
    // The verdict is given directly because the raised limit keeps the three falls from ending the
    // match. A true result means the verdict was accepted.
    ASSERT_TRUE(gm().Decide(tug::Verdict::Win));
    Run(2 * kFrame);
    ASSERT_TRUE(match().enemyHangingRope->activeSelf());
    const auto hanging = Hanging(match().enemyHangingRope);
    ASSERT_EQ(hanging.size(), 5u);
    auto style = [](G8_PlayerController* h) {
        return static_cast<int>(
            h->gameObject().GetComponent<engine::HumanoidRig>()->look().hairStyle);
    };
    // The first two figures take over members 1 and 4, in that order. Both the stored name and the
    // style on the rig are checked, since a name alone would not change the look.
    EXPECT_EQ(hanging[0]->hairStyleName, "Long");
    EXPECT_EQ(style(hanging[0]), static_cast<int>(engine::HairStyle::Long));
    EXPECT_EQ(hanging[1]->hairStyleName, "Ponytail");
    EXPECT_EQ(style(hanging[1]), static_cast<int>(engine::HairStyle::Ponytail));
    // Figures 2 to 4 have no standing member left to copy, so dressed ends at 2 although five are
    // hanging.
    for (std::size_t i = 2; i < hanging.size(); ++i) {
        EXPECT_TRUE(hanging[i]->hairStyleName.empty()) << "nobody left to copy: default look";
    }
    EXPECT_EQ(match().enemyHangingRope->GetComponent<G8_HairManager>()->dressed, 2);
}

TEST_F(TugSceneTest, AHangingFigureWhoseMemberHasNoHairNameKeepsItsLook) {
    Launch(Pilot::Person);
    StartMatch();
    Run(0.2);
    const auto hanging = Hanging(match().myHangingRope);
    ASSERT_GE(hanging.size(), 2u);
    auto style = [](G8_PlayerController* h) {
        return h->gameObject().GetComponent<engine::HumanoidRig>()->look().hairStyle;
    };
    // The figure's own style is read before the verdict, while nothing has been copied to it yet.
    const engine::HairStyle own = style(hanging[0]);
    // Every other member wears a style the first hanging figure does not have.
    const engine::HairStyle other =
        own == engine::HairStyle::Bald ? engine::HairStyle::Long : engine::HairStyle::Bald;
    // The name of a different style is given to all members and then removed from the first. Had
    // the first figure taken any neighbour's hair, its look would have changed.
    for (auto& m : match().teamAnims)
        m->hairStyleName = std::string(tug::HairStyleName(static_cast<int>(other)));
    match().teamAnims[0]->hairStyleName.clear();
    ASSERT_TRUE(gm().Decide(tug::Verdict::Lose));
    Run(2 * kFrame);
    ASSERT_TRUE(match().myHangingRope->activeSelf());
    EXPECT_EQ(style(hanging[0]), own);
    EXPECT_TRUE(hanging[0]->hairStyleName.empty());
    // A member without a name still uses up its figure: the second figure gets the second member's
    // hair and the names do not move up by one.
    EXPECT_EQ(style(hanging[1]), other);
}

TEST_F(TugSceneTest, ThePlayersHairNameSkipsTheContainersFirstChild) {
    Launch(Pilot::Person);
    Run(0.1);
    G8_PlayerController* player = nullptr;
    for (const auto& m : match().teamAnims)
        if (m->isPlayer) player = m.Get();
    ASSERT_NE(player, nullptr);
    engine::GameObject& container = *player->hairContainer;
    ASSERT_EQ(container.transform().childCount(), engine::kHairStyleCount);
    struct Case {
        int shown;  // -1: none
        const char* name;
    };
    // With child 0 shown the result is empty, just as with no child shown at all; child 1 gives
    // Long and child 3 gives Bun.
    for (const Case c : {Case{0, ""}, Case{1, "Long"}, Case{3, "Bun"}, Case{-1, ""}}) {
        for (int i = 0; i < container.transform().childCount(); ++i)
            container.transform().GetChild(i)->gameObject().SetActive(i == c.shown);
        EXPECT_EQ(player->ShownHairName(), c.name) << c.shown;
    }
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

TEST_F(TugSceneTest, HangingLosersLookLikeTheTeamThatStood) {
    Launch(Pilot::Person);
    StartMatch();
    Run(0.2);
    // Every member has a hair name: the bots the style they wear, the player the shown child.
    for (const auto& m : match().enemyAnims) {
        // The name is checked against the style on the rig, as the name is what gets passed to the
        // hanging figures. A wrong one here would dress them wrongly later.
        const auto style = m->gameObject().GetComponent<engine::HumanoidRig>()->look().hairStyle;
        EXPECT_EQ(m->hairStyleName, tug::HairStyleName(static_cast<int>(style)));
    }
    // One fall does not decide the match, so the verdict below is still accepted. It shifts the
    // pairing by one: figure 0 stands for member 1, figure 1 for member 2, and so on.
    match().enemyAnims[0]->Falling();
    ASSERT_TRUE(gm().Decide(tug::Verdict::Win));
    Run(2 * kFrame);
    const auto hanging = Hanging(match().enemyHangingRope);
    ASSERT_EQ(hanging.size(), match().enemyAnims.size());
    // The last figure is left out because only the members after the first are still standing, one
    // fewer than there are figures.
    for (std::size_t i = 0; i + 1 < hanging.size(); ++i) {
        const G8_PlayerController& member = *match().enemyAnims[i + 1];
        const auto worn = member.gameObject().GetComponent<engine::HumanoidRig>()->look().hairStyle;
        EXPECT_EQ(hanging[i]->gameObject().GetComponent<engine::HumanoidRig>()->look().hairStyle,
                  worn)
            << "hanging " << i << " wears standing member " << i + 1 << "'s hair";
    }
}

}  // namespace
}  // namespace game::test
