/*
 * Steps a ParticleSystem through engine frames and checks its particle count, motion, colour and
 * stop callback. Each test sets the emission fields first, calls Play, then lets time pass through
 * Run in frames of 1/90 s.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/particles.h"

namespace engine::test {
namespace {

constexpr double kStep = 1.0 / 90.0;

class ParticlesTest : public ::testing::Test {
  protected:
    ParticleSystem& Make() {
        GameObject& go = engine.world().CreateObject("Sparks");
        return go.AddComponent<ParticleSystem>();
    }
    void Run(double seconds) {
        // The 0.5 rounds to the nearest frame: 0.3 s is 27 frames, where plain truncation could
        // give 26 if the quotient falls just short.
        for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5); ++i)
            engine.Frame(kStep);
    }
    Engine engine;
};

TEST_F(ParticlesTest, OneShotBurstStopsOnceAndCallsBack) {
    ParticleSystem& ps = Make();
    int stopped = 0;
    ps.loop = false;
    ps.emissionRate = 0.0f;
    ps.burstCount = 12;
    ps.duration = 0.2f;
    ps.startLifetime = 0.5f;
    ps.onStopped = [&] { ++stopped; };
    ps.Play();
    // No frame has run yet, so the burst has to come from Play itself.
    EXPECT_EQ(ps.particleCount(), 12);
    EXPECT_TRUE(ps.isPlaying());
    // At 0.3 s emission is over (duration 0.2) but the particles live to 0.5, so the system still
    // counts as playing; the next Run reaches 0.6.
    Run(0.3);
    EXPECT_TRUE(ps.isPlaying()) << "particles still alive";
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_EQ(stopped, 0);
    Run(0.3);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_EQ(stopped, 1);
    Run(0.5);
    EXPECT_EQ(stopped, 1) << "called once per stop";
}

TEST_F(ParticlesTest, RateGravityAndColourOverLife) {
    ParticleSystem& ps = Make();
    ps.emissionRate = 30.0f;
    ps.startLifetime = 10.0f;
    ps.startSpeed = 5.0f;
    // No spread, so the whole start speed goes along y and the velocity formula below holds.
    ps.spreadAngle = 0.0f;
    ps.gravity = {0, -10, 0};
    ps.startColor = {1, 0, 0, 1};
    ps.endColor = {0, 0, 1, 0};
    ps.Play();
    Run(1.0);
    EXPECT_NEAR(ps.particleCount(), 30, 1);
    // The oldest particle went up at 5 and gravity pulls it back: v = 5 - 10 t.
    const ParticleSystem::Particle& oldest = ps.particles().front();
    EXPECT_NEAR(oldest.velocity.y, 5.0f - 10.0f * oldest.age, 1e-3f);
    EXPECT_LT(oldest.velocity.y, 0.0f);
    const Vec4 c = ps.ColorOf(oldest);
    EXPECT_NEAR(c.r, 1.0f - oldest.age / 10.0f, 1e-4f);
    EXPECT_NEAR(c.a, 1.0f - oldest.age / 10.0f, 1e-4f);
}

TEST_F(ParticlesTest, SimulatesInGameTimeAndStopClears) {
    ParticleSystem& ps = Make();
    ps.burstCount = 5;
    ps.emissionRate = 0.0f;
    ps.startLifetime = 1.0f;
    ps.Play();
    engine.clock().SetTimeScale(0.0f);
    // Twice the lifetime, so particles that aged here would be gone.
    Run(2.0);
    EXPECT_EQ(ps.particleCount(), 5) << "paused game time freezes particles";
    engine.clock().SetTimeScale(1.0f);
    int stopped = 0;
    ps.onStopped = [&] { ++stopped; };
    ps.Stop(true);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(stopped, 1);
}

}  // namespace
}  // namespace engine::test
