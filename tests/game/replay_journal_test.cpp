// The run kept in memory for "Save last game replay": what the saved text holds (the run from its
// start up to the end of the last finished level, nothing after), when saving is refused, and
// the journal's bounds (a steady frame adds nothing; a run past the limit stops keeping).

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "app/replay.h"
#include "platform/core/engine.h"
#include "platform/core/wall_clock.h"
#include "platform/input/input_system.h"
#include "tests/support/temp_folder.h"

namespace game::test {
namespace {

class ReplayJournalTest : public ::testing::Test {
  protected:
    void TearDown() override {
        owned.reset();
        engine::WallClock::Override({});  // the system clock again for the tests after
    }
    void Start(std::size_t limit = app::Recorder::kJournalLimit,
               const std::filesystem::path& file = {}) {
        engine::InputSystem::Install(engine);
        app::ReplayHeader header;
        header.version = "test";
        header.seed = 9;
        header.levels = 5;  // the run's own limit; a saved level replaces it
        header.clock = {2026, 3, 4, 5, 6, 7};
        header.files = {{"prefs.json", "{}"}};
        app::Recorder::Sinks sinks{.file = file, .journal = true, .journalLimit = limit};
        sinks.calendar = [this] { return calendar; };
        recorder = app::Recorder::Start(engine, header, sinks, nullptr);
        ASSERT_NE(recorder, nullptr);
    }
    void Tap(float x) {
        engine.Get<engine::InputSystem>()->SetPointer(true, {x, 10});
        engine.Get<engine::InputSystem>()->SetPointer(false, {x, 10});
    }
    void Frames(int count, double dt = 1.0 / 90.0) {
        for (int i = 0; i < count; ++i)
            engine.Frame(dt);
    }
    // The saved text read back as a recording.
    std::optional<app::Replay> Saved() {
        std::string why;
        const std::optional<std::string> text = recorder->LastLevelText(&why);
        if (!text) return std::nullopt;
        const std::filesystem::path file = folder.Path() / "saved.jsonl";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << *text;
        return app::LoadReplay(file, &why);
    }
    std::string Why() {
        std::string why;
        EXPECT_FALSE(recorder->LastLevelText(&why));
        return why;
    }

