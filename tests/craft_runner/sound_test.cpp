// The race's own synthesised clips (its sound player is the kit's, tested there).

#include <gtest/gtest.h>

#include "minigames/craft_runner/craft_sound.h"
#include "tests/support/own_clips.h"

namespace game {
namespace {

TEST(CraftSoundTest, TheRacesOwnClipsAreMadeOnceAndShared) {
    test::ExpectOwnClips(CraftClip, {"craft_music", "craft_checkpoint", "craft_push", "craft_saw"});
}

}  // namespace
}  // namespace game
