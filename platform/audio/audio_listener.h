#pragma once
// Where spatial sounds are heard from: the object's position and facing. One listener is used
// at a time (the most recently enabled one still enabled); with none, sounds are heard from
// the origin facing +z.

#include "platform/core/behaviour.h"

namespace engine {

class AudioSystem;

class AudioListener : public Behaviour {
  public:
    ~AudioListener() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class AudioSystem;
    AudioSystem* system_ = nullptr;
};

}  // namespace engine
