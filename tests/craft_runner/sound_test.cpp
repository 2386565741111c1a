// The race's own synthesised clips (its sound player is the kit's, tested there).

#include <gtest/gtest.h>

#include "minigames/craft_runner/craft_sound.h"

namespace game {
namespace {

TEST(CraftSoundTest, TheRacesOwnClipsAreMadeOnceAndShared) {
    for (const char* name : {"craft_music", "craft_checkpoint", "craft_push", "craft_saw"}) {
        const auto clip = CraftClip(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->length(), 0.05f) << name;
        EXPECT_LE(clip->PeakAmplitude(), 0.951f) << name;
        EXPECT_EQ(clip, CraftClip(name)) << name;
    }
    EXPECT_EQ(CraftClip("nope"), nullptr);
}

}  // namespace
}  // namespace game
