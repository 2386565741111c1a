#pragma once
// Opening a URL without a shell: the URL is checked, then the system opener is started with the
// URL as one argument of its own (posix_spawnp, no shell, no string pasting), so no character
// of the URL can ever be read as a command.

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::string_view kSystemOpener = "xdg-open";
inline constexpr std::size_t kMaxUrlLength = 2048;

// Empty when `url` may be opened, else why not. Allowed: http, https and market schemes; a host
// for http(s); at most 2048 bytes of printable ASCII drawn from the URL characters (RFC 3986)
// minus the ones a shell gives meaning to ($ ` ; | ' " \ ( ) < > and spaces); '%' only
// before two hex digits.
std::string UrlRefusal(std::string_view url);

// Starts a program; the first element names it (found on PATH). True when it was started.
using ProcessSpawner = std::function<bool(std::span<const std::string> argv)>;

// Starts `argv` detached from our terminal with stdin on /dev/null, without waiting for it.
// Children are reaped by ReapSpawnedChildren(), which the device calls every frame.
bool SpawnDetached(std::span<const std::string> argv);
void ReapSpawnedChildren();

}  // namespace engine
