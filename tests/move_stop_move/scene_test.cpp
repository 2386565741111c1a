// The arena scene headless: the set-up and the weapon choice, the start, the quiet period, the
// clock across a revive, the hunter loop, the wins, the loss, projectiles and melee zones.

#include <algorithm>
#include <cmath>

#include "tests/move_stop_move/msm_scene_fixture.h"

#include "minigames/move_stop_move/msm_rules.h"
#include "minigames/move_stop_move/msm_settings.h"
#include "minigames/move_stop_move/msm_sound.h"
#include "platform/audio/audio_source.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"

namespace game::test {
namespace {

using engine::Vec3;

// Holds a bot where a test puts it: no decisions, no walking.
void Freeze(Move_EnemyController& e, Vec3 at) {
    // A frozen bot only stops acting by itself. It stays in the manager's list, can still be
    // killed, and its methods can still be called, which the lane tests rely on. Its agent is
    // switched off before the move so that it does not steer the bot away again.
    e.SetEnabled(false);
    if (engine::NavMeshAgent* a = e.thisAgent.Get()) a->SetEnabled(false);
    e.transform().SetPosition(at);
}

// Drops the height, so that distances and directions are compared on the ground.
Vec3 Flat(Vec3 v) {
    return {v.x, 0, v.z};
}

TEST_F(MsmSceneTest, TheSetUpShowsTheChoiceWithTheEnemiesStandingStill) {
    Launch("MoveStopMove_ios");
    // The count includes the player while the label at this point does not: 16 alive, "Alive: 15".
    EXPECT_EQ(manager().GetCountAlive(), 16);
    EXPECT_EQ(form().txt_Alive->text, "Alive: 15");
    EXPECT_EQ(form().txt_Clock->text, "01:00");
    // The camera is in state 2 during the choice, 0 once the weapon is taken and 1 in the fight;
    // later tests check the other two.
    EXPECT_EQ(Move_CameraFollow::Ins->state, 2);
    EXPECT_TRUE(panel().gameObject().activeInHierarchy());
    EXPECT_NEAR(
        glm::distance(player().transform().position(), MsmDefaultsFor("MoveStopMove_ios").posStart),
        0.0f, 0.05f);
    std::vector<Vec3> before;
    for (Move_EnemyController* e : Enemies())
        before.push_back(e->transform().position());
    // Starting is refused as long as canReady is false, and only a completed choice sets that.
    manager().StartGame();  // nothing chosen yet
    EXPECT_FALSE(manager().isStartGame);
    Run(2.0);
    // The list is fetched again but keeps its order while nobody dies, so the index still pairs
    // each enemy with its earlier position.
    const auto now = Enemies();
    for (std::size_t i = 0; i < now.size(); ++i)
        EXPECT_LT(glm::distance(now[i]->transform().position(), before[i]), 1e-3f) << i;
    EXPECT_EQ(manager().countdownsRunning(), 0);
}

TEST_F(MsmSceneTest, TheFinalSpawnsNineteenAndFillsNoLabelsAtTheStart) {
    Launch("MoveStopMove_End_ios");
    // Nineteen enemies and the player.
    EXPECT_EQ(manager().GetCountAlive(), 20);
    EXPECT_EQ(form().txt_Alive->text, "");
    EXPECT_EQ(form().txt_Clock->text, "");
    ChooseFreeAndStart();
    Run(2.0);
    EXPECT_EQ(manager().countdownsRunning(), 0) << "the final runs no clock";
    // Read just before the kill, so the expected text holds whatever happened in the two seconds:
    // a count of 20 must turn into "Alive: 19".
    const int before = manager().GetCountAlive();
    Enemies().front()->Kill();
    EXPECT_EQ(form().txt_Alive->text, "Alive: " + std::to_string(before - 1))
        << "the count still updates on each death";
}

TEST_F(MsmSceneTest, OnlyTheVeryFirstMatchForcesWeaponTwelveAsTheThirdOffer) {
    // With `firstMatch` true the fixture leaves the first-move key unset. The set-up writes it
    // itself, before any weapon is chosen, as the check on the stored value shows.
    Launch("MoveStopMove_ios", Pilot::Person, 3, true);
    EXPECT_EQ(panel().lstId[2], msm::kFirstMatchWeapon);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(kFirstMoveKey, 0), 1);
    bool other = false;
    // An ordinary draw can also give twelve, one time in five if the draws are even, so a single
    // launch would prove nothing. Eight seeds are tried, and one different id among them is
    // enough.
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        Launch("MoveStopMove_ios", Pilot::Person, seed, false);
        EXPECT_GE(panel().lstId[2], 8);
        EXPECT_LE(panel().lstId[2], 12);
        other = other || panel().lstId[2] != msm::kFirstMatchWeapon;
    }
    EXPECT_TRUE(other) << "from the second match on the third offer is drawn";
}

