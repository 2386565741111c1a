// The whole candy-carving scene, played headless through the input layer.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/candy_carving/candy_scene_fixture.h"

#include "common/ui_helpers.h"
#include "minigames/candy_carving/autopilot.h"
#include "minigames/candy_carving/candy_settings.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/storage/asset_folder.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "shell/core/sound.h"
#include "shell/kit/scene_settings.h"
#include "shell/scene_manager.h"

namespace game::test {
namespace {

// Plays the scene from outside: a test launches it with a pilot and a season, runs it for some
// seconds, taps pieces, then reads the controller, the clock and the stub popups. Most state
// checked is static, such as the miss count, the end flags and the popups' show counters, so loops
// that launch several times clear the counters and drop the running engine between rounds. Taps
// count only once the candy is playable, so tests that carve by hand call WaitUntilPlayable first.
// An empty reference counts as not shown.
bool Shown(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeInHierarchy();
}

// CANDY_WRITE_SETTINGS=<path> writes the defaults there first (to refresh the shipped file).
TEST(CandySettingsFile, TheShippedFileLoadsWithoutErrorsAndMatchesTheDefaults) {
    // An empty value is treated like an unset variable, so no file is written for it.
    if (const char* out = std::getenv("CANDY_WRITE_SETTINGS"); out != nullptr && *out != '\0') {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the settings are read below.
        std::ofstream(out) << DumpSceneSettings(CandySettings{});
    }
    const std::optional<nlohmann::json> file = ReadSceneSettingsFile("Tachkeo_reskin");
    ASSERT_TRUE(file.has_value()) << "assets/scenes/Tachkeo_reskin.json is missing or damaged";
    CandySettings loaded;
    EXPECT_EQ(ApplySceneSettings(*file, "Tachkeo_reskin", loaded), 0);
    // Both sides go through the same dump, so the spacing of the file on disk cannot make them
    // differ.
    EXPECT_EQ(DumpSceneSettings(loaded), DumpSceneSettings(CandySettings{}))
        << "the shipped file is not the defaults";
}

TEST_F(CandySceneTest, TheBoxOpensOnOneCandyOfTheSeasonWithItsClock) {
    struct Case {
        int season;
        const char* clock;
        int firstCandy;
    };
    for (const Case c : {Case{0, "00:30", 0}, Case{1, "00:20", 3}, Case{3, "00:20", 3}}) {
        // Several seeds vary the draw, so the range check below is tried on more than one pick per
        // season.
        for (std::uint64_t s : {1u, 2u, 3u, 4u}) {
            seed = s;
            // The global generator is seeded before the launch, so that random choices made while
            // the scene starts follow from the seed.
            engine::Random::Global().Seed(s);
            Launch(Pilot::Person, c.season);
            Run(0.1);
            SCOPED_TRACE("season " + std::to_string(c.season) + " seed " + std::to_string(s));
            const int chosen = RandomScene::ins->chosen();
            EXPECT_GE(chosen, c.firstCandy);
            // A season draws from three candies in a row: 0 to 2 in the first, 3 to 5 in the later
            // ones.
            EXPECT_LT(chosen, c.firstCandy + 3);
            int shown = 0;
            for (const auto& candy : RandomScene::ins->candies)
                shown += candy->activeSelf();
            // Each active candy adds 1 to the sum, so this rules out both an empty box and two
            // candies on top of each other.
            EXPECT_EQ(shown, 1);
            EXPECT_EQ(form().txt_Time->text, c.clock);
            EXPECT_TRUE(clock().box->GetBool("openBox"));
            EXPECT_EQ(Controller::deadCount, c.season > 0 ? 2 : 3);
            EXPECT_FALSE(Controller::isPlayable) << "not in the first 1.5 s";
            EXPECT_EQ(pieces().outline.size(), c.season > 0 ? 32u : 24u);
            for (const auto& p : pieces().outline)
                EXPECT_EQ(p->tag(), "vien");
            for (const auto& p : pieces().waste)
                EXPECT_EQ(p->tag(), "out");
            ASSERT_EQ(pieces().inside.size(), 1u);
            EXPECT_EQ(pieces().inside[0]->tag(), "inSide");
            const SoundObject* music = running->world().Find("Music")->GetComponent<SoundObject>();
            ASSERT_NE(music, nullptr);
            EXPECT_TRUE(music->source()->isPlaying());
            EXPECT_TRUE(music->source()->loop);
            // Ends this engine before the next round launches its own.
            running.reset();
        }
    }
}

TEST_F(CandySceneTest, TapsInTheFirstSecondAndAHalfDoNothing) {
    Launch(Pilot::Person, 0, 0);
    Run(0.6);
    engine::GameObject& piece = *pieces().outline[3];
    Tap(piece);
    // This tap would be a miss if it were accepted, so both kinds of tap are tried while the candy
    // is locked.
    TapInside();
    // The waits add up to 1.1 s, which leaves the next tap still short of the 1.5 s mark.
    Run(0.5);
    Tap(piece);
    EXPECT_FALSE(Controller::isPlayable);
    EXPECT_EQ(piece.tag(), "vien");
    EXPECT_EQ(Controller::missCount, 0);
    EXPECT_EQ(controller().piecesBroken, 0);
    WaitUntilPlayable();
    Tap(piece);
    EXPECT_EQ(piece.tag(), "fallen") << "from 1.5 s on, a tap breaks it";
}

TEST_F(CandySceneTest, ARingShowsWhereToTapUntilTheFirstTap) {
    Launch(Pilot::Person, 0, 2);
    Run(0.5);
    EXPECT_FALSE(Shown(form().obj_TapHint)) << "not before the candy can be carved";
    WaitUntilPlayable();
    Run(0.1);
    ASSERT_TRUE(Shown(form().obj_TapHint));
    // The ring sits over an outline piece: the screen point under it hits one.
    const engine::Vec2 at =
        RectOf(*form().obj_TapHint->GetComponent<engine::Image>()).anchoredPosition;
    // The ring's position is in canvas units measured from the middle of the canvas, so the canvas
    // size is needed to turn it into pixels.
    const engine::Rect area =
        SceneManager::ins->formCanvas->GetComponent<engine::Canvas>()->RootFrame().local;
    const engine::Vec2 size{area.width, area.height};
    // Dividing by the size gives -0.5 to 0.5, and adding 0.5 moves the zero to the edge. A ring at
    // the middle (0, 0) lands on pixel (270, 480) of the 540 by 960 screen.
    const engine::Vec2 screen{(at.x / size.x + 0.5f) * 540.0f, (at.y / size.y + 0.5f) * 960.0f};
    const engine::Ray ray = engine::Camera::main()->ScreenPointToRay(screen);
    const auto hit = engine::Physics::Raycast(ray.origin, ray.direction);
    ASSERT_TRUE(hit && hit->collider);
    EXPECT_EQ(hit->collider->gameObject().tag(), "vien");
    script().Tap(screen);
    Run(0.1);
    EXPECT_FALSE(Shown(form().obj_TapHint)) << "gone with the instruction";
}

TEST_F(CandySceneTest, AnOutlineTapBreaksThePieceOffAndAShapeTapIsAMiss) {
    Launch(Pilot::Person, 0, 1);
    WaitUntilPlayable();
    EXPECT_TRUE(Shown(controller().instruction));
    engine::GameObject& piece = *pieces().outline[5];
    // The Ref turns empty when the object is destroyed, while the plain reference would dangle. It
    // is what lets the test ask later whether the piece is gone.
    const engine::Ref<engine::GameObject> kept(piece);
    Tap(piece);
    EXPECT_FALSE(Shown(controller().instruction)) << "the first tap hides the hint";
    EXPECT_EQ(piece.tag(), "fallen");
    EXPECT_EQ(controller().lastHit.Get(), &piece);
    // Without its collider a falling piece can no longer be hit by a tap's ray, and with a body
    // that is not kinematic, physics moves it.
    EXPECT_EQ(piece.GetComponent<engine::MeshCollider>(), nullptr);
    EXPECT_FALSE(piece.GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_TRUE(controller().crackSound->source()->isPlaying());
    EXPECT_EQ(controller().crackSound->source()->clip->name(), "candy_snap");
    const float y = piece.transform().position().y;
    Run(1.0);
    // The plain reference is used on the next line, so the piece must be known to exist still.
    ASSERT_TRUE(kept);
    EXPECT_LT(piece.transform().position().y, y) << "it falls away";
    Run(2.0);
    EXPECT_FALSE(kept) << "and is gone once out of sight";

    // The shape itself: a miss, felt even with vibration switched off.
    DataManager::ins->gameSave.isVibrate = false;
    // Counted after the setting is switched off, so the one extra buzz below can come only from
    // the miss.
    const int buzzes = device->VibrationCount();
    TapInside();
    EXPECT_EQ(Controller::missCount, 1);
    EXPECT_EQ(pieces().inside[0]->tag(), "inSide") << "the shape never breaks off";
    EXPECT_EQ(controller().crackSound->source()->clip->name(), "candy_crack");
    EXPECT_EQ(device->VibrationCount(), buzzes + 1);
    EXPECT_TRUE(Shown(controller().warning));
    // Two waits of 0.3 s fall on either side of the half second: shown at 0.3 s, gone at 0.6 s.
    Run(0.3);
    EXPECT_TRUE(Shown(controller().warning));
    Run(0.3);
    EXPECT_FALSE(Shown(controller().warning)) << "the warning shows for half a second";
}

TEST_F(CandySceneTest, MissesCrackTheCandyAndTheLastOneBreaksItAndOffersARevive) {
    struct Case {
        int season;
        std::vector<candy::CandyState> afterEachMiss;
    };
    // The list's length is also the number of misses that breaks the candy: three in the first
    // season, two later.
    const Case cases[] = {
        {0, {candy::CandyState::Crack1, candy::CandyState::Crack2, candy::CandyState::Broken}},
        {1, {candy::CandyState::Crack1, candy::CandyState::Broken}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("season " + std::to_string(c.season));
        CandyStubRevive::shows = 0;
        Launch(Pilot::Person, c.season);
        WaitUntilPlayable();
        for (std::size_t k = 0; k < c.afterEachMiss.size(); ++k) {
            // Checked ahead of each tap, so a revive offered one miss too early fails here.
            EXPECT_EQ(CandyStubRevive::shows, 0) << "before miss " << k + 1;
            TapInside();
            Run(0.7);
            EXPECT_EQ(controller().candy->shown(), c.afterEachMiss[k]) << "after miss " << k + 1;
        }
        EXPECT_EQ(CandyStubRevive::shows, 1);
        EXPECT_EQ(CandyStubEndGame::shows, 0);
        EXPECT_TRUE(Controller::isEnd);
        // The offer uses up the flag until a revive sets it again, so one break cannot open the
        // popup twice.
        EXPECT_FALSE(Controller::canShowRev);
        EXPECT_FALSE(Shown(clock().timerPanel)) << "the clock hides while the candy is broken";
        running.reset();
    }
}

TEST_F(CandySceneTest, ABreakWithThreeSecondsLeftOffersARevive_WithTwoItIsALoss) {
    struct Case {
        int secondsLeft;
        int revives, ends;
    };
    for (const Case c : {Case{3, 1, 0}, Case{2, 0, 1}, Case{1, 0, 1}}) {
        SCOPED_TRACE(std::to_string(c.secondsLeft) + " s left");
        CandyStubRevive::shows = 0;
        CandyStubEndGame::shows = 0;
        Launch(Pilot::Person, 1);
        WaitUntilPlayable();
        TapInside();
        // The clock is set by hand between the two misses. In season 1 the second one breaks the
        // candy, so the break finds the wanted number of seconds left.
        CountDownv2::temp = c.secondsLeft;
        TapInside();
        Run(0.7);
        EXPECT_EQ(CandyStubRevive::shows, c.revives);
        EXPECT_EQ(CandyStubEndGame::shows, c.ends);
        if (c.ends > 0) {
            EXPECT_FALSE(CandyStubEndGame::win);
            Run(0.1);
            EXPECT_TRUE(controller().crumbled());
            // The clock then runs out as well: still one report.
            Run(4.0);
            EXPECT_EQ(CandyStubEndGame::shows, 1);
            // The popup's counter and the controller's own count are checked apart, so a second
            // report that opened no popup would still show.
            EXPECT_EQ(controller().endReports, 1);
        }
        running.reset();
    }
}

TEST_F(CandySceneTest, ARevivedCandyIsWholeAgainAndCanBeOfferedAnotherRevive) {
    Launch(Pilot::Person, 1, 4);
    WaitUntilPlayable();
    // Also the index of the first piece still in place, which is tapped after the revive.
    const std::size_t broken = 4;
    for (std::size_t k = 0; k < broken; ++k)
        Tap(*pieces().outline[k]);
    TapInside();
    TapInside();
    Run(0.7);
    ASSERT_EQ(CandyStubRevive::shows, 1);
    const int frozen = CountDownv2::temp;
    Run(2.0);
    EXPECT_EQ(CountDownv2::temp, frozen) << "the popup pauses the clock";
    revivePopup().Revive();
    Run(0.1);
    EXPECT_EQ(Controller::missCount, 0);
    EXPECT_FALSE(Controller::isEnd);
    EXPECT_TRUE(Controller::canShowRev);
    EXPECT_EQ(controller().candy->shown(), candy::CandyState::Full);
    EXPECT_TRUE(Shown(controller().instruction));
    EXPECT_TRUE(Shown(clock().timerPanel));
    // Season 1 has 32 outline pieces, so 28 must remain after four are broken off.
    EXPECT_EQ(pieces().OutlineLeft(), static_cast<int>(pieces().outline.size() - broken))
        << "the pieces already off stay off";
    // A little over a second, enough for the clock to tick at least once.
    Run(1.1);
    EXPECT_LT(CountDownv2::temp, frozen) << "the clock runs again";
    // Carving goes on; a second break offers a second revive.
    Tap(*pieces().outline[broken]);
    EXPECT_EQ(pieces().outline[broken]->tag(), "fallen");
    TapInside();
    TapInside();
    Run(0.7);
    EXPECT_EQ(CandyStubRevive::shows, 2);
    EXPECT_EQ(CandyStubEndGame::shows, 0);
}

TEST_F(CandySceneTest, TheRevivePopupWaitsForTheFingerThatBrokeTheCandy) {
    Launch(Pilot::Person, 1);
    WaitUntilPlayable();
    TapInside();
    const auto point = PointOn(*pieces().inside.front());
    ASSERT_TRUE(point.has_value());
    script().Hold(*point);  // the second miss, and the finger stays down
    // Elsewhere 0.7 s is enough for the popup to open, so after 1.5 s the finger is what holds it
    // back.
    Run(1.5);
    EXPECT_TRUE(Controller::isEnd) << "broken";
    EXPECT_EQ(CandyStubRevive::shows, 0) << "no popup under a finger still down";
    script().Release();
    Run(0.1);
    EXPECT_EQ(CandyStubRevive::shows, 1);
}

TEST_F(CandySceneTest, ABreakWhoseReviveIsRefusedEndsTheAttempt) {
    Launch(Pilot::Person, 1);
    WaitUntilPlayable();
    // The shell has already decided the result (its popup is up): no revive can open.
    MiniGameSession::Current()->MarkDecided(false);
    TapInside();
    TapInside();
    Run(0.7);
    EXPECT_EQ(CandyStubRevive::shows, 0);
    // An offer is counted even when the popup is refused, which is how the test tells a refused
    // revive from one never asked for.
    EXPECT_EQ(controller().reviveOffers, 1);
    EXPECT_EQ(controller().endReports, 1) << "the broken candy is the end, not a wait";
    EXPECT_FALSE(controller().lastEndWin);
    EXPECT_TRUE(Controller::isEnd);
}

TEST_F(CandySceneTest, TheOtherReviveEntryRestoresToo) {
    Launch(Pilot::Person, 1);
    WaitUntilPlayable();
    TapInside();
    TapInside();
    Run(0.7);
    ASSERT_TRUE(Controller::isEnd);
    // Calls the controller directly instead of going through the popup, and must leave the same
    // state behind.
    controller().ReviveTachkeoMDZ();
    Run(0.1);
    EXPECT_FALSE(Controller::isEnd);
    EXPECT_EQ(Controller::missCount, 0);
    EXPECT_TRUE(Controller::canShowRev);
    Tap(*pieces().outline[0]);
    EXPECT_EQ(pieces().outline[0]->tag(), "fallen") << "the candy is playable again";
}

TEST_F(CandySceneTest, WastePiecesAloneNeverWin) {
    Launch(Pilot::Person, 0, 2);
    WaitUntilPlayable();
    for (const auto& piece : pieces().waste) {
        // A reference may have turned empty if its piece was destroyed, so it is tested before
        // use.
        if (piece) Tap(*piece);
    }
    // Longer than the one second between a win and its report, so a wrong win would have shown its
    // popup by now.
    Run(1.5);
    EXPECT_FALSE(Controller::isWin);
    EXPECT_EQ(CandyStubEndGame::shows, 0);
    EXPECT_EQ(pieces().OutlineLeft(), static_cast<int>(pieces().outline.size()));
}

TEST_F(CandySceneTest, TheWinHappensOnceAndIsReportedASecondLater) {
    Launch(Pilot::Person, 0, 0);
    WaitUntilPlayable();
    // The argument is how many outline pieces to leave in place, so the tap below on the last one
    // completes the shape.
    TapOutline(1);
    const int brokenBefore = controller().piecesBroken;
    EXPECT_FALSE(Controller::isWin) << "one outline piece is still in place";
    Tap(*pieces().outline.back());
    EXPECT_TRUE(Controller::isWin);
    EXPECT_EQ(CandyStubEndGame::shows, 0);
    const std::size_t waste = pieces().waste.size();
    EXPECT_EQ(controller().outSide.size(), waste) << "the waste falls away";
    for (const auto& piece : pieces().waste)
        EXPECT_EQ(piece->tag(), "fallen");
    // The two waits bracket the delay: no report after 0.8 s, one after 1.1 s.
    Run(0.8);
    EXPECT_EQ(CandyStubEndGame::shows, 0);
    Run(0.3);
    EXPECT_EQ(CandyStubEndGame::shows, 1);
    EXPECT_TRUE(CandyStubEndGame::win);
    Run(3.0);
    EXPECT_EQ(controller().winsScheduled, 1) << "one win, not one per frame";
    EXPECT_EQ(controller().endReports, 1);
    // One for the last outline piece and one for each waste piece. None of the waste was tapped,
    // so all of it was still there to fall at the win.
    EXPECT_EQ(controller().piecesBroken, brokenBefore + 1 + static_cast<int>(waste))
        << "the waste fell once";
    EXPECT_EQ(CandyStubEndGame::shows, 1);
    EXPECT_TRUE(clock().stoppedByWin);
}

TEST_F(CandySceneTest, AWinInTheLastSecondStaysAWin) {
    Launch(Pilot::Person, 1, 3);
    WaitUntilPlayable();
    TapOutline(1);
    // Reaching 0 is not yet the loss: the candy can still be carved while the clock shows 00:00.
    // The 25 s limit outlasts the 20 s clock.
    ASSERT_TRUE(RunUntil([] { return CountDownv2::temp == 0; }, 25.0));
    EXPECT_EQ(form().txt_Time->text, "00:00");
    Tap(*pieces().outline.back());
    ASSERT_TRUE(Controller::isWin);
    // Covers both the delayed win report and the tick that would otherwise have ended the attempt.
    Run(2.0);
    EXPECT_EQ(CandyStubEndGame::shows, 1);
    EXPECT_TRUE(CandyStubEndGame::win) << "the clock ran out before the win report";
    EXPECT_TRUE(controller().lastEndWin);
    EXPECT_EQ(CountDownv2::temp, 0) << "the clock stopped at the win";
}

TEST_F(CandySceneTest, TheLastSecondsSoundStartsAtTenAndHoldsWhileTheCandyIsBroken) {
    Launch(Pilot::Person, 1, 4);
    WaitUntilPlayable();
    SoundObject& beep = *clock().countDown5s;
    // From 20 down to 11 takes about nine seconds, so 12 is a limit with room to spare; the next
    // wait is for a single tick.
    ASSERT_TRUE(RunUntil([] { return CountDownv2::temp == 11; }, 12.0));
    EXPECT_FALSE(beep.source()->isPlaying());
    ASSERT_TRUE(RunUntil([] { return CountDownv2::temp == 10; }, 1.2));
    Run(0.05);
    EXPECT_TRUE(beep.source()->isPlaying());
    EXPECT_EQ(form().txt_Time->text, "00:10");
    TapInside();
    TapInside();
    Run(0.7);
    // Paused, not stopped: the revive below must resume the same sound.
    EXPECT_TRUE(beep.source()->isPaused()) << "the candy broke: the warning sound holds";
    revivePopup().Revive();
    Run(0.1);
    EXPECT_FALSE(beep.source()->isPaused()) << "and goes on after the revive";
}

TEST_F(CandySceneTest, WhenTheClockRunsOutTheAttemptIsLost) {
    Launch(Pilot::Person, 1, 5);
    WaitUntilPlayable();
    TapOutline(3);
    ASSERT_TRUE(RunUntil([] { return CandyStubEndGame::shows > 0; }, 25.0));
    EXPECT_FALSE(CandyStubEndGame::win);
    EXPECT_TRUE(Controller::isEnd);
    EXPECT_FALSE(CountDownv2::isCounting);
    EXPECT_FALSE(Shown(clock().timerPanel));
    EXPECT_FALSE(Shown(controller().instruction));
    // TapOutline(3) left three pieces, the last one among them, so this tap aims at a piece that
    // could still have been broken off.
    const auto left = pieces().outline[pieces().outline.size() - 1];
    Tap(*left);
    EXPECT_EQ(left->tag(), "vien") << "no carving after the end";
}

TEST_F(CandySceneTest, TheAutopilotCarvesTheShapeOut) {
    Launch(Pilot::Autopilot, 0);
    // The limit is a little past the 30 s clock, so a slow pilot ends in a reported loss that the
    // next check catches.
    ASSERT_TRUE(RunUntil([] { return CandyStubEndGame::shows > 0; }, 32.0));
    EXPECT_TRUE(CandyStubEndGame::win);
    EXPECT_EQ(Controller::missCount, 0);
    EXPECT_EQ(CandyStubRevive::shows, 0);
    const auto* pilot = controller().GetComponent<CandyAutopilot>();
    ASSERT_NE(pilot, nullptr);
    std::printf("autopilot: %d taps, %d s left\n", pilot->taps, CountDownv2::temp);
}

TEST_F(CandySceneTest, TheCarelessPlayerBreaksTheCandyAndLoses) {
    Launch(Pilot::Careless, 0);
    ASSERT_TRUE(RunUntil([] { return CandyStubRevive::shows > 0; }, 20.0));
    // At least, not exactly: the check needs the limit to be reached, not a precise count.
    EXPECT_GE(Controller::missCount, Controller::deadCount);
    EXPECT_FALSE(Controller::isWin);
    // Giving up must lead to the end popup by itself, with no more taps from the test.
    revivePopup().GiveUp();
    ASSERT_TRUE(RunUntil([] { return CandyStubEndGame::shows > 0; }, 3.0));
    EXPECT_FALSE(CandyStubEndGame::win);
    Run(0.1);
    EXPECT_TRUE(controller().crumbled()) << "the broken candy falls apart";
    // A miss never breaks the shape off, but the crumbling at the end takes it down with the rest.
    EXPECT_EQ(pieces().inside[0]->tag(), "fallen");
    Run(1.0);
    EXPECT_FALSE(Controller::isWin) << "no outline left, but nothing is won after the end";
    // Crumbling clears the outline, the same condition that wins during play, so the win must be
    // barred once the attempt has ended.
    EXPECT_EQ(controller().winsScheduled, 0);
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// The autopilot over twenty seeds in the first season and in a later one: it must carve the
// first season's candies nearly always; the later figure is printed.
TEST_F(CandySceneTest, TheAutopilotWinsNearlyEverySeed) {
    for (const int season : {0, 1}) {
        int wins = 0, revives = 0;
        for (std::uint64_t s = 1; s <= 20; ++s) {
            // The counters are static and outlive the engine. A value left from the last seed
            // would end the wait below at once.
            CandyStubEndGame::shows = 0;
            CandyStubRevive::shows = 0;
            engine::Random::Global().Seed(s);
            Launch(Pilot::Autopilot, season);
            const bool ended = RunUntil([] { return CandyStubEndGame::shows > 0; }, 34.0);
            // The win flag may still hold an earlier seed's result, so it counts only when this
            // run has reached its end popup.
            wins += ended && CandyStubEndGame::win;
            revives += CandyStubRevive::shows;
            running.reset();
        }
        std::printf("autopilot, season %d: %d of 20 seeds won, %d revives\n", season + 1, wins,
                    revives);
        // Only the first season has a required score, 19 of 20. For season 1 the wins are just
        // printed, but the check on revives below holds for both.
        if (season == 0) {
            EXPECT_GE(wins, 19);
        }
        EXPECT_EQ(revives, 0) << "the autopilot never taps the shape";
    }
}

}  // namespace
}  // namespace game::test
