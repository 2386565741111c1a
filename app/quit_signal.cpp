#include "app/quit_signal.h"

#include <signal.h>

#include <atomic>

#include "platform/core/log.h"

namespace app {
namespace {

std::atomic<int> caught{0};

extern "C" void OnQuitSignal(int number) {
    caught.store(number, std::memory_order_relaxed);
}

}  // namespace

void QuitOnSignal(engine::Engine& engine) {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // The handler is taken away once it ran: a run stuck in a frame still dies by a second one.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    engine.AddHook(engine::FramePhase::EndOfFrame, [&engine] {
        const int number = caught.exchange(0, std::memory_order_relaxed);
        if (number == 0) return;
        engine::Log::Info("signal {}: quitting after this frame", number);
        engine.RequestQuit();
    });
}

}  // namespace app