TEST_F(MsmSceneTest, TheFreeOfferReadiesTheMatchAndTheOverlayStartsItOnce) {
    Launch("MoveStopMove_ios");
    script().ClickElement("BtnPlay0");
    Run(0.1);
    EXPECT_TRUE(manager().canReady);
    EXPECT_FALSE(panel().gameObject().activeSelf());
    EXPECT_EQ(player()._weapon, panel().lstId[0]);
    EXPECT_EQ(Move_CameraFollow::Ins->state, 0);
    EXPECT_FLOAT_EQ(form().obj_Ready->alpha, 1.0f);
    const MsmSettings s = MsmDefaultsFor("MoveStopMove_ios");
    const Vec3 at = Flat(player().transform().position());
    // Taking the weapon also moves the player from the choice position to one of the start points.
    // Any of them will do, and height is left out of the comparison.
    EXPECT_TRUE(std::any_of(s.playerStartPoints.begin(), s.playerStartPoints.end(),
                            [&](Vec3 p) { return glm::distance(Flat(p), at) < 0.05f; }));
    script().ClickElement("TapToFight");
    Run(0.1);
    EXPECT_TRUE(manager().isStartGame);
    EXPECT_TRUE(manager().isGamePlaying);
    EXPECT_EQ(Move_CameraFollow::Ins->state, 1);
    // The overlay's tap has already started the match. A repeated start must not add another
    // countdown, or the clock would run at double speed.
    manager().StartGame();
    manager().StartGame();
    EXPECT_EQ(manager().countdownsRunning(), 1) << "a second start does nothing";
    Run(1.0);
    EXPECT_LT(form().obj_Ready->alpha, 0.05f) << "the overlay fades in about half a second";
}

TEST_F(MsmSceneTest, OffersBehindAnAdvertisementUnlockOnceOrStayLocked) {
    struct Case {
        bool adWorks;
        int offer;
        bool previewFirst;
        int adsExpected;
        bool ready;
    };
    // A preview and a play request each ask for the advertisement while the offer is locked. If it
    // works, the preview unlocks the offer and the play request asks no more, one in total; if it
    // fails, both ask, which makes two.
    const Case cases[] = {{true, 1, true, 1, true},
                          {true, 2, false, 1, true},
                          {false, 2, false, 1, false},
                          {false, 1, true, 2, false}};
    for (const Case& c : cases) {
        Launch("MoveStopMove_ios");
        int ads = 0;
        panel().showRewarded = [&](std::string_view, std::function<void()> done) {
            ++ads;
            if (c.adWorks) done();
            return c.adWorks;
        };
        if (c.previewFirst) panel().OnSelectWeaon(c.offer);
        panel().OnPlayGame(c.offer);
        Run(0.1);
        EXPECT_EQ(ads, c.adsExpected) << c.offer << " works " << c.adWorks;
        EXPECT_EQ(manager().canReady, c.ready);
        // The unlock belongs to the offer, not to the match. After a failure the offer stays
        // locked, the panel stays open and nothing is readied.
        EXPECT_EQ(panel().IsFree(c.offer), c.adWorks);
        EXPECT_EQ(panel().gameObject().activeSelf(), !c.ready);
        if (c.ready) {
            EXPECT_EQ(player()._weapon, panel().lstId[static_cast<std::size_t>(c.offer)]);
        }
        // An offer outside the list has to be harmless both when the panel has closed and when it
        // is still open.
        panel().OnPlayGame(-1);  // ignored
    }
}

