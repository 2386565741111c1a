/*
 * Logs or shows on screen what a device would do, and hands checked URLs to a system program.
 * Share and ShowToast fill the single toast_, which Tick counts down from the Input hook and then
 * drops.
 */
#include "platform/services/device.h"

#include <vector>

#include "platform/core/log.h"

namespace engine {

Device::Device(Engine& engine, const ServiceConfig& config)
    : engine_(engine), config_(config), spawner_(SpawnDetached) {
    hook_ = engine_.AddHook(
        FramePhase::Input, [this] { Tick(); }, kHookOrder);
}

Device::~Device() {
    engine_.RemoveHook(hook_);
    ReapSpawnedChildren();
}

void Device::Vibrate(int milliseconds) {
    ++vibrations_;
    Log::Info("vibrate {} ms", milliseconds);
}

bool Device::OpenURL(std::string_view url) {
    if (const std::string refusal = UrlRefusal(url); !refusal.empty()) {
        Log::Error("OpenURL refused: {}", refusal);
        return false;
    }
    // The URL check comes first, so a refused URL is reported as an error even in a headless run.
    if (config_.headless || !config_.settings.device.openUrls) {
        Log::Info("OpenURL {} (not opened: {})", url,
                  config_.headless ? "headless run" : "opening URLs is switched off");
        return false;
    }
    Log::Info("OpenURL {}", url);
    const std::vector<std::string> argv{std::string(kSystemOpener), std::string(url)};
    return spawner_ && spawner_(argv);
}

void Device::ShowToast(std::string_view text, bool longDuration) {
    Log::Info("toast: {}", text);
    // There is no queue: a new toast replaces the one showing and starts its own time.
    toast_ = Toast{std::string(text), longDuration ? kLongToastSeconds : kShortToastSeconds};
}

void Device::Share(std::string_view text) {
    std::string message(text);
    if (message.empty()) {
        message = config_.settings.store.shareText + " " + config_.settings.store.url;
    }
    Log::Info("share: {}", message);
    toast_ = Toast{std::move(message), kLongToastSeconds, true};
}

bool Device::IsDevelopmentBuild() const {
#ifdef SD_DEVELOPMENT_BUILD
    return true;
#else
    return config_.settings.device.developmentBuild;
#endif
}

void Device::Tick() {
    if (toast_) {
        toast_->secondsLeft -= engine_.clock().unscaledDeltaTime();
        // The margin absorbs rounding in the summed frame steps, which could otherwise keep the
        // toast up one frame longer.
        if (toast_->secondsLeft <= 1e-6) toast_.reset();
    }
    ReapSpawnedChildren();
}

}  // namespace engine