    test_support::TempFolder folder{"sd-journal"};
    std::unique_ptr<engine::Engine> owned = std::make_unique<engine::Engine>();
    engine::Engine& engine = *owned;
    app::Recorder* recorder = nullptr;
    engine::CalendarTime calendar{2026, 3, 4, 5, 6, 7};
};

TEST_F(ReplayJournalTest, TheSavedLevelRunsFromTheStartToTheEndOfTheLastFinishedLevel) {
    Start();
    EXPECT_EQ(Why(), "no level has finished yet");
    Tap(1);
    Frames(10);
    recorder->LevelEnded("First");  // at frame 10
    Tap(2);
    Frames(5, 1.0 / 60.0);
    calendar.second = 8;
    Frames(5);
    EXPECT_EQ(engine::WallClock::Now().second, 8);  // read at frame 20
    calendar.second = 9;
    EXPECT_EQ(engine::WallClock::Now().second, 8);  // one reading a frame
    Tap(3);
    Frames(5);
    recorder->LevelEnded("Second");  // at frame 25
    Tap(4);                          // after the last finished level: not in the saved text
    Frames(5, 1.0 / 30.0);
    EXPECT_EQ(engine::WallClock::Now().second, 9);  // read at frame 30

    const std::optional<app::Replay> saved = Saved();
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->complete);
    EXPECT_EQ(saved->lastFrame, 25u);
    EXPECT_EQ(saved->header.levels, 2);
    EXPECT_EQ(saved->header.seed, 9u);
    EXPECT_EQ(saved->header.files.at("prefs.json"), "{}");
    // Each tap is a press and a release at x = 1, 2, 3, in the frames they reached.
    struct Press {
        std::uint64_t frame;
        float x;
        bool down;
    };
    const Press presses[] = {{1, 1, true},   {1, 1, false}, {11, 2, true},
                             {11, 2, false}, {21, 3, true}, {21, 3, false}};
    ASSERT_EQ(saved->entries.size(), std::size(presses));
    for (std::size_t i = 0; i < std::size(presses); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(saved->entries[i].frame, presses[i].frame);
        EXPECT_EQ(saved->entries[i].input.position.x, presses[i].x);
        EXPECT_EQ(saved->entries[i].input.down, presses[i].down);
    }
    const std::vector<std::pair<std::uint64_t, double>> steps = {
        {1, 1.0 / 90.0}, {11, 1.0 / 60.0}, {16, 1.0 / 90.0}};
    EXPECT_EQ(saved->steps, steps);
    // The calendar as the game would have read it at each frame.
    EXPECT_EQ(app::CalendarAt(*saved, 19).second, 7);
    EXPECT_EQ(app::CalendarAt(*saved, 20).second, 8);
    EXPECT_EQ(app::CalendarAt(*saved, 25).second, 8);
    EXPECT_EQ(saved->clocks.size(), 1u);
}

TEST_F(ReplayJournalTest, SteadyFramesAddNothingAndARunPastTheLimitStopsKeeping) {
    Start(64 * 1024);
    Frames(10);
    const std::size_t settled = recorder->journalBytes();
    Frames(2000);  // the same step every frame: one line for all of them
    EXPECT_EQ(recorder->journalBytes(), settled);
    recorder->LevelEnded("First");
    ASSERT_TRUE(Saved());

    // A window's frames each last a little differently: a step a frame, until the limit.
    for (int i = 0; i < 10000 && !recorder->journalFull(); ++i)
        engine.Frame(0.011 + (i % 7) * 1e-5);
    ASSERT_TRUE(recorder->journalFull());
    EXPECT_EQ(recorder->journalBytes(), 0u);  // given back
    EXPECT_EQ(Why(), "this run is too long to keep; start the game again to record");
}

TEST_F(ReplayJournalTest, ASavedReplayLandsInTheReplaysFolderUnderATimeAndTheScene) {
    Start();
    Frames(3);
    recorder->LevelEnded("Race/One");
    const std::filesystem::path data = folder.Path() / "data";
    const app::SavedReplay first = recorder->SaveLastLevel(data);
    const app::SavedReplay second = recorder->SaveLastLevel(data);
    ASSERT_TRUE(first.ok) << first.message;
    ASSERT_TRUE(second.ok) << second.message;
    EXPECT_NE(first.file, second.file);  // two saves in one second keep both
    for (const app::SavedReplay* s : {&first, &second}) {
        EXPECT_EQ(s->file.parent_path(), data / "replays");
        EXPECT_NE(s->file.filename().string().find("-Race_One"), std::string::npos);
        EXPECT_EQ(s->message, "Replay saved in replays/\n" + s->file.filename().string());
        EXPECT_FALSE(std::filesystem::exists(s->file.string() + ".tmp"));
        std::string why;
        EXPECT_TRUE(app::LoadReplay(s->file, &why)) << why;
    }

    // A data folder where the replays folder cannot be made.
    std::ofstream(folder.Path() / "file") << "x";
    const app::SavedReplay refused = recorder->SaveLastLevel(folder.Path() / "file");
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message.rfind("Could not save", 0), 0u) << refused.message;
}

// Input that arrives after the last frame that ran (a window's focus lost as it closes, a press
// made in the last frame) never took effect: the file ends with that frame and reads back.
TEST_F(ReplayJournalTest, TheFileEndsWithTheLastFrameThatRan) {
    const std::filesystem::path file = folder.Path() / "run.jsonl";
    Start(app::Recorder::kJournalLimit, file);
    Tap(1);
    Frames(5);
    Tap(2);                              // for frame 6, which never runs
    engine.SendApplicationFocus(false);  // between frames: frame 6 too
    owned.reset();
    std::string why;
    const std::optional<app::Replay> replay = app::LoadReplay(file, &why);
    ASSERT_TRUE(replay) << why;
    EXPECT_TRUE(replay->complete);
    EXPECT_EQ(replay->lastFrame, 5u);
    ASSERT_EQ(replay->entries.size(), 2u);  // the first tap's press and release
    EXPECT_EQ(replay->entries.back().frame, 1u);
}

}  // namespace
}  // namespace game::test