TEST_F(MsmSceneTest, TouchingAWeaponOnTheStandTakesItAndTheGoSignReadiesTheMatch) {
    Launch("MoveStopMove_ios");
    Move_SelectWeapon* stand = panel().stand.Get();
    ASSERT_NE(stand, nullptr);
    int ads = 0;
    stand->showRewarded = [&](std::string_view placement, std::function<void()> done) {
        EXPECT_EQ(placement, "move_select_weapon");
        ++ads;
        done();
        return true;
    };
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    // Goes the whole way a finger would: a point in the object's own space is projected through
    // the main camera to the screen and tapped there, so picking is tested as well.
    auto tapOn = [&](const engine::Transform& t, Vec3 local) {
        const Vec3 screen = camera->WorldToScreenPoint(t.TransformPoint(local));
        script().Tap({screen.x, screen.y});
        Run(0.1);
    };
    struct Case {
        int slot;
        int adsAfter;
    };
    // Slots 0 and 1 are free and slot 2 costs one advertisement. Slot 2 is tapped twice in a row
    // to show that the second tap asks for nothing, and the count stays at 1 when slot 0 follows.
    const Case cases[] = {{1, 0}, {2, 1}, {2, 1}, {0, 1}};
    for (const Case& c : cases) {
        // The first child of a slot is the holder, and the first child of the holder is the weapon
        // to tap.
        engine::Transform& holder =
            *stand->listSlot[static_cast<std::size_t>(c.slot)]->transform().GetChild(0);
        ASSERT_GT(holder.childCount(), 0);
        tapOn(*holder.GetChild(0), {0, 0.55f, 0});
        EXPECT_EQ(player()._weapon, panel().lstId[static_cast<std::size_t>(c.slot)]) << c.slot;
        // The stand gives the same scale of 0.5 for each of the three slots, unlike the offers of
        // the panel.
        EXPECT_FLOAT_EQ(player().weaponScale, 0.5f);
        EXPECT_EQ(ads, c.adsAfter) << "the third slot's advertisement is watched once";
        EXPECT_FALSE(holder.gameObject().activeSelf()) << "the taken weapon leaves the stand";
    }
    // Taking weapons from the stand can be repeated freely; the match is readied only by the sign.
    EXPECT_FALSE(manager().canReady);
    engine::GameObject* go = running->world().Find("BtnGo");
    ASSERT_NE(go, nullptr);
    tapOn(go->transform(), {0, 0, 0});
    EXPECT_TRUE(manager().canReady);
    EXPECT_FALSE(panel().gameObject().activeSelf());
}

TEST_F(MsmSceneTest, SpawnPointsAreFreedByTargetOrWhenTheirEnemyIsGone) {
    Launch("MoveStopMove_ios");
    ASSERT_EQ(manager().listPosUsed.size(), 15u);
    auto enemies = Enemies();
    // An entry is found by the enemy it was registered for, so freeing the same enemy twice finds
    // nothing the second time and takes no one else's point.
    manager().FreePos(enemies[3]->gameObject());
    EXPECT_EQ(manager().listPosUsed.size(), 14u);
    manager().FreePos(enemies[3]->gameObject());  // already freed: nothing more goes
    EXPECT_EQ(manager().listPosUsed.size(), 14u);
    // These two are destroyed without being killed first, and RefreshPos then sweeps out entries
    // whose enemy no longer exists: 14 less 2 leaves 12. The pointers at 5 and 6 in `enemies` must
    // not be used after this.
    running->world().DestroyImmediate(enemies[5]->gameObject());
    running->world().DestroyImmediate(enemies[6]->gameObject());
    manager().RefreshPos();
    EXPECT_EQ(manager().listPosUsed.size(), 12u);
    for (const PosRegister& r : manager().listPosUsed)
        EXPECT_TRUE(r.target && r.pos);
}

TEST_F(MsmSceneTest, ATargetMarkerPointsThreeUnitsTowardItsEnemyUntilItDies) {
    Launch("MoveStopMove_ios");
    Move_EnemyController& e = *Enemies().front();
    // From the player at the origin the enemy is about 7.21 units away, so the marker belongs at
    // three units along that line, near (2.50, 0, 1.66). With the player at the origin, the
    // marker's position is also its offset.
    Freeze(e, {6, 0, 4});
    player().transform().SetPosition({0, 0, 0});
    engine::GameObject& marker = running->world().CreateObject("Marker");
    engine::GameObject& part = running->world().CreateObject("Arrow", &marker.transform());
    part.AddComponent<engine::MeshRenderer>(engine::Mesh::Primitive(engine::PrimitiveType::Cone));
    auto& follower = marker.AddComponent<Move_TargetFollower>();
    // The part has to be assigned before Init, which colours its material.
    follower.mat1 = engine::Ref<engine::GameObject>(part);
    follower.Init(e, {1, 0, 0, 1});
    EXPECT_EQ(part.GetComponent<engine::MeshRenderer>()->material().color,
              engine::Vec4(1, 0, 0, 1));
    Run(0.05);
    const Vec3 at = marker.transform().position();
    EXPECT_NEAR(glm::length(Flat(at)), 3.0f, 1e-3f);
    EXPECT_NEAR(glm::dot(glm::normalize(Flat(at)), glm::normalize(Vec3{6, 0, 4})), 1.0f, 1e-4f);
    EXPECT_GT(glm::dot(marker.transform().forward(), glm::normalize(Vec3{6, 0, 4})), 0.99f);
    // The handle turns false once the object is destroyed. The plain reference `marker` must not
    // be touched after the kill, so the check goes through the handle.
    const engine::Ref<engine::GameObject> ref(marker);
    e.Kill();
    Run(0.05);
    EXPECT_FALSE(ref) << "gone with its enemy";
}

