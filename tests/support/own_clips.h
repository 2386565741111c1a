#pragma once
// A check of a mini-game's own synthesised clips, looked up by name.

#include <gtest/gtest.h>

#include <initializer_list>

namespace game::test {

// Each name gives a clip longer than 50 ms, within the peak limit, and the same clip at every
// request; an unknown name gives none.
template <typename Lookup>
void ExpectOwnClips(Lookup&& clipOf, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const auto clip = clipOf(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->length(), 0.05f) << name;
        EXPECT_LE(clip->PeakAmplitude(), 0.951f) << name;
        EXPECT_EQ(clip, clipOf(name)) << name;
    }
    EXPECT_EQ(clipOf("nope"), nullptr);
}

}  // namespace game::test
