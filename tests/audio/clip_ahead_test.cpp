// Clips rendered ahead on a worker thread are the catalogue's clips, sample for sample, made
// once per name however often they are asked for.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/audio/clip_ahead.h"
#include "platform/audio/synth.h"

namespace engine {
namespace {

TEST(ClipAhead, RendersTheCatalogueClipOnceAndSharesIt) {
    struct Case {
        const char* name;
    };
    for (const Case& c : {Case{"click"}, Case{"coin"}, Case{"music_home"}}) {
        SCOPED_TRACE(c.name);
        const ClipAhead first = GameClipAhead(c.name);
        const ClipAhead again = GameClipAhead(c.name);
        ASSERT_TRUE(first.valid());
        const std::shared_ptr<const AudioClip> clip = first.get();
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(again.get(), clip) << "one clip per name";
        const std::shared_ptr<const AudioClip> direct = MakeGameClip(c.name);
        ASSERT_NE(direct, nullptr);
        ASSERT_EQ(clip->samples().size(), direct->samples().size());
        EXPECT_TRUE(
            std::equal(clip->samples().begin(), clip->samples().end(), direct->samples().begin()));
    }
}

TEST(ClipAhead, ANameTheCatalogueLacksGivesNoClip) {
    const ClipAhead missing = GameClipAhead("no_such_sound");
    ASSERT_TRUE(missing.valid());
    EXPECT_EQ(missing.get(), nullptr);
}

}  // namespace
}  // namespace engine