TEST_F(MsmSceneTest, MeleeOffersSetTheReachTheRingAndTheSpeed) {
    struct Case {
        int offer;
        float range, ring, speed;
    };
    const Case cases[] = {{0, 1.8f, 1.35f, 6.0f}, {1, 2.7f, 2.025f, 7.5f}, {2, 3.6f, 2.7f, 6.0f}};
    Launch("MoveStopMove_dark_ios");
    ASSERT_EQ(manager().modeId, 1);
    panel().showRewarded = [](std::string_view, std::function<void()> done) {
        done();
        return true;
    };
    // The offers are selected one after another in the same scene. The speed must fall from 7.5
    // back to 6 for the last one, which shows that each choice starts from the base values and
    // does not multiply the previous result.
    for (const Case& c : cases) {
        panel().OnSelectWeaon(c.offer);
        EXPECT_NEAR(player().range, c.range, 1e-4f);
        EXPECT_NEAR(player().Cycle->transform().localScale().x, c.ring, 1e-4f);
        EXPECT_NEAR(player().speed, c.speed, 1e-4f);
    }
}

TEST_F(MsmSceneTest, NoBotPicksAVictimOrAttacksInTheQuietPeriod) {
    Launch("MoveStopMove_ios");
    ChooseFreeAndStart();
    const double start = running->clock().time();
    bool quiet = true;
    // The loop ends a little before the quiet period does and looks at every bot on each frame, so
    // an attack that begins and ends between two longer steps could not slip through.
    while (running->clock().time() - start < 3.9) {
        for (Move_EnemyController* e : Enemies()) {
            quiet = quiet && e->attackPhase() == 0 && !e->_hunting;
        }
        // Only the bots' weapons count, since the player is free to throw in this time.
        quiet = quiet && FlyingProjectiles(true) == 0;
        running->Frame(kFrame);
    }
    EXPECT_TRUE(quiet);
    EXPECT_TRUE(RunUntil([&] { return FlyingProjectiles(true) > 0; }, 12.0))
        << "after the quiet period the fight begins";
}

TEST_F(MsmSceneTest, TheAliveLabelCountsThePlayerFromTheFirstDeathOn) {
    Launch("MoveStopMove_ios");
    ChooseFreeAndStart();
    // The first death leaves the text unchanged: the label showed 15 enemies before, and now shows
    // 15 alive with the player among them. From then on it falls by one each time.
    const char* expected[] = {"Alive: 15", "Alive: 14", "Alive: 13"};
    for (const char* text : expected) {
        // The list is fetched anew for each kill, because a dead enemy leaves it and the last
        // entry is then another one.
        Enemies().back()->Kill();
        EXPECT_EQ(form().txt_Alive->text, text);
    }
}

TEST_F(MsmSceneTest, OneClockStandsStillWhileThePlayerIsDeadAndResumesAfterARevive) {
    Launch("MoveStopMove_ios");
    ChooseFreeAndStart();
    Run(5.0);
    const int before = manager().clock();
    // The clock starts at 60 in this variant.
    EXPECT_NEAR(before, 55, 1);
    ASSERT_TRUE(player().SetDied());
    Run(2.1);
    EXPECT_EQ(MsmStubRevive::shows, 1) << "2 s after the death";
    EXPECT_FALSE(form().obj_Hud->activeSelf());
    Run(3.0);
    // About five seconds have passed since the death; a clock that had gone on would read near 50.
    EXPECT_NEAR(manager().clock(), before, 1) << "the clock stands still while the player lies";
    const int atRevive = manager().clock();
    ASSERT_TRUE(MsmStubRevive::Accept());
    EXPECT_TRUE(form().obj_Hud->activeSelf());
    EXPECT_FALSE(player()._isDead);
    Run(5.05);
    EXPECT_EQ(manager().countdownsRunning(), 1);
    // Had the old countdown survived beside a new one, both would take a second off each second
    // and about ten would be gone instead of five.
    EXPECT_NEAR(manager().clock(), atRevive - 5, 1) << "one second per second, not two";
    EXPECT_EQ(form().txt_Clock->text, msm::ClockText(manager().clock()));
    // The remaining time is kept in maxTime itself, which is why setting that field before the
    // start shortens a match.
    EXPECT_EQ(manager().maxTime, manager().clock());
}

