/*
 * Checks which component a Singleton type reports as components wake, are destroyed or sit on
 * inactive objects. The first to wake is registered and a later one leaves it in place.
 * HasInstance only reads that registration, while Instance searches when it is empty and stores
 * what it finds, so the order of the two calls matters.
 */
#include <gtest/gtest.h>

#include "common/singleton.h"
#include "tests/core/engine_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::test::EngineTest;

class Hub : public Singleton<Hub> {};

TEST_F(EngineTest, FirstToWakeIsTheInstanceAndDestroyingTheOtherKeepsIt) {
    EXPECT_FALSE(Hub::HasInstance());
    Hub& first = world().CreateObject("first").AddComponent<Hub>();
    Hub& second = world().CreateObject("second").AddComponent<Hub>();
    EXPECT_EQ(Hub::Instance(), &first);

    // Destroy takes effect while a frame runs, so the check waits for one; DestroyImmediate in the
    // last test needs no frame.
    world().Destroy(second.gameObject());
    RunFrames(1);
    EXPECT_EQ(Hub::Instance(), &first);

    // Destroying the registered one empties it; the next read finds the other.
    Hub& third = world().CreateObject("third").AddComponent<Hub>();
    world().Destroy(first.gameObject());
    RunFrames(1);
    EXPECT_FALSE(Hub::HasInstance()) << "HasInstance never looks anything up";
    EXPECT_EQ(Hub::Instance(), &third);
    EXPECT_TRUE(Hub::HasInstance());
}

TEST_F(EngineTest, InstanceFindsAComponentOnAnInactiveObjectOfTheActiveScene) {
    GameObject& root = world().CreateObject("root");
    GameObject& holder = world().CreateObject("holder", &root.transform());
    holder.SetActive(false);
    Hub& hidden = holder.AddComponent<Hub>();  // never woke: not registered
    EXPECT_FALSE(Hub::HasInstance());
    EXPECT_EQ(Hub::Instance(), &hidden);
    EXPECT_TRUE(Hub::HasInstance());
}

TEST_F(EngineTest, ActiveInstanceIsPreferredOverAnEarlierInactiveOne) {
    Hub& registered = world().CreateObject("registered").AddComponent<Hub>();
    // Created before the active one, so a search that simply took the first match would return it.
    GameObject& inactive = world().CreateObject("inactive");
    inactive.SetActive(false);
    inactive.AddComponent<Hub>();
    Hub& active = world().CreateObject("active").AddComponent<Hub>();
    world().DestroyImmediate(registered.gameObject());
    EXPECT_FALSE(Hub::HasInstance());
    EXPECT_EQ(Hub::Instance(), &active);
}

}  // namespace
}  // namespace game
