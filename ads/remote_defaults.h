#pragma once
// The values the remote configuration service holds for this game when no remote_config.json
// overrides them: the switches as the game ships them.

namespace engine {
class RemoteConfigService;
}

namespace game {

void RegisterShippedRemoteValues(engine::RemoteConfigService& remote);

}  // namespace game
