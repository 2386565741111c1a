// The match, the doll and the cone in a headless engine with real physics, built by the
// scene's own builders.

#include "tests/rlgl/rlgl_fixture.h"

#include "platform/physics/primitive_colliders.h"
#include "platform/physics/ragdoll.h"

namespace game::test {
namespace {

// Green and red light lengths as the doll runs them, from the moments its state changes.
struct Phase {
    Doll_State state;
    double start;
    double length = 0;
    float timeTurnOn = 0;
};

// Steps the engine with `frame` and notes each change of the doll's state. The phase already
// running at the call is not recorded. The loop gathers one phase more than asked for, since a
// length is known only when its successor starts: for 14 phases it waits for 15 changes.
std::vector<Phase> RecordPhases(RlglTest& t, Doll& doll, std::function<void()> frame, int phases) {
    std::vector<Phase> seen;
    Doll_State last = doll.state;
    // The frame limit ends the loop if the doll stops changing, so a stuck doll cannot hang the
    // test.
    for (int guard = 0; guard < 200000 && static_cast<int>(seen.size()) <= phases; ++guard) {
        frame();
        if (doll.state != last) {
            // Lengths are differences of the doll's own start times, not of the moments when this
            // loop noticed the change.
            if (!seen.empty()) seen.back().length = doll.phaseStartedAt - seen.back().start;
            seen.push_back({doll.state, doll.phaseStartedAt, 0, doll.timeTurnOn});
            last = doll.state;
        }
    }
    (void)t;
    seen.pop_back();  // the last one has no end yet
    return seen;
}

TEST_F(RlglTest, DollCyclesShortenTheGreenLightWithTheDeathCountTerm) {
    // Each phase is two waits, and each wait ends on the first frame past its time.
    constexpr double kWaitSlack = 2.5 * kFrame;
    struct Case {
        int deaths;
        std::vector<double> green;  // 0.2 s pause + song, cycle by cycle
    };
    // Without deaths each green light is 0.35 s shorter than the one before: 4.0, 3.65, down to
    // 2.6, and then 2.25 is held at the floor of 2.5. Five deaths soften the step to 0.325 s, so
    // the fifth light is 2.7 and the sixth, 2.375, is held at 2.5 as well.
    const Case cases[] = {{0, {4.0, 3.65, 3.3, 2.95, 2.6, 2.5, 2.5}},
                          {5, {4.0, 3.675, 3.35, 3.025, 2.7, 2.5}}};
    for (const Case& c : cases) {
        Launch();
        BuildMatch();
        running->Frame(kFrame);
        form->timeCountdown = 1000;  // a long clock: many cycles
        // The death count is written before StartGame so that it already applies to the first
        // shortened light.
        save().dieCount_levelCur = c.deaths;
        match->StartGame();
        ASSERT_EQ(doll->state, Doll_State::TurnOff) << "the first green light begins at once";
        const auto phases = RecordPhases(
            *this, *doll, [this] { running->Frame(kFrame); }, static_cast<int>(2 * c.green.size()));
        // The loop below reads up to index 2n - 3, so this minimum keeps it in range: with seven
        // green lights at least 13 phases are needed and index 11 is the last one read.
        ASSERT_GE(phases.size(), 2 * c.green.size() - 1);
        // The first green light began at StartGame, before recording.
        for (std::size_t k = 0; k + 1 < c.green.size(); ++k) {
            // Recording starts inside the first green light, so even indices are red and odd ones
            // green. The green light after red light k is therefore entry k + 1 of the table.
            const Phase& red = phases[2 * k];
            ASSERT_EQ(red.state, Doll_State::TurnOn);
            // A red light is half a second of turning the head plus the watching time. With the
            // limits below, that is 3.1 to 3.8 s in total.
            EXPECT_NEAR(red.length, 0.5 + red.timeTurnOn, kWaitSlack) << "red light " << k;
            EXPECT_GE(red.timeTurnOn, 2.6f);
            EXPECT_LE(red.timeTurnOn, 3.3f);
            const Phase& green = phases[2 * k + 1];
            ASSERT_EQ(green.state, Doll_State::TurnOff);
            EXPECT_NEAR(green.length, c.green[k + 1], kWaitSlack)
                << "deaths " << c.deaths << " green light " << k + 1;
        }
        EXPECT_GE(doll->turn, static_cast<int>(c.green.size()) - 1);
        // Ends this engine before the next pass launches another, so no state of the match carries
        // over.
        running.reset();
    }
}

TEST_F(RlglTest, WatchingWindowOpensHalfASecondAfterTheTurnWithAFreshQueue) {
    Launch();
    BuildMatch();
    running->Frame(kFrame);
    match->StartGame();
    match->listPlayer_WillBeKill.Push(5);  // left over from nothing: the window replaces it
    // The first green light lasts 4.0 s, so this stops just after the change to red. The further
    // half second then lands 0.05 s after the window opens.
    Run(4.0 + 0.05);
    EXPECT_EQ(doll->state, Doll_State::TurnOn);
    EXPECT_FALSE(doll->isCheckAndKill) << "the head is still turning";
    Run(0.5);
    EXPECT_TRUE(doll->isCheckAndKill);
    // The stale id 5 has to be gone. Otherwise a contestant from an earlier window could be shot
    // in this one without having moved.
    EXPECT_TRUE(match->listPlayer_WillBeKill.empty());
    EXPECT_NEAR(match->listPlayer_WillBeKill.timeDelayKill, 0.3f, 1e-5f);
}

TEST_F(RlglTest, TwoCaughtAtOnceAreShotAboutPointThreeAndPointFourFiveLater) {
    Launch();
    BuildMatch();
    PlayerBase& a = AddContestant(1, {-4, 0, 0});
    PlayerBase& b = AddContestant(2, {4, 0, 0});
    running->Frame(kFrame);
    // An idle time of 100 s is far longer than the test runs, so the bots' own behaviour does not
    // interfere with the timing.
    for (PlayerBase* p : {&a, &b})
        static_cast<AIPlayer*>(p)->timeIdle_AI = 100.0f;
    // The flag is set directly, without StartGame, so the test fills the queue itself and does not
    // wait for the doll to catch anyone.
    form->isStartGame = true;
    match->listPlayer_WillBeKill.Reset(rlgl::kFirstKillDelay);
    match->listPlayer_WillBeKill.Push(1);
    match->listPlayer_WillBeKill.Push(2);
    const double queuedAt = Now();
    // A negative time means still alive. If one of them is never shot, the value stays at -1 and
    // the check below fails.
    double deadA = -1, deadB = -1;
    // Time of death is read frame by frame, with a limit of 120 frames in case a shot never comes.
    for (int i = 0; i < 120 && (deadA < 0 || deadB < 0); ++i) {
        running->Frame(kFrame);
        if (deadA < 0 && a.IsDead()) deadA = Now() - queuedAt;
        if (deadB < 0 && b.IsDead()) deadB = Now() - queuedAt;
    }
    EXPECT_NEAR(deadA, 0.3, 0.05);
    // The second shot follows 0.15 s after the first: 0.3 + 0.15 = 0.45. The tolerance of 0.05 is
    // smaller than that gap, so the order of the shots is proven too.
    EXPECT_NEAR(deadB, 0.45, 0.05);
    // A dead contestant must stop taking part in physics: its main body is kinematic, its collider
    // is off and it moves to another layer, while the ragdoll's bones do the falling.
    EXPECT_TRUE(a.rigid->isKinematic());
    EXPECT_FALSE(a.myCollider->enabled());
    EXPECT_EQ(a.gameObject().layer(), CharacterNoPlayLayer());
    EXPECT_TRUE(a.m_Ragdoll->isRagdolled()) << "a shot contestant falls as a ragdoll";
    EXPECT_TRUE(a.effectBlood->activeSelf());
}

TEST_F(RlglTest, AContestantPastTheLineAtTheHeadOfTheQueueIsDroppedUnharmed) {
    Launch();
    BuildMatch();
    // The finish line is at z 60, so 61 is just past it.
    PlayerBase& past = AddContestant(1, {0, 0, 61});
    running->Frame(kFrame);
    form->isStartGame = true;
    // With no delay before the first shot, the contestant cannot survive merely because its turn
    // has not come yet.
    match->listPlayer_WillBeKill.Reset(0.0f);
    match->listPlayer_WillBeKill.Push(1);
    Run(0.3);
    EXPECT_FALSE(past.IsDead());
    // The empty queue shows that the entry was handled and discarded. Left at the head, it would
    // block those queued behind it.
    EXPECT_TRUE(match->listPlayer_WillBeKill.empty());
}

// The cone sees contestants moving at a given speed; the doll is watching.
class ConeTest : public RlglTest {
  protected:
    // StartGame is not called here, so the tests pose the head and open the watching window by
    // hand. Each test adds its own contestants and runs one frame before it watches.
    void SetUp() override {
        RlglTest::SetUp();
        Launch();
        BuildMatch();
    }
    // The doll faces the track and watches.
    void Watch(double seconds) {
        doll->head->transform().SetLocalEulerAngles({0, 180, 0});
        doll->isCheckAndKill = true;
        Run(seconds);
    }
    // Queued means caught and waiting for the shot. It is stricter than Seen, which does not
    // depend on speed or on the window.
    bool Queued(int id) const { return match->listPlayer_WillBeKill.Contains(id); }
    // Seen means that the cone reached the contestant. Tests check both, to tell someone who was
    // not caught from someone who was not noticed at all.
    bool Seen(int id) const {
        const auto& seen = match->listPlayerInRedZone;
        return std::find(seen.begin(), seen.end(), id) != seen.end();
    }
};

TEST_F(ConeTest, OnlyContestantsFasterThanTwoUnitsASecondAreCaughtAndOnlyOnce) {
    struct Case {
        int id;
        float x;
        float speed;
        bool caught;
    };
    // The speeds lie on both sides of the limit of 2: 1.5 is let go and 3.0 is caught. The places
    // are spread sideways so that nobody hides another.
    const Case cases[] = {
        {1, -8, 0.0f, false}, {2, -3, 1.5f, false}, {3, 3, 3.0f, true}, {4, 8, 12.0f, true}};
    for (const Case& c : cases) {
        AddContestant(c.id, {c.x, 0, 0}, true).rigid->SetVelocity({0, 0, c.speed});
    }
    running->Frame(kFrame);
    // The speeds are given again after the first frame, so the watch starts from the exact values
    // of the table whatever that frame did to them.
    for (const Case& c : cases) {
        match->Contestant(c.id)->rigid->SetVelocity({0, 0, c.speed});
    }
    Watch(0.5);
    for (const Case& c : cases) {
        EXPECT_TRUE(Seen(c.id)) << "contestant " << c.id << " stands in plain sight";
        EXPECT_EQ(Queued(c.id), c.caught) << "contestant " << c.id << " at " << c.speed;
    }
    const auto& queue = match->listPlayer_WillBeKill.ids();
    // The fast contestant stays in view for many frames of the half second, yet its id may enter
    // the queue just once, or it would be shot twice.
    EXPECT_EQ(std::count(queue.begin(), queue.end(), 4), 1) << "caught once per red light";
}

TEST_F(ConeTest, NobodyInTheOpenIsUnseenAcrossTheTrack) {
    PlayerBase& runner = AddContestant(1, {0, 0, 0}, true);
    running->Frame(kFrame);
    doll->head->transform().SetLocalEulerAngles({0, 180, 0});
    // Four rows with 61 places each, from -15 to 15 in steps of 0.5. A gap in the cone would show
    // up as a count above zero for its row.
    for (const float z : {-85.0f, -40.0f, 0.0f, 40.0f}) {
        int unseen = 0;
        for (float x = -15.0f; x <= 15.0f; x += 0.5f) {
            runner.transform().SetPosition({x, 0, z});
            Run(0.03);  // a physics step moves the body there
            if (!Seen(1)) ++unseen;
        }
        EXPECT_EQ(unseen, 0) << "sideways places unseen at z " << z;
    }
}

TEST_F(ConeTest, NobodyIsCaughtOutsideTheWatchingWindow) {
    AddContestant(1, {0, 0, 0}, true);
    running->Frame(kFrame);
    // Speed 8 is well above the limit of 2, so the closed window is the one thing that can spare
    // this runner.
    match->Contestant(1)->rigid->SetVelocity({0, 0, 8});
    doll->head->transform().SetLocalEulerAngles({0, 180, 0});
    // Watch is not used here because it would open the window.
    doll->isCheckAndKill = false;
    Run(0.5);
    EXPECT_TRUE(Seen(1));
    EXPECT_FALSE(Queued(1));
}

TEST_F(ConeTest, HiddenContestantsAreNotCaught) {
    // Contestant 1 runs behind contestant 2 (both on the doll's centre line); contestant 3
    // runs behind a crate of the cover layer; contestant 4 runs in the open as a control.
    AddContestant(2, {0, 0, 10}, true);
    // Lies 30 units behind contestant 2 on the same line from the doll. Contestant 2 is given no
    // speed and serves purely as the obstacle.
    AddContestant(1, {0, 0, -20}, true);
    AddContestant(3, {8, 0, 0}, true);
    AddContestant(4, {-8, 0, 0}, true);
    {
        // The batch covers the whole setup of the crate, so its layer, place and size are complete
        // when it closes.
        engine::World::AwakeBatch batch(running->world());
        engine::GameObject& crate = running->world().CreateObject("Crate");
        crate.SetLayer(CoverLayer());
        // The crate stands on the line of sight from x 0, z 80 to contestant 3 at x 8, z 0. At z 2
        // that line has covered 78 of its 80 units, which puts it at x 7.8.
        crate.transform().SetPosition({8.0f * 78.0f / 80.0f, 1.2f, 2.0f});
        crate.AddComponent<engine::BoxCollider>().SetSize({3, 2.4f, 0.5f});
    }
    running->Frame(kFrame);
    for (int id : {1, 3, 4})
        match->Contestant(id)->rigid->SetVelocity({0, 0, 6});
    Watch(0.3);
    EXPECT_FALSE(Seen(1));
    EXPECT_FALSE(Queued(1)) << "hidden behind another contestant";
    EXPECT_FALSE(Seen(3));
    EXPECT_FALSE(Queued(3)) << "hidden behind cover";
    EXPECT_TRUE(Queued(4)) << "the same run in the open is caught";
}

TEST_F(ConeTest, BehindMinusNinetyNobodyIsEverCaught) {
    AddContestant(1, {-10, 0, -95}, true);
    AddContestant(2, {10, 0, -89}, true);
    running->Frame(kFrame);
    for (int id : {1, 2})
        match->Contestant(id)->rigid->SetVelocity({0, 0, 0.5f});
    // Moving forward slowly: contestant 1 is still behind -90 after a second.
    for (int id : {1, 2})
        match->Contestant(id)->rigid->SetVelocity({0, 0, 3.0f});
    // At 3 units a second contestant 1 gets from -95 to -92 and stays behind the limit of -90,
    // while contestant 2 goes from -89 to -86. Both are faster than 2, so their place alone
    // decides.
    Watch(1.0);
    // The far contestant is still visible; the limit applies to catching, not to seeing.
    EXPECT_TRUE(Seen(1));
    EXPECT_FALSE(Queued(1));
    EXPECT_TRUE(Queued(2));
}

TEST_F(ConeTest, AnUndyingPlayerIsNeverQueuedButBotsStillAre) {
    // Set after the launch, when the manager's instance exists. The flag shields contestant 0, the
    // player, and leaves the bots as they are.
    GameManager::ins->isUndying = true;
    AddContestant(0, {-3, 0, 0}, true);
    AddContestant(1, {3, 0, 0}, true);
    running->Frame(kFrame);
    for (int id : {0, 1})
        match->Contestant(id)->rigid->SetVelocity({0, 0, 6});
    Watch(0.3);
    EXPECT_TRUE(Seen(0));
    EXPECT_FALSE(Queued(0));
    EXPECT_TRUE(Queued(1));
}

TEST_F(RlglTest, TimeOutSweepShootsEveryoneShortOfTheLineAndEndsTheMatchOnce) {
    // With the undying flag nobody shoots the player, so the end of the match has to be reached
    // without the player's death as well.
    for (const bool undying : {false, true}) {
        Launch();
        BuildMatch();
        GameManager::ins->isUndying = undying;
        MyPlayer& player = static_cast<MyPlayer&>(AddContestant(0, {0, 0, 0}));
        PlayerBase& finished = AddContestant(1, {4, 0, 61});
        PlayerBase& shortBot = AddContestant(2, {-4, 0, 20});
        PlayerBase& nearLine = AddContestant(3, {8, 0, 59.5f});
        running->Frame(kFrame);
        for (int id : {1, 2, 3})
            static_cast<AIPlayer*>(match->Contestant(id))->timeIdle_AI = 100;
        form->isStartGame = true;
        // A negative clock means the time is used up. The sweep is started directly, so the test
        // does not have to play through a match.
        form->timeCountdown = -1;
        match->StartTimeOutSweep();
        Run(1.2);
        EXPECT_TRUE(form->isEndGame) << "undying " << undying;
        EXPECT_TRUE(shortBot.IsDead());
        EXPECT_TRUE(nearLine.IsDead()) << "half a unit short is short";
        EXPECT_FALSE(finished.IsDead());
        // Undying protects the player even from the sweep, while the bots short of the line die on
        // both passes.
        EXPECT_EQ(player.IsDead(), !undying);
        Run(2.0);  // past the 1.5 s after the player's death
        // The finished sweep and the player's death could each report the end. After 3.2 s both
        // have had their chance, and a single report must have been made.
        EXPECT_EQ(match->endReportCount, 1) << "undying " << undying;
        EXPECT_FALSE(match->lastEndWin);
        EXPECT_EQ(match->reviveOfferCount, 0) << "no time left for a revive";
        running.reset();
    }
}

TEST_F(RlglTest, OneAndAHalfSecondsAfterThePlayerIsShotARevivOrTheEnd) {
    struct Case {
        int left;
        bool revive;
    };
    // The border lies between one and two seconds left: with 1 the match ends, with 2 a revive is
    // offered.
    const Case cases[] = {{0, false}, {1, false}, {2, true}, {12, true}};
    for (const Case& c : cases) {
        Launch();
        BuildMatch();
        MyPlayer& player = static_cast<MyPlayer&>(AddContestant(0, {0, 0, 0}));
        running->Frame(kFrame);
        form->isStartGame = true;
        form->timeCountdown = c.left;
        // Marks the player directly and goes around the queue, so the 1.5 s can be counted from a
        // known moment.
        player.isWillBeKill = true;
        Run(0.05);
        ASSERT_TRUE(player.IsDead());
        EXPECT_FALSE(player.isCanControl);
        // Brings the time since the mark to 1.40 s, just before the 1.5 s are over. The next 0.2 s
        // bring it to 1.60 s, just after.
        Run(1.35);
        EXPECT_EQ(match->reviveOfferCount + match->endReportCount, 0) << "not before 1.5 s";
        Run(0.2);
        EXPECT_EQ(match->reviveOfferCount, c.revive ? 1 : 0) << c.left << " s left";
        EXPECT_EQ(match->endReportCount, c.revive ? 0 : 1) << c.left << " s left";
        running.reset();
    }
}

TEST_F(RlglTest, RebornPlayerRunsAgainFromWhereItFell) {
    Launch();
    BuildMatch();
    MyPlayer& player = static_cast<MyPlayer&>(AddContestant(0, {0, 0, 0}));
    running->Frame(kFrame);
    form->isStartGame = true;
    player.isCanControl = true;
    player.isWillBeKill = true;
    Run(0.5);
    ASSERT_TRUE(player.IsDead());
    // Taken before Reborn, so a rebirth at the start of the track would not pass for running on.
    const engine::Vec3 fellAt = player.transform().position();
    player.Reborn();
    // A held touch steers the player. It shows that control has come back along with life.
    running->Get<engine::ScriptedInput>()->Hold({270, 300});
    Run(0.5);
    EXPECT_FALSE(player.IsDead());
    EXPECT_EQ(player.ani, Ani_State::Run);
    // Everything that death switched off has to be restored: a body left kinematic would not run,
    // and a collider or layer left as it was would keep the player out of the match.
    EXPECT_FALSE(player.rigid->isKinematic());
    EXPECT_TRUE(player.myCollider->enabled());
    EXPECT_EQ(player.gameObject().layer(), CharacterLayer());
    EXPECT_GT(player.transform().position().z, fellAt.z + 2.0f) << "running on from there";
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// Makes a dummy that can be picked up: the tag and the trigger box are what a runner meets. The
// box is 1.6 high and centred at 0.8, so it reaches from the ground to 1.6. A trigger does not
// block, so runners pass through it.
engine::GameObject& Dummy(engine::World& world, engine::Vec3 at) {
    engine::World::AwakeBatch batch(world);
    engine::GameObject& dummy = world.CreateObject("Dummy");
    dummy.SetTag("Element");
    dummy.transform().SetPosition(at);
    auto& trigger = dummy.AddComponent<engine::BoxCollider>();
    trigger.SetIsTrigger(true);
    trigger.SetSize({1, 1.6f, 1});
    trigger.SetCenter({0, 0.8f, 0});
    return dummy;
}

TEST_F(RlglTest, ARunnerPicksUpTheFirstDummyItTouchesAndNoSecond) {
    Launch();
    BuildMatch();
    PlayerBase& runner = AddContestant(1, {0, 0, 0}, true);
    engine::GameObject& first = Dummy(running->world(), {0, 0, 3});
    engine::GameObject& second = Dummy(running->world(), {0, 0, 6});
    running->Frame(kFrame);
    // At 6 units a second the runner covers about 9 units in 1.5 s and so passes the dummies at 3
    // and at 6.
    runner.rigid->SetVelocity({0, 0, 6});
    Run(1.5);
    ASSERT_TRUE(runner.obj_Dummy);
    EXPECT_EQ(runner.obj_Dummy.Get(), &first);
    // The dummy hangs on the spine and follows the body from then on. Its collider is off, so
    // nobody else can pick it up.
    EXPECT_TRUE(first.transform().IsChildOf(runner.tran_Spine1->transform()));
    EXPECT_FALSE(first.GetComponent<engine::BoxCollider>()->enabled());
    EXPECT_EQ(second.transform().parent(), nullptr) << "touching a second dummy does nothing";
    EXPECT_TRUE(second.GetComponent<engine::BoxCollider>()->enabled());
}

TEST_F(RlglTest, ADummyTakesTheShotAndShieldsForPointNineSeconds) {
    Launch();
    BuildMatch();
    PlayerBase& bot = AddContestant(1, {0, 0, 0});
    engine::GameObject& dummy = Dummy(running->world(), {0, 0, 0});
    running->Frame(kFrame);
    Run(0.1);
    ASSERT_EQ(bot.obj_Dummy.Get(), &dummy) << "standing in it picks it up";
    // Given after the pick-up, so the bot stays put for the rest of the test.
    static_cast<AIPlayer&>(bot).timeIdle_AI = 100;
    form->isStartGame = true;
    bot.isWillBeKill = true;
    Run(0.05);
    // The shot is spent on the dummy: the mark is cleared and the dummy hidden, but the bot still
    // refers to it. That reference is what shields it from the next mark.
    EXPECT_FALSE(bot.IsDead()) << "the dummy took the shot";
    EXPECT_FALSE(bot.isWillBeKill);
    EXPECT_FALSE(dummy.activeSelf());
    bot.isWillBeKill = true;
    Run(0.5);
    EXPECT_FALSE(bot.IsDead()) << "immune while the spent dummy is still carried";
    // Now about 1.05 s after the shot, past the 0.9 s, so the reference is empty and the following
    // mark kills.
    Run(0.5);
    EXPECT_FALSE(bot.obj_Dummy) << "forgotten 0.9 s after the shot";
    bot.isWillBeKill = true;
    Run(0.05);
    EXPECT_TRUE(bot.IsDead());
}

TEST_F(RlglTest, TheTimeOutTakesTheDummyAway) {
    Launch();
    BuildMatch();
    PlayerBase& bot = AddContestant(1, {0, 0, 0});
    Dummy(running->world(), {0, 0, 0});
    running->Frame(kFrame);
    Run(0.1);
    ASSERT_TRUE(bot.obj_Dummy);
    static_cast<AIPlayer&>(bot).timeIdle_AI = 100;
    form->isStartGame = true;
    form->timeCountdown = -1;
    match->StartTimeOutSweep();
    // A shielded bot would outlive this by far, as a spent dummy protects for 0.9 s. Death within
    // 0.3 s shows that the sweep gives the dummy no say.
    Run(0.3);
    EXPECT_TRUE(bot.IsDead());
}

TEST_F(RlglTest, DummiesKeepTheirPlacesOnAFirstSeasonAndMoveLater) {
    for (const int season : {0, 3}) {
        Launch();
        running->Frame(kFrame);  // the save is loaded
        // The save exists only once the first frame has run, and the season has to be in place
        // before the match is built and started.
        save().victoryAllCount = season;
        BuildMatch();
        std::vector<engine::GameObject*> dummies;
        {
            // Four anchors for two dummies, so the choice has room. They differ in x, at 0, 5, 10
            // and 15, and share z 30.
            engine::World::AwakeBatch batch(running->world());
            for (int k = 0; k < 4; ++k) {
                engine::GameObject& anchor = running->world().CreateObject("Place");
                anchor.transform().SetPosition({static_cast<float>(k) * 5.0f, 0, 30});
                match->listPositionDummy.emplace_back(anchor);
            }
        }
        for (int k = 0; k < 2; ++k) {
            dummies.push_back(&Dummy(running->world(), {-20.0f - static_cast<float>(k), 0, 0}));
            match->listDummy.emplace_back(dummies.back());
        }
        // The lists have to be filled before this frame, in which the match places its dummies.
        running->Frame(kFrame);
        if (season == 0) {
            EXPECT_EQ(dummies[0]->transform().parent(), nullptr);
            EXPECT_FLOAT_EQ(dummies[0]->transform().position().x, -20.0f);
        } else {
            ASSERT_NE(dummies[0]->transform().parent(), nullptr);
            ASSERT_NE(dummies[1]->transform().parent(), nullptr);
            // Two dummies must not share an anchor, or they would stand inside each other.
            EXPECT_NE(dummies[0]->transform().parent(), dummies[1]->transform().parent());
            // All anchors have z 30 and the dummies began at z 0, so this holds whichever anchor
            // was chosen and fails if the dummy kept its old place.
            EXPECT_FLOAT_EQ(dummies[0]->transform().position().z, 30.0f) << "at its anchor";
        }
        running.reset();
    }
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

TEST_F(RlglTest, EachSeasonBringsTheNextDollVariant) {
    // Seasons wrap around the three variants: season 4 gives 4 mod 3 = 1, the second doll.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 2}, {4, 1}};
    for (const auto& [season, expected] : cases) {
        Launch();
        running->Frame(kFrame);
        save().victoryAllCount = season;
        BuildMatch();
        // The fixture's own doll is variant 0 and two more are built behind it. Their order in
        // this list is the order of the seasons.
        std::vector<Doll*> variants{doll};
        for (int k = 1; k < 3; ++k)
            variants.push_back(&BuildDoll(running->world(), *match, settings));
        for (Doll* d : variants)
            match->lstDoll.emplace_back(d);
        running->Frame(kFrame);
        ASSERT_EQ(match->doll.Get(), variants[static_cast<std::size_t>(expected)])
            << "season " << season;
        for (std::size_t k = 0; k < variants.size(); ++k) {
            // The dolls that were not chosen have to be inactive, or several would watch the same
            // track.
            EXPECT_EQ(variants[k]->gameObject().activeSelf(),
                      k == static_cast<std::size_t>(expected));
        }
        running.reset();
    }
}

}  // namespace
}  // namespace game::test
