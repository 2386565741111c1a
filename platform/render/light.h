#pragma once
// Scene lighting: one directional light (the first enabled one) plus an ambient colour. With
// no light in the scene the renderer lights from above and in front, so a bare scene is still
// readable.

#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace engine {

class DirectionalLight : public Behaviour {
  public:
    ~DirectionalLight() override;

    Vec4 color{1.0f, 0.97f, 0.92f, 1.0f};
    float intensity = 1.0f;
    // The way the light travels: its transform's forward.
    Vec3 direction() const;

    // The first enabled light of an active object, or nullptr.
    static DirectionalLight* main();

    void OnEnable() override;
    void OnDisable() override;

  private:
    int registrySlot_ = -1;
};

struct RenderSettings {
    static inline Vec4 ambientLight{0.42f, 0.44f, 0.50f, 1.0f};
    // Used when the scene has no DirectionalLight.
    static inline Vec3 defaultLightDirection{0.3f, -0.8f, 0.5f};
    // A black backdrop over the whole screen darkens what is under it instead of being blended
    // over it (gl_draw2d.h): the same picture for a fraction of the cost. Off only to compare.
    static inline bool foldBackdrops = true;
};

}  // namespace engine
