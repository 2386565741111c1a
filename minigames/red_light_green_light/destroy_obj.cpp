#include "minigames/red_light_green_light/destroy_obj.h"

#include "common/timer.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace game {

void DestroyObj::OnEnable() {
    const engine::Ref<engine::GameObject> self(gameObject());
    if (isDisable) {
        // Hidden, the object keeps this component, so enabling it again starts a new wait.
        Timer::Schedule(*this, lifeTime, [self] {
            if (self) self->SetActive(false);
        });
    } else {
        Timer::Schedule(*this, lifeTime, [self] {
            if (self) self->world().Destroy(*self);
        });
    }
}

}  // namespace game
