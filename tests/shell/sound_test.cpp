/*
 * Checks how volume, pitch and missing entries reach an AudioSource, by playing through the sound
 * components and reading the source's state. The fixture runs an engine on the null audio backend
 * and keeps a pointer into the DataManager's record, so a test changes a setting in place and
 * plays again. Where a test leaves the sound setting alone, the expected 0.8 factor comes from the
 * fresh record.
 */
#include <gtest/gtest.h>

#include "platform/audio/audio_system.h"
#include "platform/audio/synth.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "shell/core/data_manager.h"
#include "shell/core/sound.h"

namespace game {
namespace {

class SoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::AudioSettings settings;
        settings.backend = engine::AudioBackend::Null;
        engine::AudioSystem::Install(engine, settings);
        DataManager& dm = engine.world().CreateObject("data").AddComponent<DataManager>();
        save = &dm.gameSave;
        clip = engine::MakeGameClip("click");
        ASSERT_TRUE(clip);
    }

    Data_Sound Entry(float volume, float pitch = 1.0f) {
        Data_Sound d;
        d.clip = clip;
        d.volume = volume;
        d.pitch = pitch;
        return d;
    }

    SoundObject& MakeObject(std::vector<Data_Sound> entries, int id = 0, bool playOnAwake = false) {
        // Waking waits until this function returns, so a sound that plays on awake finds its
        // entries and id already set.
        engine::World::AwakeBatch batch(engine.world());
        engine::GameObject& go = engine.world().CreateObject("sound");
        // The source's own start is off, so anything heard was started by the SoundObject.
        go.AddComponent<engine::AudioSource>().playOnAwake = false;
        SoundObject& so = go.AddComponent<SoundObject>();
        so.listDataSound = std::move(entries);
        so.id = id;
        so.playOnAwake = playOnAwake;
        return so;
    }

    engine::Engine engine;
    GameSave* save = nullptr;
    std::shared_ptr<const engine::AudioClip> clip;
};

TEST_F(SoundTest, VolumeIsTheAssetsTimesTheSettingAndZeroStillPlays) {
    // The setting is a percentage: 0.8 times 50 / 100 gives 0.4.
    save->volumeSound = 50;
    SoundObject& so = MakeObject({Entry(0.8f)});
    // A negative pitch argument means the entry's own pitch is used.
    so.PlaySound(0, -1.0f);
    EXPECT_TRUE(so.source()->isPlaying());
    EXPECT_FLOAT_EQ(so.source()->volume, 0.4f);
    save->volumeSound = 0;
    so.PlaySound(0, -1.0f);
    EXPECT_TRUE(so.source()->isPlaying()) << "a silent setting plays at volume 0, not skipped";
    EXPECT_FLOAT_EQ(so.source()->volume, 0.0f);
}

TEST_F(SoundTest, PitchAndMissingEntries) {
    SoundObject& so = MakeObject({Entry(1.0f, 0.8f), Entry(1.0f), Entry(1.0f)});
    // Index 5 is past the three entries, so nothing starts.
    so.PlaySound(5, -1.0f);
    EXPECT_FALSE(so.source()->isPlaying());
    so.PlaySound(0, 1.5f);
    EXPECT_FLOAT_EQ(so.source()->pitch, 1.5f);
    so.PlaySound(0, -1.0f);
    EXPECT_FLOAT_EQ(so.source()->pitch, 0.8f);
}

// The entry chosen by id is number 2, with volume 0.6 and pitch 1.2, yet the source ends up with
// entry 0's volume, 0.2 * 0.8 = 0.16, and its pitch of 1.
TEST_F(SoundTest, PlayOnAwakePreparesItsEntryButPlaysTheFirst) {
    std::vector<Data_Sound> entries = {Entry(0.2f), Entry(0.4f), Entry(0.6f)};
    entries[2].pitch = 1.2f;
    SoundObject& so = MakeObject(entries, 2, true);
    EXPECT_TRUE(so.source()->isPlaying());
    EXPECT_FLOAT_EQ(so.source()->volume, 0.2f * 0.8f);
    EXPECT_FLOAT_EQ(so.source()->pitch, 1.0f);
}

TEST_F(SoundTest, ControllerUsesItsVolumeOverrideAndStopsOnMissingSound) {
    engine::GameObject& go = engine.world().CreateObject("ctl");
    auto& source = go.AddComponent<engine::AudioSource>();
    source.playOnAwake = false;
    auto& ctl = go.AddComponent<SoundObject_Controll>();
    ctl.audioSource = source;
    const Data_Sound data = Entry(0.5f);
    ctl.PlaySound(&data);
    EXPECT_FLOAT_EQ(source.volume, 0.5f * 0.8f);
    // The override takes the place of the entry's 0.5 and is still scaled by the setting: 0.3 *
    // 0.8 = 0.24.
    ctl.volume = 0.3f;
    ctl.PlaySound(&data);
    EXPECT_FLOAT_EQ(source.volume, 0.3f * 0.8f);
    EXPECT_TRUE(source.isPlaying());
    ctl.PlaySound(nullptr);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(SoundTest, MusicVolumeChangesTheRunningMusicWithoutRestart) {
    engine::GameObject& go = engine.world().CreateObject("music");
    SoundManager& sm = go.AddComponent<SoundManager>();
    // Kept disabled until the clip is set, because enabling is what starts the music.
    sm.SetEnabled(false);
    sm.dataMusic.clip = engine::MakeGameClip("music_home");
    sm.dataMusic.volume = 1.0f;
    sm.Enable();
    auto* music = go.GetComponent<engine::AudioSource>();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->isPlaying());
    // One second of frames lets the music move on, so that a restart would show as a time below
    // the one noted here.
    for (int i = 0; i < 90; ++i)
        engine.Frame(1.0 / 90.0);
    const float before = music->time();
    save->volumeMusic = 20;
    sm.ReloadMusic();
    EXPECT_FLOAT_EQ(music->volume, 0.2f);
    EXPECT_GE(music->time(), before) << "reloading does not restart the music";
    sm.Disable();
    EXPECT_FALSE(music->isPlaying());
}

}  // namespace
}  // namespace game
