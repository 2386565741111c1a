/*
 * Tests how the piggy bank drops coins, stores where they came to rest and puts them back on a
 * later visit. Each test gets its own data directory and a small scene with a jar, a floor and a
 * spawn point, with real physics. Coins appear one by one as frames run, and the record is written
 * only after the spawn has ended and the pile has settled. Calling Start again with the same
 * directory plays the next visit, where load_and_init has to be called to bring the coins back.
 */
#include "shell/home/piggy_bank.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/storage/player_prefs.h"
#include "shell/home/home_stage.h"

namespace game::test {
namespace {

// A bank with a spawn point in an otherwise empty scene, using the home scene's coin.
class PiggyBankTest : public ::testing::Test {
  protected:
    static constexpr double kStep = 1.0 / 90.0;

    void SetUp() override {
        // mkdtemp writes the final name into its argument, so this must be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/sd-piggy-XXXXXX";
        dataDir = mkdtemp(pattern);
        Start();
    }
    void TearDown() override {
        // The engine owns the preference store in this directory, so it goes before the files do.
        running.reset();
        std::filesystem::remove_all(dataDir);
    }

    void Start() {
        // The old engine and its store are gone before the directory is opened again, so two
        // stores never share it.
        running.reset();
        running = std::make_unique<engine::Engine>();
        auto store = engine::PreferenceStore::Open(dataDir);
        ASSERT_TRUE(store);
        engine::Preferences::Install(*running, std::move(*store));
        engine::PhysicsWorld::Install(*running);
        // The scene's builder looks up this template, so it has to be registered before the scene
        // loads.
        running->templates().Register(
            "Coin", [](engine::World& w) -> engine::GameObject& { return BuildPiggyCoin(w); });
        running->scenes().Register("Bank", [this](engine::World& world) {
            engine::GameObject& jar = world.CreateObject("Jar");
            engine::GameObject& floor = world.CreateObject("Floor", &jar.transform());
            // The floor is 1 thick and centred at -0.5, which puts its top at y = 0, the height
            // the resting coins are measured against.
            floor.transform().SetLocalPosition({0, -0.5f, 0});
            floor.AddComponent<engine::BoxCollider>().SetSize({10, 1, 10});
            engine::GameObject& spawn = world.CreateObject("pos_init", &jar.transform());
            // The spawn point is off the origin on all axes, so confusing local and world
            // coordinates would show up in the restored positions.
            spawn.transform().SetLocalPosition({0.5f, 2.0f, -1.0f});
            PiggyBankControl& b = jar.AddComponent<PiggyBankControl>();
            b.Money_Model = world.engine().templates().Get("Coin");
            b.pos_init = engine::Ref<engine::GameObject>(spawn);
        });
        ASSERT_TRUE(running->LoadSceneNow("Bank"));
        running->Frame(kStep);
    }

    void Run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5); i < n; ++i) {
            running->Frame(kStep);
        }
    }
    // Looks the bank up on each call, because Start builds a new one and a kept reference would
    // point into the old engine.
    PiggyBankControl& bank() { return *PiggyBankControl::instance; }
    std::string Stored() { return engine::PlayerPrefs::GetString(PiggyBankControl::kMoneyKey); }

    std::filesystem::path dataDir;
    std::unique_ptr<engine::Engine> running;
};

TEST(MoneyRecord, JsonRoundTripKeepsEveryCoinInOrder) {
    MoneyInPiggyBank record;
    // All these values are exact in binary floating point, so the comparisons below can ask for
    // equality without a tolerance.
    record.moneys = {{{1.5f, -2.25f, 3.0f}, {0.0f, 90.0f, 359.0f}},
                     {{0.125f, 4.0f, -7.5f}, {12.0f, 0.5f, 180.0f}}};
    const std::string text = ToJson(record);
    EXPECT_NE(text.find("\"pos\":{\"x\":1.5"), std::string::npos) << text;
    const auto back = ParseMoney(text);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->moneys.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(back->moneys[i].pos, record.moneys[i].pos);
        EXPECT_EQ(back->moneys[i].euler, record.moneys[i].euler);
    }
    EXPECT_TRUE(ParseMoney(ToJson(MoneyInPiggyBank{}))) << "an empty pile is a valid record";
}

TEST_F(PiggyBankTest, SpawnedCoinsAreStoredAndComeBackWhereTheyLay) {
    // The first argument is the total spawn time and the second the interval, so a count is asked
    // for as count times interval.
    bank().SpawnMoney(3 * 0.12f, 0.12f);
    Run(0.2);
    EXPECT_EQ(bank().CoinCount(), 0) << "the first coin comes after 0.3 s";
    EXPECT_TRUE(Stored().empty());
    Run(4.0);
    EXPECT_FALSE(bank().IsSpawning());
    ASSERT_EQ(bank().CoinCount(), 3);
    EXPECT_EQ(bank().Money_Count(), 3);
    std::vector<engine::Vec3> lying;
    for (const auto& coin : bank().moneys) {
        // Coins hang under the spawn point, yet the record is compared with their world positions.
        // Restoring must therefore not treat the stored values as offsets from the parent.
        EXPECT_EQ(coin->transform().parent(), &bank().pos_init->transform());
        lying.push_back(coin->transform().position());
    }
    EXPECT_LT(lying[0].y, 0.5f) << "coins are bodies: they fell onto the floor";
    EXPECT_GT(lying[0].y, -0.1f);
    const auto stored = ParseMoney(Stored());
    ASSERT_TRUE(stored);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(stored->moneys[i].pos.x, lying[i].x, 0.01f) << "stored once settled";
        EXPECT_NEAR(stored->moneys[i].pos.y, lying[i].y, 0.01f);
    }

    Start();  // the next visit
    // A new visit starts with an empty jar even though a record exists.
    EXPECT_EQ(bank().CoinCount(), 0);
    bank().load_and_init();
    ASSERT_EQ(bank().CoinCount(), 3);
    for (std::size_t i = 0; i < 3; ++i) {
        const engine::Transform& t = bank().moneys[i]->transform();
        EXPECT_NEAR(t.position().x, stored->moneys[i].pos.x, 1e-4f);
        EXPECT_NEAR(t.position().y, stored->moneys[i].pos.y, 1e-4f);
        EXPECT_NEAR(t.position().z, stored->moneys[i].pos.z, 1e-4f);
        const engine::Quat want = engine::QuatFromEuler(stored->moneys[i].euler);
        // A rotation can be written as q or as -q, so the absolute dot product is compared; near 1
        // means the same orientation. Comparing Euler angles could fail for equal rotations.
        EXPECT_GT(std::abs(glm::dot(t.rotation(), want)), 0.9999f) << "coin " << i;
    }
}

