// Choosing the backend, falling back without a device, and playing through OpenAL's null driver.

#include <cstdlib>

#include "platform/audio/audio_listener.h"
#include "platform/core/log.h"
#include "tests/audio/audio_test_support.h"

namespace engine::test {
namespace {

using ::testing::HasSubstr;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(AudioBackendChoice, ExplicitChoiceWinsThenTheEnvironmentDecides) {
    struct Case {
        AudioBackend requested;
        const char* env;
        AudioBackend expected;
    };
    const Case cases[] = {
        {AudioBackend::Auto, nullptr, AudioBackend::OpenAL},
        {AudioBackend::Auto, "", AudioBackend::OpenAL},
        {AudioBackend::Auto, "null", AudioBackend::Null},
        {AudioBackend::Auto, "NULL", AudioBackend::Null},
        {AudioBackend::Auto, "none", AudioBackend::Null},
        {AudioBackend::Auto, "openal", AudioBackend::OpenAL},
        {AudioBackend::Auto, "speakers", AudioBackend::OpenAL},  // unknown: logged, OpenAL
        {AudioBackend::Null, "openal", AudioBackend::Null},
        {AudioBackend::OpenAL, "null", AudioBackend::OpenAL},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResolveAudioBackend(c.requested, c.env), c.expected)
            << "env=" << (c.env ? c.env : "(unset)");
    }
}

TEST(AudioBackendChoice, SdAudioNullForcesTheNullBackend) {
    ScopedEnv forceNull("SD_AUDIO", "null");
    Log::Capture capture;
    Engine engine;
    AudioSystem& audio = AudioSystem::Install(engine);
    EXPECT_TRUE(audio.isNullBackend());
    EXPECT_TRUE(capture.Contains("null backend"));
    EXPECT_EQ(&AudioSystem::Install(engine), &audio);  // installing twice gives the same one
}

TEST(AudioBackendChoice, AMissingDeviceFallsBackToTheNullBackendAndClipsStillRun) {
    // OpenAL picks its drivers once per process, so start it here as the OpenAL test needs.
    ScopedEnv driver("ALSOFT_DRIVERS", "null");
    Log::Capture capture;
    Engine engine;
    AudioSystem& audio = AudioSystem::Install(
        engine, {.backend = AudioBackend::OpenAL, .device = "no such sound card"});
    EXPECT_TRUE(audio.isNullBackend());
    EXPECT_TRUE(capture.Contains("no such sound card"));

    AudioSource& source = engine.world().CreateObject("speaker").AddComponent<AudioSource>();
    source.clip = SteadyClip(1.0);
    source.Play();
    for (int i = 0; i < 45; ++i)
        engine.Frame(1.0 / 90.0);
    EXPECT_NEAR(source.time(), 0.5f, 1e-4f);
}

TEST(AudioBackendChoice, SourcesMadeBeforeInstallFindTheSystemThemselves) {
    Engine engine;
    ScopedEnv forceNull("SD_AUDIO", "null");
    AudioSource& source = engine.world().CreateObject("speaker").AddComponent<AudioSource>();
    source.clip = SteadyClip(1.0);
    source.Play();
    ASSERT_NE(engine.Get<AudioSystem>(), nullptr);
    EXPECT_TRUE(source.isPlaying());
}

TEST(AudioMasterVolume, IsClampedToTheUnitRange) {
    Engine engine;
    AudioSystem& audio = AudioSystem::Install(engine, {.backend = AudioBackend::Null});
    EXPECT_FLOAT_EQ(audio.masterVolume(), 1.0f);
    audio.SetMasterVolume(0.3f);
    EXPECT_FLOAT_EQ(audio.masterVolume(), 0.3f);
    audio.SetMasterVolume(4.0f);
    EXPECT_FLOAT_EQ(audio.masterVolume(), 1.0f);
    audio.SetMasterVolume(-1.0f);
    EXPECT_FLOAT_EQ(audio.masterVolume(), 0.0f);
}

// OpenAL reads ALSOFT_DRIVERS when it first starts, so this must be set before any device is
// opened in the process; ctest runs each test in a process of its own.
TEST(OpenAlOutputTest, PlaysThroughTheNullDriverWithoutErrors) {
    ScopedEnv driver("ALSOFT_DRIVERS", "null");
    Log::Capture capture;
    Engine engine;
    AudioSystem& audio = AudioSystem::Install(engine, {.backend = AudioBackend::OpenAL});
    if (audio.isNullBackend()) {
        FAIL() << "OpenAL could not open its null driver ('No Output'); audio on this machine "
                  "is silent";
    }
    EXPECT_EQ(audio.backendName(), "OpenAL");
    EXPECT_THAT(std::string(audio.deviceName()), HasSubstr("No Output"));
    EXPECT_TRUE(capture.Contains("No Output"));

    GameObject& head = engine.world().CreateObject("camera");
    head.AddComponent<AudioListener>();
    GameObject& speaker = engine.world().CreateObject("speaker");
    speaker.transform().SetPosition({3.0f, 0.0f, 2.0f});
    AudioSource& source = speaker.AddComponent<AudioSource>();
    source.clip = MakeGameClip("countdown_beep");
    ASSERT_NE(source.clip, nullptr);
    source.spatialBlend = 1.0f;
    source.volume = 0.8f;
    source.Play();
    source.PlayOneShot(audio.GameClip("click"));
    for (int i = 0; i < 5; ++i)
        engine.Frame(1.0 / 90.0);
    EXPECT_TRUE(audio.OutputReportsPlaying(source));

    source.Pause();
    EXPECT_FALSE(audio.OutputReportsPlaying(source));
    source.UnPause();
    EXPECT_TRUE(audio.OutputReportsPlaying(source));

    // A seek reaches the device.
    source.SetTime(0.1f);
    const double offset = audio.OutputOffset(source);
    EXPECT_GE(offset, 0.09);
    EXPECT_LT(offset, 0.15);

    for (int i = 0; i < 30 && source.isPlaying(); ++i)
        engine.Frame(1.0 / 90.0);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FALSE(audio.OutputReportsPlaying(source));

    // A looping clip plays on; a second source shares the first clip's buffer.
    source.clip = audio.GameClip("alarm");
    source.loop = true;
    source.Play();
    AudioSource& other = engine.world().CreateObject("other").AddComponent<AudioSource>();
    other.clip = source.clip;
    other.loop = true;
    other.Play();
    for (int i = 0; i < 200; ++i)
        engine.Frame(1.0 / 90.0);
    EXPECT_TRUE(audio.OutputReportsPlaying(source));
    EXPECT_TRUE(audio.OutputReportsPlaying(other));
    audio.SetPaused(true);
    EXPECT_FALSE(audio.OutputReportsPlaying(source));
    audio.SetPaused(false);
    EXPECT_TRUE(audio.OutputReportsPlaying(source));

    // The buffer of a clip nobody holds any more is freed when the next clip is uploaded.
    source.Stop();
    source.clip = MakeGameClip("pop");
    source.Play();
    EXPECT_EQ(audio.uploadedClipCount(), 3);  // the beep went, the pop came
    source.clip.reset();

    EXPECT_EQ(audio.outputErrorCount(), 0);
}

}  // namespace
}  // namespace engine::test