TEST_F(MsmSceneTest, TheHunterLoopGoesOnAfterDeathsAndRevives) {
    Launch("MoveStopMove_ios");
    ChooseFreeAndStart();
    // Two rounds, because a loop that survives one death could still end at the second.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(player().SetDied());
        Run(6.0);  // the loop wakes while the player lies dead
        ASSERT_TRUE(MsmStubRevive::Accept());
        Run(0.1);
        EXPECT_TRUE(manager().hunterLoopRunning()) << round;
    }
    // All marks are wiped, so any hunter seen afterwards must come from a new draw by the loop.
    for (Move_EnemyController* e : Enemies())
        e->playerHunter = false;
    Run(5.5);
    int hunters = 0;
    for (Move_EnemyController* e : Enemies())
        hunters += e->playerHunter;
    // The upper bound is three and the lower one only one, because the draws may fall on the same
    // enemy.
    EXPECT_GE(hunters, 1);
    EXPECT_LE(hunters, 3);
}

TEST_F(MsmSceneTest, KillingTheLastEnemyWinsAtOnceAndShowsTheWinOnce) {
    for (const char* scene : {"MoveStopMove_ios", "MoveStopMove_End_ios"}) {
        Launch(scene);
        ChooseFreeAndStart();
        // Enemies() returns a copy of the list, so the loop is not disturbed when each kill
        // removes an entry from the manager's own list.
        for (Move_EnemyController* e : Enemies())
            e->Kill();
        EXPECT_TRUE(manager().isWon()) << scene;
        EXPECT_FALSE(manager().isGamePlaying);
        EXPECT_EQ(player().ani, Move_Ani_State::Win);
        // The two runs enclose the delay: nothing at 1.9 s, the popup at 2.1 s.
        Run(1.9);
        EXPECT_EQ(MsmStubEndGame::shows, 0) << scene;
        Run(0.2);
        EXPECT_EQ(MsmStubEndGame::shows, 1) << scene;
        EXPECT_TRUE(MsmStubEndGame::win);
        // The fight is over, so a late hit must be refused; otherwise a revive offer could appear
        // on top of the win.
        EXPECT_FALSE(player().SetDied()) << "the win stands";
        Run(3.0);
        EXPECT_EQ(MsmStubEndGame::shows, 1);
        EXPECT_EQ(MsmStubRevive::shows, 0);
        // The counter is static and outlives the scene, so it goes back to zero before the next
        // variant is launched.
        MsmStubEndGame::shows = 0;
    }
}

TEST_F(MsmSceneTest, TheClockRunningOutWinsWithEnemiesLeftButNotInTheFinal) {
    struct Case {
        const char* scene;
        bool wins;
    };
    const Case cases[] = {{"MoveStopMove_ios", true}, {"MoveStopMove_End_ios", false}};
    for (const Case& c : cases) {
        Launch(c.scene);
        // Set after loading and before the start, in time for the countdown. Three seconds also
        // end inside the quiet period, while the bots are not attacking yet, so the win can only
        // come from the clock.
        manager().maxTime = 3;
        ChooseFreeAndStart();
        Run(3.5);
        EXPECT_EQ(manager().isWon(), c.wins) << c.scene;
        EXPECT_GT(manager().GetCountAlive(), 2);
    }
}

TEST_F(MsmSceneTest, ADeathOffersARevive2sLaterAndGivingUpLoses) {
    Launch("MoveStopMove_ios");
    ChooseFreeAndStart();
    // SetDied returns true only for the hit that counts. The fight stops in the same call, and the
    // offer follows later.
    ASSERT_TRUE(player().SetDied());
    EXPECT_FALSE(player().SetDied()) << "a second hit is ignored";
    EXPECT_FALSE(manager().isGamePlaying);
    Run(1.9);
    EXPECT_EQ(MsmStubRevive::shows, 0);
    Run(0.2);
    ASSERT_EQ(MsmStubRevive::shows, 1);
    auto* revive = dynamic_cast<MsmStubRevive*>(SceneManager::ins->popup_Revive.Get());
    ASSERT_NE(revive, nullptr);
    revive->GiveUp();
    EXPECT_EQ(MsmStubEndGame::shows, 1);
    EXPECT_FALSE(MsmStubEndGame::win);
    // Clearing the arena after the loss would normally win at once. The three seconds that follow
    // are longer than the delay of the popup, so a late win would be noticed.
    for (Move_EnemyController* e : Enemies())
        e->Kill();
    Run(3.0);
    EXPECT_FALSE(manager().isWon()) << "a dead player does not win";
    EXPECT_EQ(MsmStubEndGame::shows, 1);
}

