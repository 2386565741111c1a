// The race's sound player: effect sources are reused once they have finished, effects and music
// can be switched off, and stopping the music only silences it.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "minigames/craft_runner/craft_sound.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace game {
namespace {

std::shared_ptr<const engine::AudioClip> Clip(double seconds) {
    const auto count = static_cast<std::size_t>(seconds * engine::AudioClip::kSampleRate + 0.5);
    return engine::AudioClip::Create("test", std::vector<float>(count, 0.2f));
}

class CraftSoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::AudioSystem::Install(running, {.backend = engine::AudioBackend::Null});
        sounds = &running.world().CreateObject("Sounds").AddComponent<Craft_SoundController>();
    }
    void TearDown() override { Craft_SoundController::CurrentBgClip = nullptr; }
    void Run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 90.0 + 0.5); i < n; ++i)
            running.Frame(1.0 / 90.0);
    }
    int Playing() const {
        int n = 0;
        for (const auto& s : sounds->Spawns)
            n += s && s->isPlaying();
        return n;
    }
    engine::Engine running;
    Craft_SoundController* sounds = nullptr;
};

TEST_F(CraftSoundTest, ThreeAtOnceMakeThreeSourcesAndALaterOneReusesOne) {
    const auto clip = Clip(0.2);
    for (int i = 0; i < 3; ++i)
        Craft_SoundController::PlaySoundEffect(clip, 1.0f);
    EXPECT_EQ(sounds->sourceCount(), 3);
    EXPECT_EQ(Playing(), 3);
    Run(0.5);
    EXPECT_EQ(Playing(), 0);
    Craft_SoundController::PlaySoundEffect(clip, 1.0f);
    EXPECT_EQ(sounds->sourceCount(), 3) << "a finished source is used again";
    EXPECT_EQ(Playing(), 1);
    // While that one plays, three more need two new sources beside the two idle ones.
    for (int i = 0; i < 3; ++i)
        Craft_SoundController::PlaySoundEffect(clip, 1.0f);
    EXPECT_EQ(sounds->sourceCount(), 4);
    EXPECT_EQ(Playing(), 4);
}

TEST_F(CraftSoundTest, EffectsOffPlayNothingAndMakeNoSource) {
    sounds->OnSound = false;
    Craft_SoundController::PlaySoundEffect(Clip(0.2), 1.0f);
    Craft_SoundController::PlaySoundEffect(SoundInfor{Clip(0.2), 1.0f});
    EXPECT_EQ(sounds->sourceCount(), 0);
    sounds->OnSound = true;
    Craft_SoundController::PlaySoundEffect(SoundInfor{nullptr, 1.0f});
    EXPECT_EQ(sounds->sourceCount(), 0) << "a record without a clip plays nothing";
}

TEST_F(CraftSoundTest, StoppingTheMusicSilencesItAndPlayingAgainRestoresTheVolume) {
    const auto music = Clip(2.0);
    Craft_SoundController::PlayBackgroundSound(music, 0.3f, true);
    engine::AudioSource* bg = sounds->BackgroundSound.Get();
    ASSERT_NE(bg, nullptr);
    EXPECT_TRUE(bg->isPlaying());
    EXPECT_FLOAT_EQ(bg->volume, 1.0f) << "the saved music volume, not the argument";
    Run(0.3);
    Craft_SoundController::StopBackgroundSound();
    EXPECT_TRUE(bg->isPlaying()) << "still running, silently";
    EXPECT_FLOAT_EQ(bg->volume, 0.0f);
    sounds->PlayBg(nullptr, 0.0f, true);
    EXPECT_FLOAT_EQ(bg->volume, 1.0f);
    EXPECT_LT(bg->time(), 0.05f) << "started again from the top";
    sounds->OnMusic = false;
    Craft_SoundController::StopBackgroundSound();
    sounds->PlayBg(nullptr, 0.0f, true);
    EXPECT_FLOAT_EQ(bg->volume, 0.0f) << "music switched off stays silent";
}

TEST_F(CraftSoundTest, LoopsReuseAStoppedSourceAndStopAllKeepsLoops) {
    const auto loop = Clip(0.5);
    const int a = Craft_SoundController::PlayLoopSound({loop, 1.0f});
    const int b = Craft_SoundController::PlayLoopSound({loop, 1.0f});
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    Craft_SoundController::StopLoopSound(a);
    EXPECT_EQ(Craft_SoundController::PlayLoopSound({loop, 1.0f}), 0);
    Craft_SoundController::StopLoopSound(7);  // no such loop: nothing happens
    Craft_SoundController::PlaySoundEffect(Clip(1.0), 1.0f);
    Craft_SoundController::StopAll();
    EXPECT_EQ(Playing(), 0);
    EXPECT_TRUE(sounds->LoopSound[1]->isPlaying());
}

TEST_F(CraftSoundTest, TheRacesOwnClipsAreMadeOnceAndShared) {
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
