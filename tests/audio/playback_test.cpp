// Clip time, states and one-shots of AudioSource, on the null backend.

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "tests/audio/audio_test_support.h"

namespace engine::test {
namespace {

// Puts AudioSource through its controls and compares clip time, playing state and the number of
// active voices with values worked out by hand. A test usually makes a source from a steady clip
// of known length, calls Play, Pause, Stop or the like, and then runs frames of 1/90 s, so 45
// frames are half a second. Checks made straight after a call look at its immediate effect, and
// those after RunFrames at what the passing time did. The voice counts come from the system that
// all sources in a test share, so they cover one-shots as well as the sources' own clips.
constexpr float kTimeTolerance = 1e-4f;

using AudioSourceTest = AudioTest;

TEST_F(AudioSourceTest, TimeAdvancesWithFramesAndTheClipStopsAtItsEnd) {
    AudioSource& source = MakeSource(SteadyClip(1.0));
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0.0f);

    RunFrames(45);
    EXPECT_NEAR(source.time(), Frames(45), kTimeTolerance);
    RunFrames(44);  // 89 frames: just short of the end
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), Frames(89), kTimeTolerance);

    // Makes 91 frames, 1.011 s, so the 1 s clip is clearly over. Ending by itself must leave the
    // same state as Stop: time back at zero and no active voice.
    RunFrames(2);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0.0f);
    EXPECT_EQ(audio.activeVoiceCount(), 0);
}

TEST_F(AudioSourceTest, LoopingClipWrapsAround) {
    AudioSource& source = MakeSource(SteadyClip(1.0), /*loop=*/true);
    source.Play();
    RunFrames(135);  // 1.5 s
    EXPECT_TRUE(source.isPlaying());
    // Of the 1.5 s played, one full pass of 1 s drops out and 0.5 s is left.
    EXPECT_NEAR(source.time(), 0.5f, kTimeTolerance);

    // Turning the loop off lets the clip run out at its next end.
    source.loop = false;
    // From 0.5 s, 44 frames lead to 0.989 s, still inside the clip, and the two after them to
    // 1.011 s, past its end.
    RunFrames(44);
    EXPECT_TRUE(source.isPlaying());
    RunFrames(2);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, PauseKeepsTimeAndUnPauseGoesOn) {
    AudioSource& source = MakeSource(SteadyClip(2.0));
    source.Play();
    RunFrames(30);
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(source.isPaused());
    // These 60 frames must not count: time stays at 30 frames here and reaches 60, not 120, after
    // the next 30.
    RunFrames(60);
    EXPECT_NEAR(source.time(), Frames(30), kTimeTolerance);

    source.UnPause();
    EXPECT_TRUE(source.isPlaying());
    RunFrames(30);
    EXPECT_NEAR(source.time(), Frames(60), kTimeTolerance);
}

TEST_F(AudioSourceTest, StopResetsTimeAndPlayStartsOver) {
    AudioSource& source = MakeSource(SteadyClip(2.0));
    source.Play();
    RunFrames(30);
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0.0f);
    // Frames after Stop show that the source is really at rest, not merely set back to zero and
    // still running.
    RunFrames(10);
    EXPECT_FLOAT_EQ(source.time(), 0.0f);

    source.Play();
    RunFrames(9);
    EXPECT_NEAR(source.time(), Frames(9), kTimeTolerance);
    // Play while playing restarts; so does Play while paused (UnPause resumes instead).
    source.Play();
    EXPECT_FLOAT_EQ(source.time(), 0.0f);
    RunFrames(9);
    source.Pause();
    source.Play();
    EXPECT_FLOAT_EQ(source.time(), 0.0f);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceTest, SetTimeSeeksAndAPositionSetWhileStoppedIsWherePlayStarts) {
    AudioSource& source = MakeSource(SteadyClip(10.0));
    // Nothing is playing yet, so the source itself has to keep this position until Play, which
    // starts at 4 s and stands at 4.1 s nine frames later.
    source.SetTime(4.0f);
    EXPECT_FLOAT_EQ(source.time(), 4.0f);
    source.Play();
    RunFrames(9);
    EXPECT_NEAR(source.time(), 4.0f + Frames(9), kTimeTolerance);

    source.SetTime(1.0f);
    RunFrames(9);
    EXPECT_NEAR(source.time(), 1.0f + Frames(9), kTimeTolerance);

    // Seeking a paused source moves the point UnPause resumes from.
    source.Pause();
    source.SetTime(7.0f);
    source.UnPause();
    RunFrames(9);
    EXPECT_NEAR(source.time(), 7.0f + Frames(9), kTimeTolerance);
}

TEST_F(AudioSourceTest, SetTimeOutsideTheClipIsClampedAndLogged) {
    AudioSource& source = MakeSource(SteadyClip(1.0));
    // The capture has to exist before the calls whose warnings it counts. Each call out of range
    // logs one: 5 s becomes the clip's length of 1 s, and -1 s becomes 0.
    Log::Capture capture;
    source.SetTime(5.0f);
    EXPECT_FLOAT_EQ(source.time(), 1.0f);
    source.SetTime(-1.0f);
    EXPECT_FLOAT_EQ(source.time(), 0.0f);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2);
}

