#pragma once
// Stand-in for the device and OS helpers: vibration, reachability, opening the store page or a
// link, toasts and the share sheet. There is no motor, no share sheet and no toast window on a
// desktop, so vibration is logged, and toasts and shares become an on-screen message that the
// UI draws from CurrentToast() while it lasts.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/services/service_config.h"
#include "platform/services/url_opener.h"

namespace engine {

// A message on screen for a while.
struct Toast {
    std::string text;
    double secondsLeft = 0.0;
    bool isShare = false;  // came from Share()
};

class Device : public Subsystem {
  public:
    static constexpr double kShortToastSeconds = 2.0;
    static constexpr double kLongToastSeconds = 3.5;
    static constexpr int kHookOrder = 1003;

    Device(Engine& engine, const ServiceConfig& config);
    ~Device() override;
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    void Vibrate(int milliseconds);
    int VibrationCount() const { return vibrations_; }

    bool IsNetworkReachable() const { return config_.settings.device.networkReachable; }

    // True when the URL passed the checks and was handed to the system opener.
    bool OpenURL(std::string_view url);
    // The store page from the settings.
    bool OpenStorePage() { return OpenURL(config_.settings.store.url); }

    void ShowToast(std::string_view text, bool longDuration = false);
    // Shows the share text (the settings' text with the store link when `text` is empty).
    void Share(std::string_view text = {});
    const std::optional<Toast>& CurrentToast() const { return toast_; }

    static std::string_view PlatformName() { return "linux"; }
    bool IsDevelopmentBuild() const;

    // Replaces how programs are started (tests record the argv instead).
    void SetSpawner(ProcessSpawner spawner) { spawner_ = std::move(spawner); }

  private:
    void Tick();

    Engine& engine_;
    const ServiceConfig& config_;
    HookId hook_ = 0;
    ProcessSpawner spawner_;
    std::optional<Toast> toast_;
    int vibrations_ = 0;
};

}  // namespace engine
