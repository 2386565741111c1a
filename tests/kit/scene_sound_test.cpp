// The mini-games' scene sound player: effect sources are reused once they have finished, effects
// and music can be switched off, stopping the music only silences it, loops survive StopAll, the
// saved volumes apply, and each game's controller keeps its own scene instance.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/storage/player_prefs.h"
#include "shell/core/data_manager.h"
#include "shell/kit/scene_sound_player.h"
#include "shell/kit/scene_sounds.h"
#include "tests/support/temp_folder.h"

namespace game {
namespace {

// The tests drive a scene sound player on an engine whose audio has a null backend, mostly through
// static calls that reach the current instance. Running effects sit in Spawns and stopped ones in
// Pools, loops are addressed by their index in LoopSound, and the music has a source of its own.
// The controller is a template over the game's class, so its static state is separate for each
// game. That state outlives a test's engine, so the music clip is cleared between tests. Time
// moves only when frames are run.
class SoundsA : public SceneSoundController<SoundsA> {
  public:
    SoundInfor click;
};
// A second class gives the template a second set of statics, which is what the test of separate
// instances relies on.
class SoundsB : public SceneSoundController<SoundsB> {};

std::shared_ptr<const engine::AudioClip> Clip(double seconds) {
    // Adding 0.5 before the cast rounds to the nearest sample, where the cast alone would cut off
    // a product that falls just short of a whole number.
    const auto count = static_cast<std::size_t>(seconds * engine::AudioClip::kSampleRate + 0.5);
    return engine::AudioClip::Create("test", std::vector<float>(count, 0.2f));
}

class SceneSoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The audio system goes in before the player is added, because the player has its music
        // source as soon as it is created.
        engine::AudioSystem::Install(running, {.backend = engine::AudioBackend::Null});
        sounds = &running.world().CreateObject("Sounds").AddComponent<SoundsA>();
    }
    void TearDown() override {
        // CurrentBgClip is static, so without this a clip from one test would still be the current
        // music in the next.
        SoundsA::CurrentBgClip = nullptr;
        SoundsB::CurrentBgClip = nullptr;
    }
    void Run(double seconds) {
        // Seconds become whole frames by rounding: 0.2 gives 18 and 0.05 gives 5.
        for (int i = 0, n = static_cast<int>(seconds * 90.0 + 0.5); i < n; ++i)
            running.Frame(1.0 / 90.0);
    }
    int Playing() const {
        int n = 0;
        // Empty handles count as not playing. Loops and music are not in Spawns, so they do not
        // add to this number.
        for (const auto& s : sounds->Spawns)
            n += s && s->isPlaying();
        return n;
    }
    // Every audio source on the player's object, the music's included.
    int Components() const {
        std::vector<engine::AudioSource*> all;
        sounds->gameObject().GetComponents(all);
        return static_cast<int>(all.size());
    }
    engine::Engine running;
    SoundsA* sounds = nullptr;
};

TEST_F(SceneSoundTest, ThreeAtOnceMakeThreeSourcesAndALaterOneReusesOne) {
    const auto clip = Clip(0.2);
    EXPECT_EQ(Components(), 1) << "the music source only";
    for (int i = 0; i < 3; ++i)
        SoundsA::PlaySoundEffect(clip, 1.0f);
    EXPECT_EQ(sounds->sourceCount(), 3);
    EXPECT_EQ(Components(), 4);
    EXPECT_EQ(Playing(), 3);
    // 0.5 s outlasts the 0.2 s clip, so the three sources are idle and free for the next effect.
    Run(0.5);
    EXPECT_EQ(Playing(), 0);
    SoundsA::PlaySoundEffect(clip, 1.0f);
    EXPECT_EQ(sounds->sourceCount(), 3) << "a finished source is used again";
    EXPECT_EQ(Components(), 4);
    EXPECT_EQ(Playing(), 1);
    // While that one plays, three more need one new source beside the two idle ones.
    for (int i = 0; i < 3; ++i)
        SoundsA::PlaySoundEffect(clip, 1.0f);
    EXPECT_EQ(sounds->sourceCount(), 4);
    EXPECT_EQ(Playing(), 4);
}

