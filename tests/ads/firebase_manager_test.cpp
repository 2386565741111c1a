/*
 * Checks event names, user properties and the way remote values reach DataManager. The name tests
 * call plain functions, while the others start the whole fixture. Remote values are prepared
 * before Start, as a file in dataDir or through the settings, and are read only after running past
 * the 0.2 s fetch delay.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "tests/ads/ads_fixture.h"

namespace game::test {
namespace {

TEST(EventNames, NumberedNamesAndTheirLimits) {
    // The number is padded to two digits, and the last argument is the highest number allowed,
    // itself included; anything above it yields no name.
    EXPECT_EQ(NumberedEventName("total_level", 9, 30), "total_level_09");
    EXPECT_EQ(NumberedEventName("total_level", 10, 30), "total_level_10");
    EXPECT_EQ(NumberedEventName("total_level", 30, 30), "total_level_30");
    EXPECT_FALSE(NumberedEventName("total_level", 31, 30));
    EXPECT_EQ(NumberedEventName("check_point_xg", 15, 15), "check_point_xg_15");
    EXPECT_FALSE(NumberedEventName("check_point_xg", 16, 15));
    // The limit belongs to the call, not to the name: 16 is refused above with 15 and accepted
    // here with 30.
    EXPECT_EQ(NumberedEventName("check_point", 16, 30), "check_point_16");
}

TEST(EventNames, RetentionInWholeDays) {
    EXPECT_EQ(WholeDaysBetween("14/03/2026 09:00:00", "14/03/2026 23:00:00"), 0);
    // Days are full 24-hour spans, not changes of date: this pair is one second short of 48 hours
    // and gives 1.
    EXPECT_EQ(WholeDaysBetween("31/12/2025 23:00:00", "02/01/2026 22:59:59"), 1);
    EXPECT_EQ(WholeDaysBetween("31/12/2025 23:00:00", "02/01/2026 23:00:00"), 2);
    EXPECT_EQ(WholeDaysBetween("garbage", "02/01/2026 23:00:00"), 0);
}

TEST_F(AdsTest, LoadingTheSaveSetsUserPropertiesAndGoldIsReported) {
    Start();
    Run(0.1);
    const auto& props = services->analytics.UserProperties();
    // An ASSERT, because the lines below index into the list and rely on its order.
    ASSERT_EQ(props.size(), 6u);
    EXPECT_EQ(props[0], (std::pair<std::string, std::string>{"retent_type", "0"}));
    EXPECT_EQ(props[3], (std::pair<std::string, std::string>{"level_current", "1"}));
    DataManager::ins->ChangeGold(200, "EndGame", true);
    EXPECT_EQ(EventCount("earn_virtual_currency"), 1);
}

TEST_F(AdsTest, RemoteValuesReplaceTheSwitchesOnceFetched) {
    {
        std::ofstream file(dataDir / "remote_config.json");
        file << R"({"AOA_FirstOpen": false, "AOA_SessionStart": true, "AOA_SwitchApps": true,
                    "AOA_SwitchApps_Seconds": 40, "Enable_ShowInterPopupRevive": false,
                    "Enable_PopupRate": true})";
    }
    Start();
    Run(0.1);
    EXPECT_FALSE(FirebaseManager::ins->is_fetch_with_firebase) << "not before its delay";
    Run(0.3);
    ASSERT_TRUE(FirebaseManager::ins->is_fetch_with_firebase);
    const DataManager& dm = *DataManager::ins;
    EXPECT_FALSE(dm.AOA_FirstOpen);
    EXPECT_EQ(dm.AOA_SwitchApps_Seconds, 40);
    EXPECT_FALSE(dm.Enable_ShowInterPopupRevive);
    // The remote key begins with a capital E, the field with a small one.
    EXPECT_TRUE(dm.enable_PopupRate);
}

TEST_F(AdsTest, KeysTheServiceLacksTurnTheSwitchesOff) {
    // A fetch that succeeds without the keys still overwrites the defaults, with false and 0.
    shipRemoteValues = false;
    {
        std::ofstream file(dataDir / "remote_config.json");
        file << "{}";
    }
    Start();
    Run(0.5);
    ASSERT_TRUE(FirebaseManager::ins->is_fetch_with_firebase);
    EXPECT_FALSE(DataManager::ins->AOA_FirstOpen);
    EXPECT_FALSE(DataManager::ins->enable_PopupRate);
    EXPECT_EQ(DataManager::ins->AOA_SwitchApps_Seconds, 0);
}

TEST_F(AdsTest, AFailedFetchKeepsTheDefaults) {
    settings.remoteConfig.fail = true;
    Start();
    Run(1.0);
    // Unlike a fetch that lacks the keys, a failed one writes nothing, so true and 15 remain.
    EXPECT_FALSE(FirebaseManager::ins->is_fetch_with_firebase);
    EXPECT_TRUE(DataManager::ins->AOA_FirstOpen);
    EXPECT_EQ(DataManager::ins->AOA_SwitchApps_Seconds, 15);
}

TEST_F(AdsTest, DevelopmentBuildsSendNothing) {
    settings.device.developmentBuild = true;
    Start();
    Run(0.1);
    // Called directly, to show that even an explicit event is dropped.
    FirebaseManager::ins->level_start("RedLightGreenLight_reskin", 0);
    EXPECT_EQ(EventCount("level_start"), 0);
    EXPECT_TRUE(services->analytics.UserProperties().empty());
}

}  // namespace
}  // namespace game::test
