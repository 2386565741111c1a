/*
 * Turns game events into analytics calls and copies remote settings into DataManager. The event
 * methods only shape names and parameters, and Send drops them all when there is no analytics
 * service or the build is a development one. Shell code reaches the manager through hooks that
 * Awake installs and OnDestroy removes. The remote path is separate: Start waits for the end of a
 * frame, fetch asks the service, and ApplyRemoteValues runs only after a successful answer.
 * Development builds therefore send no events from here but still fetch their settings.
 */
#include "ads/firebase_manager.h"

#include <chrono>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/services/analytics.h"
#include "platform/services/device.h"
#include "platform/services/remote_config.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_save.h"
#include "shell/core/shell_hooks.h"

namespace game {
namespace {

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}
const char* WinLose(bool isWin) {
    return isWin ? "win" : "lose";
}

// Ignores time zones, so only the difference between two results is meaningful.
std::int64_t SecondsSinceEpoch(const engine::CalendarTime& t) {
    using namespace std::chrono;
    const sys_days day = year_month_day{year{t.year}, month{static_cast<unsigned>(t.month)},
                                        std::chrono::day{static_cast<unsigned>(t.day)}};
    return duration_cast<seconds>(day.time_since_epoch()).count() + t.hour * 3600 + t.minute * 60 +
           t.second;
}

}  // namespace

std::optional<std::string> NumberedEventName(std::string_view prefix, int n, int limit) {
    // The limit also bounds how many distinct event names a prefix can produce: 30 allows 31
    // names, from _00 to _30.
    if (n < 0 || n > limit) return std::nullopt;
    std::string name(prefix);
    // Pads to two digits, so 7 becomes "_07" and 12 becomes "_12".
    name += n <= 9 ? "_0" : "_";
    name += std::to_string(n);
    return name;
}

int WholeDaysBetween(std::string_view from, std::string_view to) {
    const auto a = ParseDate(from);
    const auto b = ParseDate(to);
    if (!a || !b) return 0;
    // Counts full 24-hour spans, not changes of date, and the division cuts towards zero. From
    // 20:00 on the 1st to 19:00 on the 3rd is 47 hours, which gives 1. If the second date is
    // earlier, the result is 0 within the first day and negative beyond it.
    return static_cast<int>((SecondsSinceEpoch(*b) - SecondsSinceEpoch(*a)) / 86400);
}

void FirebaseManager::Awake() {
    // A second instance removes itself here and never takes over ins or the hooks.
    if (ins && ins.Get() != this) {
        world().Destroy(gameObject());
        return;
    }
    ins = engine::Ref<FirebaseManager>(this);
    world().DontDestroyOnLoad(gameObject());
    ShellHooks& hooks = Hooks();
    // The hooks look up ins on each call instead of capturing this, so a call that comes when no
    // manager is alive does nothing.
    hooks.setUserProperties = [] {
        if (ins) ins->OnSetUserProperty();
    };
    // The hook carries no currency name; "money" is filled in here for both earning and spending.
    hooks.earnCurrency = [](int amount, std::string_view source) {
        if (ins) ins->earn_virtual_currency("money", amount, source);
    };
    hooks.spendCurrency = [](int amount, std::string_view item) {
        if (ins) ins->spend_virtual_currency("money", amount, item);
    };
    hooks.checkPoint = [](int n, std::string_view current, std::string_view max) {
        if (ins) ins->check_point(n, current, max);
    };
}

void FirebaseManager::OnDestroy() {
    // A destroyed duplicate must leave the live manager's hooks alone.
    if (ins.Get() != this) return;
    ins.Reset();
    ShellHooks& hooks = Hooks();
    hooks.setUserProperties = nullptr;
    hooks.earnCurrency = nullptr;
    hooks.spendCurrency = nullptr;
    hooks.checkPoint = nullptr;
}

void FirebaseManager::Start() {
    // A duplicate that Awake turned away must not start a second fetch.
    if (ins.Get() == this) StartCoroutine(FetchAfterFirstFrame());
}

engine::Routine FirebaseManager::FetchAfterFirstFrame() {
    // Puts the fetch off until the frame has ended, so it does not run inside Start.
    co_await engine::WaitForEndOfFrame{};
    fetch();
}

