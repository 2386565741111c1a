#pragma once
// What a test needs to draw the running shell into an offscreen framebuffer: animated humanoids
// with their meshes, and a renderer aimed at the context's framebuffer.

#include "common/humanoid_setup.h"
#include "platform/anim/anim_system.h"
#include "platform/anim/humanoid_poses.h"
#include "platform/core/engine.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/renderer.h"

namespace game::test {

// A renderer drawing into the context's framebuffer.
inline engine::Renderer& AddOffscreenRenderer(engine::Engine& engine,
                                              const engine::OffscreenContext& context) {
    const int w = context.width();
    const int h = context.height();
    return engine.Emplace<engine::Renderer>(
        engine,
        engine::RenderTarget{
            context.framebuffer(), w, h, {0, 0, static_cast<float>(w), static_cast<float>(h)}});
}

// The renderer, with animated humanoids that have their meshes.
inline engine::Renderer& InstallOffscreenRenderer(engine::Engine& engine,
                                                  const engine::OffscreenContext& context) {
    engine::AnimationSystem::Install(engine);
    engine::RegisterHumanoidClips();
    InstallHumanoidVisuals();
    return AddOffscreenRenderer(engine, context);
}

}  // namespace game::test
