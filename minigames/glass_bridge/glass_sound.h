#pragma once
// The glass game's sounds: its own synthesised clips (a splash, the tap of a landing on glass,
// the bridge shattering, the start bell, its music) beside the game catalogue's, sound objects
// built from clip names, and the scene's sound player, which plays each clip it is asked for.

#include <initializer_list>
#include <memory>
#include <string_view>

#include "common/singleton.h"
#include "platform/core/object.h"

namespace engine {
class AudioClip;
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace game {
class SoundObject;
}

namespace GlassGame3 {

// A clip by name: the glass game's own ("glass_splash", "glass_land", "glass_shatter_all",
// "glass_start", "glass_music") or, for any other name, the game catalogue's. Made once.
std::shared_ptr<const engine::AudioClip> GlassClip(engine::World& world, std::string_view name);

// A sound object on its own child under `parent` with one entry per clip, in order.
game::SoundObject& MakeSound(engine::World& world, const char* name, engine::Transform* parent,
                             std::initializer_list<std::string_view> clips, bool loop = false,
                             float volume = 1.0f);

// The scene's sound player: a broken pane, the start, the goal's blow-up and the music. Each
// call plays its clip at once.
class ManageSoundGlassGame : public game::Singleton<ManageSoundGlassGame> {
  public:
    enum Clip : int {
        BrokeGlass = 0,
        CollisionToFloor,
        CollisionToGlass,
        StartGame,
        BrokeAllGlass,
        PlayerGotShoot
    };
    engine::Ref<game::SoundObject> effects;  // one entry per Clip
    engine::Ref<game::SoundObject> music;
    int played = 0;  // clips started, for tests

    void PlaySoundOnGlassBroke(engine::Transform* pane);
    void PlaySoundOnFloor();
    void PlaySoundOnGlass();
    void PlaySoundStart();
    void PlaySoundOnAllGlassBroke();
    void PlaySoundOnPlayerGotShot();
    void StopMusic();
    void PauseMusic(bool paused);

    void Start() override;

  private:
    void Play(Clip clip);
};

}  // namespace GlassGame3