TEST_F(AudioSourceTest, PlayDelayedStartsAfterTheDelay) {
    AudioSource& source = MakeSource(SteadyClip(2.0));
    source.PlayDelayed(0.5f);
    EXPECT_TRUE(source.isPlaying());  // committed to playing while it waits
    RunFrames(44);                    // 0.489 s
    EXPECT_FLOAT_EQ(source.time(), 0.0f);
    RunFrames(10);  // 0.6 s: the part of the frame after the delay counts
    // 54 frames are 0.6 s, and less the 0.5 s delay that leaves 0.1 s of clip time.
    EXPECT_NEAR(source.time(), Frames(54) - 0.5, kTimeTolerance);
}

TEST_F(AudioSourceTest, PausingDuringTheDelayHoldsTheDelay) {
    AudioSource& source = MakeSource(SteadyClip(2.0));
    source.PlayDelayed(0.5f);
    RunFrames(18);  // 0.2 s waited
    source.Pause();
    // A full second, twice the whole delay: if the wait ran on during the pause, the clip would
    // have started by now.
    RunFrames(90);
    EXPECT_FLOAT_EQ(source.time(), 0.0f);
    source.UnPause();
    RunFrames(36);  // 0.4 s more: 0.6 s waited in all
    EXPECT_NEAR(source.time(), Frames(54) - 0.5, kTimeTolerance);
}

TEST_F(AudioSourceTest, OneShotDoesNotDisturbTheSource) {
    AudioSource& source = MakeSource(SteadyClip(3.0, "music"), /*loop=*/true);
    // Kept to check later that PlayOneShot has not swapped the source's own clip for the shot's.
    const std::shared_ptr<const AudioClip> music = source.clip;
    source.Play();
    RunFrames(30);
    source.PlayOneShot(SteadyClip(0.2, "coin"), 0.5f);
    EXPECT_EQ(audio.activeVoiceCount(), 2);
    RunFrames(30);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), Frames(60), kTimeTolerance);
    EXPECT_EQ(source.clip, music);
    EXPECT_EQ(audio.activeVoiceCount(), 1);  // the 0.2 s shot has ended
}

TEST_F(AudioSourceTest, OneShotOnAStoppedSourceLeavesItStopped) {
    AudioSource& source = MakeSource(nullptr);
    source.PlayOneShot(SteadyClip(0.5));
    // isPlaying speaks for the source's own clip only, so a sounding one-shot does not make it
    // true.
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(audio.activeVoiceCount(), 1);
    RunFrames(30);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0.0f);
    EXPECT_EQ(audio.activeVoiceCount(), 1);
    // 50 frames in all, 0.556 s, which is past the end of the 0.5 s shot.
    RunFrames(20);
    EXPECT_EQ(audio.activeVoiceCount(), 0);
}

TEST_F(AudioSourceTest, StopPauseAndDestroyReachOneShots) {
    AudioSource& source = MakeSource(SteadyClip(5.0));
    source.Play();
    source.PlayOneShot(SteadyClip(1.0));
    source.PlayOneShot(SteadyClip(1.0));
    EXPECT_EQ(audio.activeVoiceCount(), 3);

    // Paused voices are not counted as active, yet they are kept: UnPause must bring back all
    // three.
    source.Pause();
    EXPECT_EQ(audio.activeVoiceCount(), 0);
    RunFrames(200);  // longer than the shots: paused ones must not run out
    source.UnPause();
    EXPECT_EQ(audio.activeVoiceCount(), 3);

    source.Stop();
    EXPECT_EQ(audio.activeVoiceCount(), 0);

    source.Play();
    source.PlayOneShot(SteadyClip(1.0));
    // Destroyed while its clip and a shot are both sounding. The count must drop at once, before
    // another frame runs.
    engine.world().DestroyImmediate(source);
    EXPECT_EQ(audio.activeVoiceCount(), 0);
    RunFrames(5);  // no voice may point at the freed source
}

TEST_F(AudioSourceTest, VoicesAreReusedBeforeThePoolGrows) {
    AudioSource& source = MakeSource(nullptr);
    for (int round = 0; round < 50; ++round) {
        // 0.05 s is 4.5 frames, so the six frames that follow are enough to free the voice.
        source.PlayOneShot(SteadyClip(0.05));
        RunFrames(6);  // each shot ends before the next
    }
    EXPECT_EQ(audio.activeVoiceCount(), 0);
    // One voice of the source's own plus one reused for every shot.
    EXPECT_EQ(audio.voicePoolSize(), 2);

    // A destroyed source gives its voices back for the next one.
    engine.world().DestroyImmediate(source);
    // Needs two voices, one for its clip and one for the shot, which is just what the pool already
    // holds.
    AudioSource& next = MakeSource(SteadyClip(1.0));
    next.Play();
    next.PlayOneShot(SteadyClip(1.0));
    EXPECT_EQ(audio.activeVoiceCount(), 2);
    EXPECT_EQ(audio.voicePoolSize(), 2);
}

