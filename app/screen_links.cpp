#include "app/screen_links.h"

#include "platform/core/game_object.h"
#include "shell/home/home_stage.h"
#include "shell/kit/player_look.h"

namespace app {

void LinkShellScreens() {
    static bool linked = false;
    if (linked) return;
    linked = true;
    // The home figure wears the saved skins and number.
    game::HomeStageHooks().push_back([](engine::World&, const game::HomeStageParts& parts) {
        if (parts.player != nullptr) game::DressAsPlayer(*parts.player);
    });
}

}  // namespace app