TEST_F(SceneSoundTest, EffectsOffPlayNothingAndMakeNoSource) {
    sounds->OnSound = false;
    SoundsA::PlaySoundEffect(Clip(0.2), 1.0f);
    SoundsA::PlaySoundEffect(SoundInfor{Clip(0.2), 1.0f});
    sounds->PlaySound(Clip(0.2));
    EXPECT_EQ(sounds->sourceCount(), 0);
    sounds->OnSound = true;
    // Sound is on again here, so the missing clip is the sole reason that nothing plays.
    SoundsA::PlaySoundEffect(sounds->click);
    EXPECT_EQ(sounds->sourceCount(), 0) << "a record without a clip plays nothing";
    EXPECT_EQ(SoundsA::PlayLoopSound(sounds->click), -1);
    EXPECT_TRUE(sounds->LoopSound.empty());
}

TEST_F(SceneSoundTest, StoppingTheMusicSilencesItAndPlayingAgainRestoresTheVolume) {
    const auto music = Clip(2.0);
    // The 0.3 passed here has no effect on the volume, which comes from the settings and is 1 in
    // this test.
    SoundsA::PlayBackgroundSound(music, 0.3f, true);
    engine::AudioSource* bg = sounds->BackgroundSound.Get();
    ASSERT_NE(bg, nullptr);
    EXPECT_TRUE(bg->isPlaying());
    EXPECT_EQ(bg->clip, music);
    EXPECT_TRUE(bg->loop);
    EXPECT_FLOAT_EQ(bg->volume, 1.0f) << "the saved music volume, not the argument";
    // The music has to move away from its start first; otherwise the later check that it began
    // again from the top would prove nothing.
    Run(0.3);
    SoundsA::StopBackgroundSound();
    EXPECT_TRUE(bg->isPlaying()) << "still running, silently";
    EXPECT_FLOAT_EQ(bg->volume, 0.0f);
    // With no clip given, the player falls back to the clip it already has as its current music.
    sounds->PlayBg(nullptr, 0.0f, true);
    EXPECT_EQ(bg->clip, music) << "the current music, not the argument";
    EXPECT_FLOAT_EQ(bg->volume, 1.0f);
    EXPECT_LT(bg->time(), 0.05f) << "started again from the top";
    SoundsA::StopBackgroundSound();
    SoundsA::PlayBackgroundSound(nullptr, true);
    EXPECT_FLOAT_EQ(bg->volume, 1.0f) << "a missing record unmutes the music";
    EXPECT_EQ(bg->clip, music);
    sounds->OnMusic = false;
    // The volume is brought to 0 first, so the check below shows that PlayBg does not raise it
    // while OnMusic is false.
    SoundsA::StopBackgroundSound();
    sounds->PlayBg(nullptr, 0.0f, true);
    EXPECT_FLOAT_EQ(bg->volume, 0.0f) << "music switched off stays silent";
}

TEST_F(SceneSoundTest, LoopsReuseAStoppedSourceAndStopAllKeepsLoops) {
    const auto loop = Clip(0.5);
    // The returned number is an index into LoopSound and the handle for stopping that loop. Once
    // it is stopped the slot is given out again, as the third loop shows by getting 0, so an old
    // number may then belong to another loop.
    const int a = SoundsA::PlayLoopSound({loop, 1.0f});
    const int b = SoundsA::PlayLoopSound({loop, 1.0f});
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_TRUE(sounds->LoopSound[0]->loop);
    SoundsA::StopLoopSound(a);
    EXPECT_FALSE(sounds->LoopSound[0]->isPlaying());
    EXPECT_EQ(SoundsA::PlayLoopSound({loop, 1.0f}), 0);
    EXPECT_EQ(sounds->LoopSound.size(), 2u);
    SoundsA::StopLoopSound(7);  // no such loop: nothing happens
    SoundsA::StopLoopSound(-1);
    SoundsA::PlaySoundEffect(Clip(1.0), 1.0f);
    SoundsA::PlaySoundEffect(Clip(1.0), 1.0f);
    // StopAll empties Spawns and moves its two sources to Pools, where later effects can pick them
    // up. The loops need StopLoopSound with their own index.
    SoundsA::StopAll();
    EXPECT_EQ(Playing(), 0);
    EXPECT_TRUE(sounds->Spawns.empty());
    EXPECT_EQ(sounds->Pools.size(), 2u) << "stopped effects go back to the pool";
    EXPECT_TRUE(sounds->LoopSound[0]->isPlaying());
    EXPECT_TRUE(sounds->LoopSound[1]->isPlaying());
}

