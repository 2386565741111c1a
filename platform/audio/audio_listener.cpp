/*
 * Registers with the engine's audio system while enabled; system_ is set only while attached, so
 * destruction after a disable does not detach twice.
 */
#include "platform/audio/audio_listener.h"

#include "platform/audio/audio_system.h"
#include "platform/core/world.h"

namespace engine {

AudioListener::~AudioListener() {
    if (system_ != nullptr) system_->DetachListener(this);
}

void AudioListener::OnEnable() {
    AudioSystem::Install(world().engine()).AttachListener(this);
}

void AudioListener::OnDisable() {
    if (system_ != nullptr) system_->DetachListener(this);
}

}  // namespace engine
