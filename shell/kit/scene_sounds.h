#pragma once
// The sound objects a mini-game scene is built with: an object holding a SoundObject with one
// or more clips (it plays one of them, looping or not, at a volume), and the clips of the game's
// shared catalogue.

#include <initializer_list>
#include <memory>
#include <span>
#include <string_view>

#include "shell/core/sound.h"

namespace engine {
class AudioClip;
class Transform;
class World;
}  // namespace engine

namespace game {

SoundObject& MakeSoundObject(engine::World& world, const char* name, engine::Transform* parent,
                             std::span<const std::shared_ptr<const engine::AudioClip>> clips,
                             bool loop = false, float volume = 1.0f);
inline SoundObject& MakeSoundObject(
    engine::World& world, const char* name, engine::Transform* parent,
    std::initializer_list<std::shared_ptr<const engine::AudioClip>> clips, bool loop = false,
    float volume = 1.0f) {
    return MakeSoundObject(world, name, parent, std::span(clips.begin(), clips.size()), loop,
                           volume);
}

inline SoundObject& MakeSoundObject(engine::World& world, const char* name,
                                    engine::Transform* parent,
                                    std::shared_ptr<const engine::AudioClip> clip,
                                    bool loop = false, float volume = 1.0f) {
    return MakeSoundObject(world, name, parent, {std::move(clip)}, loop, volume);
}

// A clip of the audio system's shared catalogue; nullptr without an audio system.
std::shared_ptr<const engine::AudioClip> CatalogueClip(engine::World& world, std::string_view name);

}  // namespace game