TEST_F(SceneSoundTest, PauseHoldsTheMusicAndTheLoopsButNotTheEffects) {
    SoundsA::PlayBackgroundSound(Clip(2.0), 1.0f, true);
    SoundsA::PlayLoopSound({Clip(0.5), 1.0f});
    SoundsA::PlaySoundEffect(Clip(1.0), 1.0f);
    // Some playing time has to pass first, so that the position compared below is not simply zero.
    Run(0.2);
    SoundsA::PauseAll(true);
    EXPECT_TRUE(sounds->BackgroundSound->isPaused());
    EXPECT_TRUE(sounds->LoopSound[0]->isPaused());
    // The effect lasts 1 s and only 0.2 s have run, so it is still going when this is read.
    EXPECT_FALSE(sounds->Spawns[0]->isPaused());
    const float at = sounds->BackgroundSound->time();
    Run(0.3);
    EXPECT_FLOAT_EQ(sounds->BackgroundSound->time(), at) << "held where it was";
    SoundsA::PauseAll(false);
    EXPECT_TRUE(sounds->BackgroundSound->isPlaying());
    EXPECT_TRUE(sounds->LoopSound[0]->isPlaying());
}

TEST_F(SceneSoundTest, ASecondPlayerGivesWayAndEachGameKeepsItsOwnInstance) {
    engine::GameObject& other = running.world().CreateObject("Sounds2");
    other.AddComponent<SoundsA>();
    SoundsB& b = running.world().CreateObject("SoundsB").AddComponent<SoundsB>();
    // A few frames have to run before the outcome is read, so that the later player's removal of
    // its own object has taken effect.
    Run(0.05);
    EXPECT_EQ(SoundsA::Instance.Get(), sounds);
    EXPECT_EQ(running.world().Find("Sounds2"), nullptr) << "the later one destroyed its object";
    EXPECT_EQ(SoundsB::Instance.Get(), &b);
    SoundsB::PlaySoundEffect(Clip(0.2), 1.0f);
    EXPECT_EQ(b.sourceCount(), 1);
    EXPECT_EQ(sounds->sourceCount(), 0);

    // The fixture's sounds pointer must not be used from here on. Instance empties itself once the
    // object is gone, and the static calls below then find no player.
    running.world().Destroy(sounds->gameObject());
    Run(0.05);
    EXPECT_EQ(SoundsA::Instance.Get(), nullptr);
    SoundsA::PlaySoundEffect(Clip(0.2), 1.0f);  // without an instance: nothing, and no crash
    SoundsA::StopAll();
    SoundsA::PauseAll(true);
    EXPECT_EQ(SoundsA::PlayLoopSound({Clip(0.2), 1.0f}), -1);
}

