/*
 * Builds scene objects that carry a SoundObject filled with clips, and fetches clips by name from
 * the audio system of the world's engine.
 */
#include "shell/kit/scene_sounds.h"

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace game {

SoundObject& MakeSoundObject(engine::World& world, const char* name, engine::Transform* parent,
                             std::span<const std::shared_ptr<const engine::AudioClip>> clips,
                             bool loop, float volume) {
    engine::GameObject& o = world.CreateObject(name, parent);
    SoundObject& sound = o.AddComponent<SoundObject>();
    // Every clip gets its own entry with the same loop flag and volume; an empty span leaves the
    // object with no entries added.
    for (const auto& clip : clips) {
        Data_Sound data;
        data.clip = clip;
        data.isLoop = loop;
        data.volume = volume;
        sound.listDataSound.push_back(data);
    }
    return sound;
}

// The audio system is looked up on each call, so no pointer to it is kept between calls.
std::shared_ptr<const engine::AudioClip> CatalogueClip(engine::World& world,
                                                       std::string_view name) {
    engine::AudioSystem* audio = world.engine().Get<engine::AudioSystem>();
    return audio != nullptr ? audio->GameClip(name) : nullptr;
}

}  // namespace game