TEST_F(AudioSourceTest, PitchScalesHowFastTimeRuns) {
    AudioSource& source = MakeSource(SteadyClip(4.0));
    source.pitch = 2.0f;
    source.Play();
    RunFrames(45);
    EXPECT_NEAR(source.time(), 1.0f, kTimeTolerance);
    // A new pitch acts on the sound already playing, and only from here on: 0.5 s at double speed
    // gave 1 s, and 1 s at half speed adds 0.5 s.
    source.pitch = 0.5f;
    RunFrames(90);
    EXPECT_NEAR(source.time(), 1.5f, kTimeTolerance);
}

TEST_F(AudioSourceTest, SoundRunsInRealTimeWhateverTheTimeScale) {
    AudioSource& source = MakeSource(SteadyClip(4.0));
    source.Play();
    // Neither a frozen nor a tripled game clock may show: each run of 45 frames adds 0.5 s.
    engine.clock().SetTimeScale(0.0);
    RunFrames(45);
    EXPECT_NEAR(source.time(), 0.5f, kTimeTolerance);
    engine.clock().SetTimeScale(3.0);
    RunFrames(45);
    EXPECT_NEAR(source.time(), 1.0f, kTimeTolerance);
}

TEST_F(AudioSourceTest, SystemPauseHoldsAllButSourcesThatIgnoreIt) {
    AudioSource& game = MakeSource(SteadyClip(4.0));
    AudioSource& menu = MakeSource(SteadyClip(4.0));
    menu.ignoreListenerPause = true;
    game.Play();
    menu.Play();
    // Lasts 27 frames, of which nine run before the pause. The 90 held frames would end it if they
    // counted.
    audio.PlayOneShot(SteadyClip(0.3));
    RunFrames(9);

    audio.SetPaused(true);
    RunFrames(90);
    EXPECT_NEAR(game.time(), Frames(9), kTimeTolerance);
    EXPECT_NEAR(menu.time(), Frames(99), kTimeTolerance);
    EXPECT_EQ(audio.activeVoiceCount(), 3);  // the held system one-shot has not run out
    EXPECT_TRUE(game.isPlaying());           // held, not paused by the game

    audio.SetPaused(false);
    RunFrames(9);
    // Nine frames before the pause and nine after it; the held ones are left out.
    EXPECT_NEAR(game.time(), Frames(18), kTimeTolerance);
}

TEST_F(AudioSourceTest, EnablingPlaysOnAwakeAndDisablingStops) {
    AudioSource& source = MakeSource(SteadyClip(4.0), /*loop=*/true);
    source.playOnAwake = true;
    // The source was made before playOnAwake was set, so it is switched off and on again to go
    // through enabling with the flag in place.
    source.SetEnabled(false);
    source.SetEnabled(true);
    EXPECT_TRUE(source.isPlaying());
    RunFrames(30);

    source.SetEnabled(false);
    EXPECT_FALSE(source.isPlaying());
    source.SetEnabled(true);  // the running-sound pattern: re-enabling restarts the loop
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0.0f);

    // Switching off the whole object must stop the sound too, though the component itself is not
    // disabled here.
    source.gameObject().SetActive(false);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsASourceBuiltInAScene) {
    AudioSource* source = nullptr;
    {
        World::AwakeBatch batch(engine.world());
        // playOnAwake is not set here, so the test also relies on it being on by default.
        source = &engine.world().CreateObject("music").AddComponent<AudioSource>();
        source->clip = SteadyClip(2.0);  // wired after AddComponent, before the batch ends
    }
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayIsRefusedWithALogWhenItCannotHappen) {
    AudioSource& noClip = MakeSource(nullptr);
    AudioSource& disabled = MakeSource(SteadyClip(1.0));
    // Done before the capture starts, so that the three warnings counted are those of the three
    // refused calls.
    disabled.SetEnabled(false);
    Log::Capture capture;
    noClip.Play();
    disabled.Play();
    disabled.PlayOneShot(SteadyClip(1.0));
    EXPECT_FALSE(noClip.isPlaying());
    EXPECT_FALSE(disabled.isPlaying());
    EXPECT_EQ(audio.activeVoiceCount(), 0);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 3);
}

TEST_F(AudioSourceTest, ANewClipTakesEffectAtTheNextPlay) {
    AudioSource& source = MakeSource(SteadyClip(0.5));
    source.Play();
    // The running sound keeps the 0.5 s clip it began with. 50 frames, 0.556 s, end that one but
    // would not end the new 3 s clip.
    source.clip = SteadyClip(3.0);
    RunFrames(50);  // past the first clip's end
    EXPECT_FALSE(source.isPlaying());
    source.Play();
    RunFrames(50);
    EXPECT_TRUE(source.isPlaying());
}

}  // namespace
}  // namespace engine::test