TEST_F(MsmSceneTest, TheMusicPlaysInTheFightAndHoldsWhileTheReviveIsOffered) {
    Launch("MoveStopMove_ios");
    engine::AudioSource* music = Move_SoundController::Instance->BackgroundSound.Get();
    ASSERT_NE(music, nullptr);
    EXPECT_FALSE(music->isPlaying()) << "not during the choice";
    ChooseFreeAndStart();
    EXPECT_TRUE(music->isPlaying());
    ASSERT_TRUE(player().SetDied());
    Run(2.1);
    ASSERT_EQ(MsmStubRevive::shows, 1);
    // Paused, not stopped, so that accepting the revive can let the same music go on.
    EXPECT_TRUE(music->isPaused());
    ASSERT_TRUE(MsmStubRevive::Accept());
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(music->isPaused());
    for (Move_EnemyController* e : Enemies())
        e->Kill();
    // The last kill wins inside the loop above, so the volume is already zero with no frame in
    // between.
    EXPECT_EQ(music->volume, 0.0f) << "the win silences it";
}

// Two bots and the player placed in a clear lane of the arena, nothing else moving.
class MsmLaneTest : public MsmSceneTest {
  protected:
    void Place(const char* scene) {
        Launch(scene);
        auto enemies = Enemies();
        // The others are lined up along z = -11.5, 1.4 units apart starting at x = -11.5, far from
        // the lane at z = 9. The index is taken modulo 15, which keeps the row within x = 8.1.
        for (std::size_t i = 0; i < enemies.size(); ++i)
            Freeze(*enemies[i], {-11.5f + 1.4f * static_cast<float>(i % 15), 0, -11.5f});
        // The first two of the list are used, so `a` comes before `b` in every search that goes by
        // list order.
        a = enemies[0];
        b = enemies[1];
        Freeze(*a, {-8, 0, 9});
        Freeze(*b, {-4, 0, 9});
        player().transform().SetPosition({8, 0, 9});
        Run(0.05);
    }
    Move_EnemyController* a = nullptr;
    Move_EnemyController* b = nullptr;
};

TEST_F(MsmLaneTest, ABotsThrowKillsTheFirstBodyOnItsWayButNeverItsThrower) {
    Place("MoveStopMove_ios");
    // SpawnBullet aims at the victim, so that has to be set first. The target is four units away
    // along x, with nothing else between them.
    a->victim = engine::Ref<engine::GameObject>(b->gameObject());
    a->SpawnBullet();  // from the hand, inside the thrower's own capsule
    EXPECT_EQ(FlyingProjectiles(), 1);
    Run(1.0);
    EXPECT_FALSE(a->_isDead) << "its own throw never kills the thrower";
    EXPECT_TRUE(b->_isDead);
    // A killed bot leaves the manager's list at once and has no index any more.
    EXPECT_EQ(manager().IndexOf(b->gameObject()), -1);
    EXPECT_EQ(FlyingProjectiles(), 0);
}

TEST_F(MsmLaneTest, AThrowAtTheDeadIsNeverMade) {
    Place("MoveStopMove_ios");
    b->Kill();
    // The victim reference is set by hand to a bot already killed, the situation of a target that
    // dies during the wind-up.
    a->victim = engine::Ref<engine::GameObject>(b->gameObject());
    a->SpawnBullet();
    EXPECT_EQ(FlyingProjectiles(), 0);
}

TEST_F(MsmLaneTest, ThePlayersThrowPassesThroughThePlayerAndAWallEndsAThrowHarmlessly) {
    Place("MoveStopMove_ios");
    ChooseFreeAndStart();
    // Starting the match moved the player to a start point, so the place in the lane has to be set
    // again. The other lane tests that start a match do the same.
    player().transform().SetPosition({8, 0, 9});
    Run(0.05);
    player().SpawnBullet(b->gameObject());
    Run(0.05);
    EXPECT_EQ(FlyingProjectiles(), 1) << "still flying out of the player's body";
    EXPECT_FALSE(player()._isDead);
    // At the wall close behind: nobody in the way.
    Run(1.0);
    a->transform().SetPosition({0, 0, 11});
    // The target stands far beyond the wall, which only gives the throw its direction; the wall is
    // reached long before.
    b->transform().SetPosition({0, 0, 24});
    a->victim = engine::Ref<engine::GameObject>(b->gameObject());
    Run(0.05);
    a->SpawnBullet();
    const int alive = manager().GetCountAlive();
    EXPECT_EQ(FlyingProjectiles(true), 1);
    // The limit is shorter than a throw lives on its own, so a projectile gone by then was ended
    // by the wall.
    EXPECT_TRUE(RunUntil([&] { return FlyingProjectiles(true) == 0; }, 0.35))
        << "before its lifetime";
    EXPECT_EQ(manager().GetCountAlive(), alive);
}

