#pragma once
// An engine with the null audio backend, frames at the headless step, and plain test clips.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/synth.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace engine::test {

// A clip of `seconds` at a steady level (its content does not matter to playback).
inline std::shared_ptr<const AudioClip> SteadyClip(double seconds, std::string name = "steady") {
    const auto count = static_cast<std::size_t>(seconds * AudioClip::kSampleRate + 0.5);
    return AudioClip::Create(std::move(name), std::vector<float>(count, 0.25f));
}

class AudioTest : public ::testing::Test {
  protected:
    static constexpr double kStep = 1.0 / 90.0;

    void RunFrames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(kStep);
    }
    static double Frames(int n) { return n * kStep; }

    // A source on a new object, not playing on enable unless asked.
    AudioSource& MakeSource(std::shared_ptr<const AudioClip> clip, bool loop = false) {
        AudioSource& source = engine.world().CreateObject("speaker").AddComponent<AudioSource>();
        source.playOnAwake = false;
        source.clip = std::move(clip);
        source.loop = loop;
        return source;
    }

    Engine engine;
    AudioSystem& audio = AudioSystem::Install(engine, {.backend = AudioBackend::Null});
};

}  // namespace engine::test
