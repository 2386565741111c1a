// The glass game's rules apart from the scene: level sizes, pane and landing choices, the
// clock's text, swipe steering, the fall camera's zoom, the events and the persistent record.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "minigames/glass_bridge/glass_events.h"
#include "minigames/glass_bridge/glass_rules.h"
#include "platform/storage/file_ops.h"

namespace GlassGame3 {
namespace {

// Checks the rules as plain calls with fixed numbers, so no scene or random source takes part.
// Where a rule has many cases, a test walks a table of inputs with the expected results beside
// them and names the row in its failure message. The event tests use the address of a local
// variable as a listener's key. The record tests work first on text alone and then, through a
// fixture with its own temporary directory, on the file that holds it.
struct LevelCase {
    int seasons;
    UserData data;
    LevelData expected;
    int expectedCurrentLevel;
};

// Sizes start at 2 and grow by a step per season, bots and ground each under their own cap. The
// expected pairs list bots first: the odd record in season 1 gives 2 + 5 = 7 for both, the bots
// are cut to 6, and the result is {6, 7}. The wide one in season 4 gives 2 + 3 * 4 = 14 for the
// ground, under its cap of 30, while the bots stop at 3.
TEST(GlassRules, LevelSizeGrowsWithTheSeasonUpToTheRecordsLimits) {
    const UserData defaults;
    UserData odd;  // a record whose numbers must not matter in the first season
    odd.countGroundPerLevel = 5;
    odd.countMaxGround = 20;
    odd.countBotPerLevel = 5;
    odd.countMaxBot = 6;
    odd.currentLevel = 9;
    UserData wide = defaults;
    wide.countGroundPerLevel = 3;
    wide.countMaxGround = 30;
    wide.countMaxBot = 3;
    const LevelCase cases[] = {
        {0, defaults, {2, 2}, 1}, {0, odd, {2, 2}, 9},      {-1, defaults, {2, 2}, 1},
        {1, defaults, {4, 4}, 2}, {2, defaults, {6, 6}, 3}, {3, defaults, {7, 7}, 4},
        {5, defaults, {7, 7}, 6}, {1, odd, {6, 7}, 2},      {4, wide, {3, 14}, 5},
    };
    for (const LevelCase& c : cases) {
        // A copy, since SetupLevelData writes currentLevel back into the record: seasons + 1 from
        // season 1 on, and untouched at 0 or below, which is why the odd record keeps its 9.
        UserData data = c.data;
        const LevelData got = SetupLevelData(data, c.seasons);
        EXPECT_EQ(got.numOfBot, c.expected.numOfBot) << "seasons " << c.seasons;
        EXPECT_EQ(got.numOfGround, c.expected.numOfGround) << "seasons " << c.seasons;
        EXPECT_EQ(data.currentLevel, c.expectedCurrentLevel) << "seasons " << c.seasons;
    }
}

// Draws 5 to 9 break the first pane and 1 to 4 leave it whole. The two calls at the end pin the
// border; by the count alone, another set of five draws would pass too.
TEST(GlassRules, TheFirstPaneBreaksForFiveOfTheNineDraws) {
    int breaks = 0;
    for (int r = 1; r <= 9; ++r)
        breaks += Glass1Breaks(r) ? 1 : 0;
    EXPECT_EQ(breaks, 5);
    EXPECT_FALSE(Glass1Breaks(4));
    EXPECT_TRUE(Glass1Breaks(5));
}

// On an unbroken pair (perfect) the draw decides: 0 to 50 gives child 1 and 51 to 99 gives child
// 0, whatever isGlass1 says. On a broken pair the draw is ignored. There isGlass1 means that the
// first pane is the breaking one, so the bot takes child 1, the second pane, and child 0 when it
// is false.
TEST(GlassRules, BotsGuessOnUnknownPairsAndTakeTheHoldingPaneOnKnownOnes) {
    struct Case {
        bool perfect, isGlass1;
        int draw, child;
    };
    const Case cases[] = {
        {true, true, 0, 1},  {true, true, 50, 1},  {true, false, 51, 0}, {true, false, 99, 0},
        {false, true, 0, 1}, {false, true, 99, 1}, {false, false, 0, 0}, {false, false, 50, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BotTargetChild(c.perfect, c.isGlass1, c.draw), c.child)
            << c.perfect << c.isGlass1 << " draw " << c.draw;
    }
    // Counted over the whole range with isGlass1 false, although child 0 would hold: the border at
    // 50 must not move with an answer the bot cannot know yet.
    int ones = 0;
    for (int draw = 0; draw < 100; ++draw)
        ones += BotTargetChild(true, false, draw);
    EXPECT_EQ(ones, 51) << "51 draws in 100 take the second pane";
}

// The text is the whole seconds left plus one: 74.99 drops to 74 and shows 01:15, while 75.0 shows
// 01:16. A rest below zero counts as zero, so -3 still gives 00:01.
TEST(GlassRules, TheClockShowsTheRestPlusOneInMinutesAndSeconds) {
    const std::pair<float, const char*> cases[] = {
        {75.0f, "01:16"}, {74.99f, "01:15"}, {74.0f, "01:15"}, {59.5f, "01:00"},  {10.0f, "00:11"},
        {0.5f, "00:01"},  {0.0f, "00:01"},   {-3.0f, "00:01"}, {125.5f, "02:06"},
    };
    for (const auto& [rest, text] : cases)
        EXPECT_EQ(FormatClock(rest), text) << rest;
}

// Swipe length is a fraction of the screen along the swipe's axis: 96 / 960 and 54 / 540 are both
// 0.1, and 576 / 1920 is 0.3. A long enough swipe gives a vector of length 1 whatever its size.
// The camera's forward is tilted down, so its vertical part has to be dropped and the rest
// stretched from 0.866 to 1.
TEST(GlassRules, ASwipeSteersAlongItselfInTheCamerasGroundPlane) {
    const engine::Vec3 forward{0, -0.5f, 0.866f};  // looking down the bridge
    const engine::Vec3 right{1, 0, 0};
    struct Case {
        engine::Vec2 delta;
        int width, height;
        engine::Vec3 move;  // where the player goes: minus the steering
        float distance;
    };
    const Case cases[] = {
        {{0, 96}, 540, 960, {0, 0, 1}, 0.1f},
        {{0, -96}, 540, 960, {0, 0, -1}, 0.1f},
        {{54, 0}, 540, 960, {1, 0, 0}, 0.1f},
        {{-54, 0}, 540, 960, {-1, 0, 0}, 0.1f},
        {{0, 576}, 1080, 1920, {0, 0, 1}, 0.3f},
        {{0, 20}, 540, 960, {0, 0, 0}, 20.0f / 960.0f},  // shorter than the smallest swipe
        {{0, 300}, 960, 540, {0, 0, 0}, 0.0f},           // landscape: vertical swipes do not count
    };
    for (const Case& c : cases) {
        // Starts at a value that no row expects, so a call that leaves the distance unwritten
        // fails even in the landscape row, where 0 is right.
        float dis = -1.0f;
        // 0.03 is the smallest swipe that steers. The row with 20 / 960 = 0.021 stays below it:
        // the steering is zero, but the measured distance still comes back.
        const engine::Vec3 v = SwipeSteering({100, 100}, engine::Vec2{100, 100} + c.delta, c.width,
                                             c.height, forward, right, 0.03f, &dis);
        const engine::Vec3 move = -v;
        EXPECT_NEAR(move.x, c.move.x, 1e-4f) << c.delta.x << "," << c.delta.y;
        EXPECT_NEAR(move.y, 0.0f, 1e-4f);
        EXPECT_NEAR(move.z, c.move.z, 1e-4f) << c.delta.x << "," << c.delta.y;
        EXPECT_NEAR(dis, c.distance, 1e-4f) << c.delta.x << "," << c.delta.y;
    }
}

// The angle shrinks by speed * dt per step and stops once it is at or under the floor, without
// being set back to it. At speed 40 one step is 40 / 90 = 0.44, so the last value lies between
// 30.56 and 31.
TEST(GlassRules, TheFallCameraStopsAtItsFloorOrJustBelow) {
    for (const float speed : {5.0f, 12.0f, 40.0f}) {
        float fov = 60.0f;
        // Twenty seconds of steps: the slowest case needs (60 - 31) / 5 = 5.8 of them, and the
        // rest shows that the angle then stays put.
        for (int i = 0; i < 90 * 20; ++i)
            fov = ZoomStep(fov, speed, 1.0f / 90.0f, 31.0f);
        EXPECT_LE(fov, 31.0f) << speed;
        EXPECT_GT(fov, 31.0f - speed / 90.0f - 1e-4f) << speed;
    }
}

// --- events ------------------------------------------------------------------------------

TEST(GlassEvents, OneListenerPerKeyInTheOrderAdded) {
    GlassEvent<int> e;
    std::vector<std::string> heard;
    int a = 0, b = 0;
    EXPECT_TRUE(e.Add(&a, [&](int v) { heard.push_back("a" + std::to_string(v)); }));
    EXPECT_TRUE(e.Add(&b, [&](int v) { heard.push_back("b" + std::to_string(v)); }));
    // A key that already listens is refused and its first callback stays, so the raise below gives
    // a1 and not again1.
    EXPECT_FALSE(e.Add(&a, [&](int v) { heard.push_back("again" + std::to_string(v)); }));
    e.Raise(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1"}));
    EXPECT_EQ(e.count(), 2u);
    e.Remove(&a);
    e.Raise(2);
    EXPECT_EQ(heard.back(), "b2");
    EXPECT_EQ(e.count(), 1u);
    // Three entries have been heard by now: a1, b1 and b2. A raise without listeners adds nothing,
    // so the size stays at 3.
    e.Clear();
    e.Raise(3);
    EXPECT_EQ(heard.size(), 3u);
}

// A listener may change the list while it is being called. One removed before its turn is not
// called any more, and one added waits for the next raise, so adding cannot lengthen the raise
// under way.
TEST(GlassEvents, ChangesWhileRaisingTakeEffectSafely) {
    GlassEvent<> e;
    int first = 0, second = 0, late = 0;
    int ka = 0, kb = 0, kc = 0;
    e.Add(&ka, [&] {
        ++first;
        e.Remove(&kb);                // skipped from now on
        e.Add(&kc, [&] { ++late; });  // first hears the next raise
    });
    e.Add(&kb, [&] { ++second; });
    e.Raise();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(late, 0);
    // The first listener makes the same two changes again: kb is already gone and kc already
    // listens, so late goes up once, not twice.
    e.Raise();
    EXPECT_EQ(first, 2);
    EXPECT_EQ(late, 1);
    e.Add(&ka, [&] { e.Clear(); });  // refused: ka listens already
    EXPECT_EQ(e.count(), 2u);
}

// --- the persistent record ---------------------------------------------------------------

TEST(GlassUserData, RoundTripsEveryField) {
    // The values differ from the defaults, so a field that gets lost on the way and falls back to
    // its default breaks the comparison.
    UserData data;
    data.countGroundPerLevel = 3;
    data.countMaxGround = 11;
    data.countBotPerLevel = 1;
    data.countMaxBot = 5;
    data.currentLevel = 42;
    data.isControl1 = false;
    const std::optional<UserData> back = DecodeUserData(EncodeUserData(data));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, data);
}

TEST(GlassUserData, DamagedOrHostileTextsAreRefused) {
    const std::string good = EncodeUserData(UserData{});
    // Swaps the text of one value in a sound record. The value begins after the key, its two
    // quotes and the colon, hence size + 3, and runs to the next comma or brace. The key must be
    // present, with no space after its colon. Each call works on a copy of good, so changes do not
    // add up.
    auto with = [&](const std::string& key, const std::string& value) {
        std::string text = good;
        const std::size_t at = text.find("\"" + key + "\":");
        const std::size_t from = at + key.size() + 3;
        const std::size_t to = text.find_first_of(",}", from);
        return text.replace(from, to - from, value);
    };
    const std::string cases[] = {
        "",
        "not json",
        "[1,2,3]",
        good.substr(0, good.size() / 2),
        with("countMaxGround", "1000000000"),  // a bridge nobody could build
        with("countMaxGround", "0"),
        with("countMaxBot", "8"),
        with("countBotPerLevel", "-1"),
        with("currentLevel", "-5"),
        with("currentLevel", "\"7\""),
        with("countGroundPerLevel", "2.5"),
        with("isControl1", "1"),
        with("version", "2"),
        "{\"version\":1}",
        good.substr(0, good.size() - 1) + ",\"extra\":1}",
        std::string(200, '[') + std::string(200, ']'),
    };
    // A refusal has to come with its reason, so why is fresh for each text and must not stay
    // empty.
    for (const std::string& text : cases) {
        std::string why;
        EXPECT_FALSE(DecodeUserData(text, &why)) << text;
        EXPECT_FALSE(why.empty()) << text;
    }
}

class GlassUserDataFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the six X's, so it needs an array it may change, not
        // a string literal.
        char pattern[] = "/tmp/sd-glass-data-XXXXXX";
        dir = mkdtemp(pattern);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The stream is a temporary and closes at the end of the statement, so the text is in the file
    // before the loader reads it.
    void Write(const std::string& text) { std::ofstream(dir / "dataGlass2") << text; }
    // Matches by the start of the name, since several kept files in one directory need different
    // endings.
    int FilesAside() const {
        int n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            n += entry.path().filename().string().starts_with("dataGlass2.damaged") ? 1 : 0;
        return n;
    }
    std::filesystem::path dir;
};

TEST_F(GlassUserDataFile, AMissingFileGivesTheDefaultsSavedAtOnce) {
    bool created = false;
    EXPECT_EQ(LoadUserData(dir, &created), UserData{});
    EXPECT_TRUE(created);
    // The file is read back to show that the load itself wrote the defaults; nothing here calls
    // SaveUserData.
    const auto read = engine::file_ops::ReadWholeFile(dir / "dataGlass2");
    ASSERT_EQ(read.status, engine::file_ops::ReadStatus::Ok);
    EXPECT_TRUE(DecodeUserData(read.contents));
}

TEST_F(GlassUserDataFile, AStoredRecordIsReadBack) {
    UserData data;
    data.currentLevel = 7;
    data.isControl1 = false;
    ASSERT_TRUE(SaveUserData(dir, data));
    // Starts true, so the load has to clear it; a flag left alone would fail.
    bool created = true;
    EXPECT_EQ(LoadUserData(dir, &created), data);
    EXPECT_FALSE(created);
    EXPECT_EQ(FilesAside(), 0);
}

TEST_F(GlassUserDataFile, ADamagedFileIsKeptAsideAndReplacedByTheDefaults) {
    // The first text is not JSON at all; the second parses but is refused for its contents. The
    // second pass overwrites the defaults saved by the first, and its damaged file must not
    // replace the one already set aside.
    for (const char* text : {"\x01\x02garbage", "{\"version\":1,\"countMaxGround\":99999}"}) {
        Write(text);
        bool created = false;
        EXPECT_EQ(LoadUserData(dir, &created), UserData{}) << text;
        EXPECT_TRUE(created);
        const auto read = engine::file_ops::ReadWholeFile(dir / "dataGlass2");
        EXPECT_TRUE(DecodeUserData(read.contents)) << "a sound record replaces it";
    }
    EXPECT_EQ(FilesAside(), 2) << "both damaged files are kept";
}

}  // namespace
}  // namespace GlassGame3