TEST_F(MsmLaneTest, AKillingZoneNeverKillsItsOwnerAtAnyDepthButKillsOthers) {
    Place("MoveStopMove_dark_ios");
    // Nest the zone's trigger one level deeper than built as well.
    engine::GameObject* weapon = a->_curWeapon.Get();
    ASSERT_NE(weapon, nullptr);
    engine::Transform* zone = weapon->transform().GetChild(0);
    engine::Transform* box = zone->Find("DieBox");
    ASSERT_NE(box, nullptr);
    // The first pass uses the zone as built. The second puts one more object between the zone and
    // its trigger, so recognising the owner must not depend on a fixed number of parents.
    for (int depth = 0; depth < 2; ++depth) {
        if (depth == 1) {
            engine::GameObject& extra = running->world().CreateObject("Extra", zone);
            // Keeping the local values leaves the box where it was in front of the weapon, as the
            // new parent adds no offset.
            box->SetParent(&extra.transform(), false);
        }
        a->ActivateWeapon(true);
        Run(0.1);
        EXPECT_FALSE(a->_isDead) << "depth " << depth;
        // The zone is hidden between the passes so that showing it again is a new swing.
        a->ActivateWeapon(false);
        Run(0.05);
    }
    // A bot standing in front of the swing is cut.
    const Vec3 front = a->transform().position() + a->tran_Rotate->transform().forward() * 1.2f;
    // The facing is taken from tran_Rotate, the part of the bot that turns. At 1.2 units ahead the
    // target is inside the swing.
    b->transform().SetPosition(front);
    Run(0.05);
    a->ActivateWeapon(true);
    Run(0.1);
    EXPECT_TRUE(b->_isDead);
    EXPECT_FALSE(a->_isDead);
}

TEST_F(MsmLaneTest, ThePlayerThrowsAtTheFirstInListOrderOnTheTimesOfTheAttack) {
    Place("MoveStopMove_ios");
    ChooseFreeAndStart();
    // Both in range, the later-listed one nearer.
    player().transform().SetPosition({0, 0, 9});
    // The first in the list stands four units away and the second only 1.5, so a search for the
    // nearest would choose `b` and fail the check on the victim.
    a->transform().SetPosition({-4, 0, 9});
    b->transform().SetPosition({1.5f, 0, 9});
    double startAt = -1, thrownAt = -1, backAt = -1, endAt = -1;
    bool sawVictim = false;
    for (int i = 0; i < 250 && endAt < 0; ++i) {
        running->Frame(kFrame);
        const double t = running->clock().time();
        if (startAt < 0 && player().isPlayingAttackAnim) {
            startAt = t;
            sawVictim = true;
            EXPECT_EQ(player().victim.Get(), &a->gameObject());
        }
        if (startAt < 0) continue;
        if (thrownAt < 0 && FlyingProjectiles() > 0) thrownAt = t - startAt;
        // The hand also holds the weapon before the throw, so its return counts only once a
        // projectile has been seen. The end of the animation waits for the throw in the same way.
        if (thrownAt >= 0 && backAt < 0 && player().IsHoldingWeapon()) backAt = t - startAt;
        if (thrownAt >= 0 && endAt < 0 && !player().isPlayingAttackAnim) endAt = t - startAt;
    }
    EXPECT_TRUE(sawVictim);
    // Each step of the sequence ends on the physics step (0.02 s) that reaches it.
    EXPECT_NEAR(thrownAt, 0.23, 0.035);
    EXPECT_NEAR(backAt - thrownAt, 0.4, 0.035) << "the hand is empty for 0.4 s";
    EXPECT_NEAR(endAt, 1.49, 0.06);
}

TEST_F(MsmLaneTest, TouchingDuringTheWindUpCancelsTheThrow) {
    Place("MoveStopMove_ios");
    ChooseFreeAndStart();
    // Three units from `b`, within range, so an attack begins by itself while the player stands
    // still.
    player().transform().SetPosition({-4, 0, 6});
    Run(0.12);
    ASSERT_TRUE(player().isPlayingAttackAnim);
    script().Hold({270, 480});
    // The touch comes about 0.12 s into the attack and the throw would leave at about 0.23 s.
    // Another 0.3 s goes well past that moment, so an uncancelled throw would be in the air.
    Run(0.3);
    EXPECT_FALSE(player().isPlayingAttackAnim);
    EXPECT_EQ(FlyingProjectiles(), 0) << "no projectile leaves";
    EXPECT_EQ(player().ani, Move_Ani_State::Run);
    script().Release();
}

