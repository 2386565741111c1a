#pragma once
// Work started ahead of its use: on a worker thread where the platform has threads, otherwise
// (a browser build without threads, or no thread to be had) done when its result is first
// asked for. Either way the caller just takes the future's result when it needs it.

#include <future>
#include <system_error>
#include <type_traits>

namespace engine {

template <typename Work>
std::future<std::invoke_result_t<Work>> RunInBackground(Work work) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return std::async(std::launch::deferred, std::move(work));
#else
    try {
        return std::async(std::launch::async, work);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, std::move(work));
    }
#endif
}

}  // namespace engine
