#pragma once
// Names and shapes every analytics event of the game, sets the user properties and, once per
// run, fetches the remote configuration and copies its six switches into the data manager.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/behaviour.h"

namespace engine {
class AnalyticsService;
struct AnalyticsParam;
}  // namespace engine

namespace game {

// "prefix_0N" for N up to 9, "prefix_N" up to `limit`, nothing above (or below 0).
std::optional<std::string> NumberedEventName(std::string_view prefix, int n, int limit);

// Whole days from one stored date to another ("dd/MM/yyyy HH:mm:ss"), 0 when either is
// unreadable.
int WholeDaysBetween(std::string_view from, std::string_view to);

class FirebaseManager : public engine::Behaviour {
  public:
    static inline engine::Ref<FirebaseManager> ins;

    bool is_fetch_with_firebase = false;

    void level_start(std::string_view nameGame, int total_level);
    void level_complete(std::string_view nameGame, int dieCount, int total_level);
    void level_fail(std::string_view nameGame, int total_level);
    void total_level(int totalLevel, bool isWin);
    void check_point(int checkPoint, std::string_view name_game_cur,
                     std::string_view name_game_max);
    void check_point_xg(int checkPoint, std::string_view name_game_cur, bool isWin);
    void earn_virtual_currency(std::string_view virtual_currency_name, int amount,
                               std::string_view source);
    void spend_virtual_currency(std::string_view virtual_currency_name, int amount,
                                std::string_view item_name);
    void ads_reward_click(std::string_view placement, int total_level);
    void ads_reward_show(std::string_view placement, int total_level);
    void ads_reward_fail(std::string_view placement, int total_level, std::string_view errormsg);
    void ads_reward_complete(std::string_view placement, int total_level);
    void ads_inter_load();
    void ads_inter_click();
    void ads_inter_show();
    void ads_inter_fail(std::string_view errormsg);

    void OnSetUserProperty();
    void OnSetProperty(std::string_view key, std::string_view value);
    // The remote-config fetch; the completion handler is accepted and not called.
    void fetch(std::function<void()> completionHandler = {});

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    bool Sending() const;
    void Send(std::string_view name, std::initializer_list<engine::AnalyticsParam> params);
    void ApplyRemoteValues();
    engine::Routine FetchAfterFirstFrame();
};

}  // namespace game