TEST(SceneSoundVolumes, EffectsAndMusicPlayAtTheSavedPercentages) {
    // Locals are destroyed in reverse order, so declaring the folder first keeps it in place until
    // the engine and its preference store are gone.
    const test_support::TempFolder dir("sd-scene-sound");
    engine::Engine running;
    auto store = engine::PreferenceStore::Open(dir.Path());
    ASSERT_TRUE(store);
    engine::Preferences::Install(running, std::move(*store));
    engine::AudioSystem::Install(running, {.backend = engine::AudioBackend::Null});
    running.world().CreateObject("dm").AddComponent<DataManager>();
    ASSERT_TRUE(DataManager::ins);
    struct Case {
        int sound, music;
    };
    // The saved numbers are percentages: 40 plays at 0.4. The music value is halved after the
    // player wakes to show that it is read again when music starts; integer division makes 25 into
    // 12, so 0.12 is expected.
    for (const Case c : {Case{40, 70}, Case{100, 0}, Case{0, 25}}) {
        DataManager::ins->gameSave.volumeSound = c.sound;
        DataManager::ins->gameSave.volumeMusic = c.music;
        SoundsA& s = running.world().CreateObject("Sounds").AddComponent<SoundsA>();
        EXPECT_FLOAT_EQ(s.BackgroundSound->volume, c.music / 100.0f) << "when it wakes";
        DataManager::ins->gameSave.volumeMusic = c.music / 2;
        SoundsA::PlayBackgroundSound(Clip(1.0), 1.0f, true);
        EXPECT_FLOAT_EQ(s.BackgroundSound->volume, (c.music / 2) / 100.0f) << "when it starts";
        SoundsA::PlaySoundEffect(Clip(0.2), 1.0f);
        ASSERT_EQ(s.Spawns.size(), 1u);
        EXPECT_FLOAT_EQ(s.Spawns[0]->volume, c.sound / 100.0f);
        // The record's own 0.5 is ignored in favour of the saved effect volume, just as the 1.0
        // given to the effect is.
        const int loop = SoundsA::PlayLoopSound({Clip(0.2), 0.5f});
        EXPECT_FLOAT_EQ(s.LoopSound[static_cast<std::size_t>(loop)]->volume, c.sound / 100.0f);
        running.world().Destroy(s.gameObject());
        // The old player has to be gone before the next case adds its own, or the new one would
        // count as a second player and give way.
        running.Frame(1.0 / 90.0);
        SoundsA::CurrentBgClip = nullptr;
    }
}

TEST(SceneSoundObjects, EachClipBecomesAnEntryWithTheLoopAndTheVolume) {
    engine::Engine running;
    // The lookup needs an installed audio system and gives null without one, so this check has to
    // stay above the Install call.
    EXPECT_EQ(CatalogueClip(running.world(), "win"), nullptr) << "no audio system yet";
    engine::AudioSystem::Install(running, {.backend = engine::AudioBackend::Null});
    const auto win = CatalogueClip(running.world(), "win");
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(CatalogueClip(running.world(), "win"), win) << "the catalogue's own clip";
    engine::GameObject& parent = running.world().CreateObject("Parent");
    const auto a = Clip(0.1);
    const auto b = Clip(0.2);
    struct Case {
        std::vector<std::shared_ptr<const engine::AudioClip>> clips;
        bool loop;
        float volume;
    };
    // The loop flag and volume are given once and copied into each entry. An empty clip list is
    // allowed and gives an object with no entries.
    const Case cases[] = {{{a}, false, 1.0f}, {{a, b}, true, 0.4f}, {{}, false, 0.5f}};
    for (const Case& c : cases) {
        SoundObject& sound = MakeSoundObject(running.world(), "Sound", &parent.transform(), c.clips,
                                             c.loop, c.volume);
        EXPECT_EQ(&sound.transform().parent()->gameObject(), &parent);
        ASSERT_EQ(sound.listDataSound.size(), c.clips.size());
        for (std::size_t i = 0; i < c.clips.size(); ++i) {
            EXPECT_EQ(sound.listDataSound[i].clip, c.clips[i]) << i;
            EXPECT_EQ(sound.listDataSound[i].isLoop, c.loop) << i;
            EXPECT_FLOAT_EQ(sound.listDataSound[i].volume, c.volume) << i;
        }
    }
    // A null parent is accepted, and leaving out the last two arguments gives an entry that plays
    // once at full volume.
    SoundObject& defaults = MakeSoundObject(running.world(), "Plain", nullptr, {b});
    ASSERT_EQ(defaults.listDataSound.size(), 1u);
    EXPECT_FALSE(defaults.listDataSound[0].isLoop);
    EXPECT_FLOAT_EQ(defaults.listDataSound[0].volume, 1.0f);
}

}  // namespace
}  // namespace game
