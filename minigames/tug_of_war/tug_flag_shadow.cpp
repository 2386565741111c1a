/*
 * Switches the flag's shadow disc on over the platforms and off over the pit, judging by the
 * flag's z alone.
 */
#include "minigames/tug_of_war/tug_flag_shadow.h"

#include "common/blob_shadow.h"
#include "common/prop_shadow.h"
#include "minigames/tug_of_war/tug_settings.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace game {

bool TugFlagShadow::OverPit() const {
    const engine::GameObject* f = flag.Get();
    // A missing flag counts as over the pit, which hides the disc.
    if (f == nullptr) return true;
    const float z = f->transform().position().z;
    // Both limits are strict: a flag exactly on an edge still has its shadow.
    return z > pitNear && z < pitFar;
}

void TugFlagShadow::Update() {
    engine::GameObject* shadow = disc.Get();
    if (shadow == nullptr) return;
    const bool show = !OverPit();
    if (shadow->activeSelf() != show) shadow->SetActive(show);
}

TugFlagShadow& AddTugFlagShadow(engine::GameObject& flag, const TugSettings& s) {
    TugFlagShadow& keeper =
        flag.world().CreateObject("FlagShadowKeeper").AddComponent<TugFlagShadow>();
    keeper.flag = engine::Ref<engine::GameObject>(flag);
    keeper.pitNear = s.pitNear;
    keeper.pitFar = s.pitFar;
    // On the platforms' top whatever the flag does (it only ever slides along the rope).
    if (BlobShadow* shadow = AddPropShadow(flag, {.groundY = s.platformTop})) {
        keeper.disc = engine::Ref<engine::GameObject>(shadow->gameObject());
    }
    // Settles the disc's state at once instead of leaving it until the keeper's first frame.
    keeper.Update();
    return keeper;
}

}  // namespace game