// True only when a service exists, which lets callers use the service pointer without another null
// test. A missing Device counts as a release build, so events still go out.
bool FirebaseManager::Sending() const {
    const engine::Engine& e = world().engine();
    const engine::Device* device = e.Get<engine::Device>();
    return e.Get<engine::AnalyticsService>() != nullptr &&
           (device == nullptr || !device->IsDevelopmentBuild());
}

void FirebaseManager::Send(std::string_view name,
                           std::initializer_list<engine::AnalyticsParam> params) {
    // The one gate for all named events; the event methods above it in the call chain need no
    // check of their own.
    if (!Sending()) return;
    world().engine().Get<engine::AnalyticsService>()->LogEvent(name, params);
}

void FirebaseManager::level_start(std::string_view nameGame, int totalLevel) {
    Send("level_start",
         {{"name_game", std::string(nameGame)}, {"total_level", std::int64_t{totalLevel}}});
}

void FirebaseManager::level_complete(std::string_view nameGame, int dieCount, int totalLevel) {
    Send("level_complete", {{"name_game", std::string(nameGame)},
                            {"dieCount", std::int64_t{dieCount}},
                            {"total_level", std::int64_t{totalLevel}}});
}

void FirebaseManager::level_fail(std::string_view nameGame, int totalLevel) {
    Send("level_fail",
         {{"name_game", std::string(nameGame)}, {"total_level", std::int64_t{totalLevel}}});
}

void FirebaseManager::total_level(int totalLevel, bool isWin) {
    // Levels outside 0 to 30 yield no name and so send nothing.
    if (const auto name = NumberedEventName("total_level", totalLevel, 30)) {
        Send(*name, {{"is_win", std::string(WinLose(isWin))}});
    }
}

void FirebaseManager::check_point(int checkPoint, std::string_view cur, std::string_view max) {
    if (const auto name = NumberedEventName("check_point", checkPoint, 30)) {
        Send(*name, {{"name_game_cur", std::string(cur)}, {"name_game_max", std::string(max)}});
    }
}

void FirebaseManager::check_point_xg(int checkPoint, std::string_view cur, bool isWin) {
    // Stops at 15, where the other numbered events run to 30: number 16 is dropped without a log
    // line.
    if (const auto name = NumberedEventName("check_point_xg", checkPoint, 15)) {
        Send(*name, {{"name_game_cur", std::string(cur)}, {"is_win", std::string(WinLose(isWin))}});
    }
}

void FirebaseManager::earn_virtual_currency(std::string_view currency, int amount,
                                            std::string_view source) {
    Send("earn_virtual_currency", {{"virtual_currency_name", std::string(currency)},
                                   {"value", std::int64_t{amount}},
                                   {"source", std::string(source)}});
}

void FirebaseManager::spend_virtual_currency(std::string_view currency, int amount,
                                             std::string_view item) {
    Send("spend_virtual_currency", {{"virtual_currency_name", std::string(currency)},
                                    {"value", std::int64_t{amount}},
                                    {"item_name", std::string(item)}});
}

void FirebaseManager::ads_reward_click(std::string_view placement, int totalLevel) {
    Send("ads_reward_click",
         {{"placement", std::string(placement)}, {"total_level", std::int64_t{totalLevel}}});
}

void FirebaseManager::ads_reward_show(std::string_view placement, int totalLevel) {
    Send("ads_reward_show",
         {{"placement", std::string(placement)}, {"total_level", std::int64_t{totalLevel}}});
}

void FirebaseManager::ads_reward_fail(std::string_view placement, int totalLevel,
                                      std::string_view errormsg) {
    Send("ads_reward_fail", {{"placement", std::string(placement)},
                             {"total_level", std::int64_t{totalLevel}},
                             {"errormsg", std::string(errormsg)}});
}

void FirebaseManager::ads_reward_complete(std::string_view placement, int totalLevel) {
    Send("ads_reward_complete",
         {{"placement", std::string(placement)}, {"total_level", std::int64_t{totalLevel}}});
}