TEST_F(PiggyBankTest, SpawnsExactlyAsManyCoinsAsAsked) {
    // Count times 0.12 is rounded as a float, so several counts are tried to catch one coin too
    // many or too few.
    for (int count : {1, 2, 5, 7, 10}) {
        bank().DeleteData();
        // Gives the destroyed coins of the last round a frame to go before new ones are counted.
        running->Frame(kStep);
        bank().SpawnMoney(static_cast<float>(count) * 0.12f, 0.12f);
        Run(0.3 + count * 0.12 + 3.5);
        EXPECT_EQ(bank().CoinCount(), count);
        EXPECT_EQ(bank().Money_Count(), count);
    }
}

TEST_F(PiggyBankTest, BadStoredTextCountsAsAnEmptyBank) {
    // Covers text that is not JSON, the wrong type at each level, missing fields, a number too
    // large for a double, and a record cut off before its closing brackets. One bad coin rejects
    // the whole record.
    const char* cases[] = {
        "not json at all",
        "[1, 2, 3]",
        "{}",
        R"({"moneys": 3})",
        R"({"moneys": [{"pos": 1, "euler": {"x": 0, "y": 0, "z": 0}}]})",
        R"({"moneys": [{"pos": {"x": 1, "y": 2}, "euler": {"x": 0, "y": 0, "z": 0}}]})",
        R"({"moneys": [{"pos": {"x": "a", "y": 2, "z": 3}, "euler": {"x": 0, "y": 0, "z": 0}}]})",
        R"({"moneys": [{"pos": {"x": 1, "y": 2, "z": 3}}]})",
        R"({"moneys": [{"pos": {"x": 1e999, "y": 2, "z": 3}, "euler": {"x": 0, "y": 0, "z": 0}}]})",
        R"({"moneys": [{"pos": {"x": 1, "y": 2, "z": 3}, "euler": {"x": 0, "y": 0, "z": 0}})",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        engine::PlayerPrefs::SetString(PiggyBankControl::kMoneyKey, text);
        EXPECT_FALSE(ParseMoney(text));
        EXPECT_EQ(bank().Money_Count(), 0);
        bank().load_and_init();
        EXPECT_EQ(bank().CoinCount(), 0);
    }
    engine::PlayerPrefs::SetString(PiggyBankControl::kMoneyKey, "");
    EXPECT_EQ(bank().Money_Count(), 0);
    bank().load_and_init();
    EXPECT_EQ(bank().CoinCount(), 0);
}

TEST_F(PiggyBankTest, AStoppedSpawnStoresNothing) {
    bank().SpawnMoney(10 * 0.12f, 0.12f);
    // Ten coins need about 1.5 s, so at 0.6 s the spawn is under way with some coins out and
    // others still to come.
    Run(0.6);
    EXPECT_TRUE(bank().IsSpawning());
    const int spawned = bank().CoinCount();
    EXPECT_GT(spawned, 0);
    bank().StopSpawn();
    Run(4.0);
    // Stopping keeps the coins that already fell but writes no record, so a partial pile is not
    // found on the next visit.
    EXPECT_EQ(bank().CoinCount(), spawned) << "no more coins after the stop";
    EXPECT_TRUE(Stored().empty());
    EXPECT_EQ(bank().Money_Count(), 0);
}

TEST_F(PiggyBankTest, DeleteDataEmptiesTheJarAndTheRecord) {
    bank().SpawnMoney(2 * 0.12f, 0.12f);
    Run(4.0);
    ASSERT_EQ(bank().Money_Count(), 2);
    // Copies the references first, because DeleteData empties the bank's own list. A reference
    // turns false once its object is destroyed, which is checked after a frame.
    std::vector<engine::Ref<engine::GameObject>> coins = bank().moneys;
    bank().DeleteData();
    running->Frame(kStep);
    EXPECT_TRUE(bank().moneys.empty());
    EXPECT_FALSE(bank().mipbs);
    EXPECT_EQ(Stored(), "");
    for (const auto& coin : coins)
        EXPECT_FALSE(coin) << "destroyed";
}

TEST_F(PiggyBankTest, ANonPositiveIntervalSpawnsNothingInsteadOfLoopingForever) {
    // Steps of zero or less would never use up the spawn time, so the call has to be refused at
    // once, before a frame runs.
    for (float interval : {0.0f, -0.12f}) {
        bank().SpawnMoney(1.0f, interval);
        EXPECT_FALSE(bank().IsSpawning());
        Run(0.5);
        EXPECT_EQ(bank().CoinCount(), 0);
    }
}

}  // namespace
}  // namespace game::test
