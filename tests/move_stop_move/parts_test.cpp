// The parts of the arena: the animation mapping, its sounds and the weapons.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "minigames/move_stop_move/msm_contestant.h"
#include "minigames/move_stop_move/msm_sound.h"
#include "minigames/move_stop_move/msm_weapons.h"
#include "platform/anim/anim_system.h"
#include "platform/anim/animator.h"
#include "platform/anim/humanoid_poses.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/texture.h"
#include "tests/support/own_clips.h"

namespace game {
namespace {

// Each test gets a fresh engine with no scene loaded, a null audio backend in place of a sound
// device, and the animation system with its humanoid clips. Figures and weapons are built straight
// into that engine's world, and time passes only through Run.
class MsmPartsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::AudioSystem::Install(engine, {engine::AudioBackend::Null, {}});
        engine::AnimationSystem::Install(engine);
        engine::RegisterHumanoidClips();
    }
    void Run(double seconds) {
        // Steps at 90 frames a second. The added half rounds to the nearest count, so a product
        // that lands just under a whole number loses no frame: 0.4 s gives 36.5, cut to 36 frames.
        for (int i = 0, n = static_cast<int>(seconds * 90.0 + 0.5); i < n; ++i)
            engine.Frame(1.0 / 90.0);
    }
    engine::Engine engine;
};

TEST_F(MsmPartsTest, EachStateSetsItsBoolsAndAStateOutsideTheTableChangesNothing) {
    engine::GameObject& o = engine.world().CreateObject("Figure");
    auto& a = o.AddComponent<engine::Animator>(MsmAnimatorController());
    using S = Move_Ani_State;
    // Expected after the state is applied to an animator whose bools are all set first
    // (1 true, 0 false, - untouched: stays true).
    struct Case {
        S state;
        // One character for each entry of `names`, read by the same index, so both must keep the
        // same order and length.
        const char* bools;  // IsIdle IsDead IsAttack IsWin IsDance IsUlti
        bool known;
    };
    // Attack reads "-010-0": IsDead, IsWin and IsUlti are cleared, IsAttack ends true, and IsIdle
    // and IsDance keep what they had. A mapping that cleared every bool first would fail on the
    // dashes.
    const Case cases[] = {{S::Idle, "10000-", true},          {S::Run, "0000--", true},
                          {S::Attack, "-010-0", true},        {S::Dance, "10001-", true},
                          {S::Dead, "-1----", true},          {S::Win, "-0-1--", true},
                          {S::Ulti, "-010-1", true},          {S::Walk, "------", false},
                          {S::Attack_Zombie, "------", false}};
    const char* names[] = {"IsIdle", "IsDead", "IsAttack", "IsWin", "IsDance", "IsUlti"};
    for (const Case& c : cases) {
        // The bools are set again for each case because one animator serves all of them; without
        // this the clears of the previous state would show up as clears of the next.
        for (const char* n : names)
            a.SetBool(n, true);
        // The return value tells whether the state is in the table. Walk and Attack_Zombie give
        // false and must leave all six bools true.
        EXPECT_EQ(MsmApplyAnimationState(&a, c.state), c.known) << NameOf(c.state);
        for (int k = 0; k < 6; ++k) {
            const char want = c.bools[k];
            const bool expected = want == '-' ? true : want == '1';
            EXPECT_EQ(a.GetBool(names[k]), expected) << NameOf(c.state) << " " << names[k];
        }
    }
}

TEST_F(MsmPartsTest, TheAnimatorRunsWhenNothingElseIsSet) {
    engine::GameObject& o = engine.world().CreateObject("Figure");
    auto& a = o.AddComponent<engine::Animator>(MsmAnimatorController());
    struct Case {
        Move_Ani_State state;
        const char* clip;
    };
    const Case cases[] = {{Move_Ani_State::Run, "Run"},
                          {Move_Ani_State::Attack, "Attack"},
                          {Move_Ani_State::Idle, "Idle"},
                          {Move_Ani_State::Win, "Win"},
                          {Move_Ani_State::Dead, "Dead"}};
    // The states follow one another on a single animator, so each clip has to be reached from the
    // one before it, not from a fresh start. The 0.4 s leaves 36 frames for the change before the
    // state is read.
    for (const Case& c : cases) {
        MsmApplyAnimationState(&a, c.state);
        Run(0.4);
        EXPECT_TRUE(a.IsInState(c.clip)) << NameOf(c.state) << " shows " << a.GetCurrentStateName();
    }
}

TEST_F(MsmPartsTest, TheArenasOwnClipsAreMadeOnceAndShared) {
    test::ExpectOwnClips(
        MsmClip, {"msm_click", "msm_lose", "msm_throw", "msm_slash", "msm_enemy_die",
                  "msm_player_die", "msm_victory", "msm_jump", "msm_fall", "msm_run", "msm_music"});
}

TEST_F(MsmPartsTest, EveryWeaponLooksDifferentAndHasItsOwnIcon) {
    std::set<std::string> names;
    std::set<std::tuple<float, float, float>> colours;
    // Names and colours go into sets, which drop duplicates, so the size checks after the loop
    // fail as soon as two kinds share either.
    for (int id = 0; id < kMsmWeaponKindCount; ++id) {
        const MsmWeaponKind& k = MsmWeaponKindOf(id);
        names.insert(std::string(k.name));
        colours.insert({k.color.r, k.color.g, k.color.b});
        EXPECT_FALSE(k.parts.empty());
        auto icon = MsmWeaponIcon(id);
        ASSERT_TRUE(icon);
        int painted = 0;
        for (int y = 0; y < icon->height(); ++y)
            for (int x = 0; x < icon->width(); ++x)
                painted += icon->GetPixel(x, y).a > 0.5f;
        // A pixel counts when its alpha is above one half. The bounds rule out an icon that is
        // nearly empty or a filled square: at 64 by 64, for example, more than 102 and fewer than
        // 2048 of the 4096 pixels must be painted.
        EXPECT_GT(painted, icon->width() * icon->height() / 40) << k.name;
        EXPECT_LT(painted, icon->width() * icon->height() / 2) << k.name;
        EXPECT_EQ(MsmWeaponIcon(id), icon) << "made once";
    }
    EXPECT_EQ(static_cast<int>(names.size()), kMsmWeaponKindCount);
    EXPECT_EQ(static_cast<int>(colours.size()), kMsmWeaponKindCount);
}

TEST_F(MsmPartsTest, AHeldWeaponsFirstChildIsItsHiddenKillingZone) {
    engine::GameObject& holder = engine.world().CreateObject("Holder");
    engine::GameObject& w = BuildMsmHeldWeapon(engine.world(), holder.transform(), 3, 3.4f);
    ASSERT_GE(w.transform().childCount(), 2);
    // The position as first child is a rule of the build, not a detail: the scene tests also reach
    // the zone through GetChild(0), so a part added before it would be taken for the zone.
    engine::GameObject& zone = w.transform().GetChild(0)->gameObject();
    EXPECT_FALSE(zone.activeSelf());
    engine::Transform* box = zone.transform().Find("DieBox");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->gameObject().CompareTag("DieBox"));
    // The box sits at half of the 3.4 given to the build call, 1.7 along the weapon's forward
    // axis.
    EXPECT_NEAR(box->localPosition().z, 1.7f, 1e-5f) << "reaches out in front";
}

}  // namespace
}  // namespace game