void FirebaseManager::ads_inter_load() {
    Send("ads_inter_load", {});
}
void FirebaseManager::ads_inter_click() {
    Send("ads_inter_click", {});
}
void FirebaseManager::ads_inter_show() {
    Send("ads_inter_show", {});
}
void FirebaseManager::ads_inter_fail(std::string_view errormsg) {
    Send("ads_inter_fail", {{"errormsg", std::string(errormsg)}});
}

void FirebaseManager::OnSetUserProperty() {
    // Checked here although OnSetProperty tests Sending again, because the save can be read only
    // when DataManager exists.
    if (!Sending() || !DataManager::ins) return;
    const GameSave& s = DataManager::ins->gameSave;
    // The age of the install at the last opening, in full 24-hour spans; it is 0 if either stored
    // date cannot be read.
    OnSetProperty("retent_type", std::to_string(WholeDaysBetween(s.timeInstall, s.timeLastOpen)));
    OnSetProperty("days_played", std::to_string(s.daysPlayed));
    OnSetProperty("paying_type", "0");
    // Sent one higher than the saved count: a totalLevel of 4 is reported as "5".
    OnSetProperty("level_current", std::to_string(s.totalLevel + 1));
    OnSetProperty("winMiniGameCount", std::to_string(s.winMiniGameCount));
    OnSetProperty("winAll", std::to_string(s.victoryAllCount));
}

void FirebaseManager::OnSetProperty(std::string_view key, std::string_view value) {
    if (!Sending()) return;
    // Sending has just confirmed that the service exists, so the pointer is used directly. A
    // refused property is logged and the remaining ones are still set.
    if (!world().engine().Get<engine::AnalyticsService>()->SetUserProperty(key, value)) {
        engine::Log::Error("User property '{}' could not be set", key);
    }
}

void FirebaseManager::fetch(std::function<void()> /*completionHandler*/) {
    engine::RemoteConfigService* remote = world().engine().Get<engine::RemoteConfigService>();
    if (remote == nullptr) {
        engine::Log::Warning("Remote config fetch failed: no remote configuration service");
        return;
    }
    // The answer may arrive after this object has been destroyed, so the callback holds a Ref and
    // tests it before use.
    const engine::Ref<FirebaseManager> self(this);
    remote->FetchAndActivate([self](bool success) {
        if (!self) return;
        // On failure nothing is copied, and DataManager keeps the values it had before the fetch.
        if (!success) {
            engine::Log::Warning("Remote config fetch failed; the switches keep their defaults");
            return;
        }
        self->ApplyRemoteValues();
    });
}

void FirebaseManager::ApplyRemoteValues() {
    const engine::RemoteConfigService* remote = world().engine().Get<engine::RemoteConfigService>();
    // Both are looked up again because time has passed since the request. Without a DataManager
    // the fetched values are not copied at all.
    if (remote == nullptr || !DataManager::ins) {
        engine::Log::Error("xxxxxxxxxxxxxxxxxxx: remote values arrived without a data manager");
        return;
    }
    DataManager& dm = *DataManager::ins;
    // A key the service does not hold reads as its empty value, as no in-app defaults exist.
    auto readBool = [&](const char* key, bool& field) {
        // After a successful fetch a missing key overwrites the field with false; it does not
        // leave the earlier value in place.
        field = remote->GetBool(key, false);
        engine::Log::Debug("??? {} = {}", key, TrueFalse(field));
    };
    readBool("AOA_FirstOpen", dm.AOA_FirstOpen);
    readBool("AOA_SessionStart", dm.AOA_SessionStart);
    readBool("AOA_SwitchApps", dm.AOA_SwitchApps);
    // A missing key gives 0, with which any time away is long enough for AppOpenAdManager's return
    // check.
    dm.AOA_SwitchApps_Seconds = remote->GetLong("AOA_SwitchApps_Seconds", 0);
    engine::Log::Debug("??? AOA_SwitchApps_Seconds = {}", dm.AOA_SwitchApps_Seconds);
    readBool("Enable_ShowInterPopupRevive", dm.Enable_ShowInterPopupRevive);
    readBool("Enable_PopupRate", dm.enable_PopupRate);
    // Set last, so true means that all six values have been copied; it stays false after a failed
    // fetch.
    is_fetch_with_firebase = true;
}

}  // namespace game
