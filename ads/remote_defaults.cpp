/*
 * Gives the remote configuration service this game's default values in one call: five switches
 * turned on and one whole number, 15.
 */
#include "ads/remote_defaults.h"

#include "platform/services/remote_config.h"

namespace game {

void RegisterShippedRemoteValues(engine::RemoteConfigService& remote) {
    remote.SetDefaults({
        {"AOA_FirstOpen", true},
        {"AOA_SessionStart", true},
        {"AOA_SwitchApps", true},
        {"AOA_SwitchApps_Seconds", std::int64_t{15}},
        {"Enable_ShowInterPopupRevive", true},
        {"Enable_PopupRate", true},
    });
}

}  // namespace game