TEST_F(MsmLaneTest, ASwingFrozenByThePlayersDeathDoesNotLandAfterTheRevive) {
    Place("MoveStopMove_dark_ios");
    ChooseFreeAndStart();
    player().SetWeapon(-1, -1, 0.5f, 1.0f);  // the player strikes no one here
    player().transform().SetPosition({0, 0, 5});
    Run(4.2);  // past the quiet period
    // Only `b` is woken; the other bots stay frozen, so any hit on the player would be its own.
    b->SetEnabled(true);
    b->thisAgent->SetEnabled(true);
    b->transform().SetPosition({0, 0, 7});
    ASSERT_TRUE(RunUntil(
        [&] {
            // The mark is renewed at each check because the hunter loop may take it away with a
            // new draw. Phase 1 is the wind-up, the only moment in which the death can freeze a
            // swing that has not landed.
            b->playerHunter = true;
            return b->attackPhase() == 1 && b->victim.Get() == &player().gameObject();
        },
        20.0));
    ASSERT_TRUE(player().SetDied());  // the bot's swing stands frozen in its wind-up
    Run(2.1);
    ASSERT_TRUE(MsmStubRevive::Accept());
    EXPECT_EQ(b->attackPhase(), 0) << "called off";
    // Long enough for the swing to land if it had merely been resumed. The revive starts a new
    // quiet period, so no fresh attack can be mistaken for the old one.
    Run(1.0);
    EXPECT_FALSE(player()._isDead) << "nothing lands in the quiet period after a revive";
}

TEST_F(MsmLaneTest, TheMeleeSwingShowsItsZoneFrom015To05Seconds) {
    Place("MoveStopMove_dark_ios");
    ChooseFreeAndStart();
    // `a` is 1.5 units away and inside the 1.8 of the free weapon in this variant, while `b` at
    // 2.5 is not.
    player().transform().SetPosition({-6.5f, 0, 9});
    double on = -1, off = -1;
    const double t0 = running->clock().time();
    while (running->clock().time() - t0 < 1.0) {
        running->Frame(kFrame);
        engine::GameObject* w = player()._curWeapon.Get();
        const bool shown = w != nullptr && w->transform().GetChild(0)->gameObject().activeSelf();
        const double t = running->clock().time() - t0;
        // Only the first showing and the first hiding after it are recorded, so a later swing
        // within the second can't overwrite the times.
        if (shown && on < 0) on = t;
        if (!shown && on >= 0 && off < 0) off = t;
    }
    EXPECT_NEAR(on, 0.15, 0.05);
    EXPECT_NEAR(off, 0.5, 0.05);
    EXPECT_FALSE(player()._isDead);
}

TEST_F(MsmLaneTest, TheRunningStepsStopHalfASecondAfterTheLastRunOnly) {
    Place("MoveStopMove_ios");
    ChooseFreeAndStart();
    player().transform().SetPosition({0, 0, 0});
    engine::GameObject& steps = player().Run->gameObject();
    script().Hold({270, 480});
    Run(0.2);
    EXPECT_TRUE(steps.activeSelf());
    script().Release();
    // Still under the half second, so the steps go on although the finger is up.
    Run(0.3);
    EXPECT_TRUE(steps.activeSelf());
    script().Hold({270, 480});
    // By the end of this run 0.7 s have passed since the first release, so a stop that had not
    // been called off would have hidden the steps.
    Run(0.4);  // a stop planned by the earlier release would cut in here
    EXPECT_TRUE(steps.activeSelf());
    script().Release();
    Run(0.6);
    EXPECT_FALSE(steps.activeSelf());
}

TEST_F(MsmLaneTest, HoldingStillRunsStraightOnAndThePlayerNeverFloats) {
    Place("MoveStopMove_ios");
    ChooseFreeAndStart();
    player().transform().SetPosition({0, 0.5f, -2});
    // A turn of 90 degrees faces along x. The touch stays where it began and gives no direction,
    // so the player must run on that way and hold z at -2.
    player().tran_Rotate->transform().SetLocalEulerAngles({0, 90, 0});
    script().Hold({270, 480});
    Run(0.5);
    const Vec3 p = player().transform().position();
    EXPECT_GT(p.x, 1.5f) << "on along its old facing";
    EXPECT_NEAR(p.z, -2.0f, 0.05f);
    // The player was placed half a unit above the ground on purpose and has to be brought down
    // while running.
    EXPECT_LE(p.y, 0.1f);
    // The finger is now 120 pixels above the point where it went down. That gives a direction, so
    // the facing turns from x to z.
    script().Hold({270, 600});  // dragged up the screen: away from the camera
    Run(0.3);
    EXPECT_GT(player().tran_Rotate->transform().forward().z, 0.9f);
    script().Release();
}

}  // namespace
}  // namespace game::test
