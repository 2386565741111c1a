#pragma once
// A fill-bar slider whose handle is a component of its own: setting the value fills the bar to
// value / maxValue and hands that fill to the handle. SliderHandleBackground moves its handle
// along a curved track; SliderHandlePiggy turns a dial.

#include <array>
#include <functional>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {
class Image;
}

namespace game {

class BaseSliderHandle : public engine::Behaviour {
  public:
    // The slider's fill changed to `normalized` (0..1).
    virtual void onValueChanged(float normalized) = 0;
};

class MySlider : public engine::Behaviour {
  public:
    float minValue = 0;
    float maxValue = 1;
    engine::Ref<engine::Image> imgFill;
    std::function<void()> onValueChanged;
    engine::Ref<BaseSliderHandle> handle;

    float Value() const { return value_; }
    void SetValue(float v);
    // value / maxValue, 0 when maxValue is 0.
    float Fill() const;

  private:
    float value_ = 0;
};

// Puts its handle on the Bezier point of the track at the fill, turned to look along the track.
class SliderHandleBackground : public BaseSliderHandle {
  public:
    engine::Ref<engine::GameObject> handle_;
    std::array<engine::Vec2, 4> paths{};  // the track, in the handle parent's local units
    void onValueChanged(float normalized) override;
};

// Turns its dial to -186 x fill degrees about z.
class SliderHandlePiggy : public BaseSliderHandle {
  public:
    static constexpr float kSweep = -186.0f;
    engine::Ref<engine::GameObject> handle_;
    void onValueChanged(float normalized) override;
};

}  // namespace game
