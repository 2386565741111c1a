/*
 * Decides whether a URL may be opened, and starts programs without waiting for them. UrlRefusal
 * only judges the text and SpawnDetached only starts what it is given, so a caller must run the
 * check first. The process id of each started child goes into one shared list, from which
 * ReapSpawnedChildren drops those that have ended.
 */
#include "platform/services/url_opener.h"

#include <fcntl.h>
#include <spawn.h>
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/core/log.h"

extern char** environ;

namespace engine {
namespace {

std::string LowerScheme(std::string_view url) {
    const std::size_t colon = url.find(':');
    std::string scheme(url.substr(0, colon == std::string_view::npos ? 0 : colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme;
}

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsAllowedUrlChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    constexpr std::string_view kAllowed = "-._~:/?#[]@!&+,=*%";
    return kAllowed.find(c) != std::string_view::npos;
}

// Children started by SpawnDetached and not yet reaped.
std::vector<pid_t>& Children() {
    static std::vector<pid_t> children;
    return children;
}

}  // namespace

std::string UrlRefusal(std::string_view url) {
    if (url.empty()) return "the URL is empty";
    if (url.size() > kMaxUrlLength) return "the URL is longer than 2048 bytes";
    for (std::size_t i = 0; i < url.size(); ++i) {
        const char c = url[i];
        const auto byte = static_cast<unsigned char>(c);
        // As a signed char, a byte from 0x80 up would be negative and pass for a control
        // character; unsigned, it falls through to the allow-list, which refuses it.
        if (byte < 0x20 || byte == 0x7F) return "the URL holds a control character";
        if (!IsAllowedUrlChar(c)) return fmt::format("the URL holds a forbidden character '{}'", c);
        // Both characters after the '%' must exist: in "a%4" i is 1 and the size is 3, so 3 >= 3
        // refuses the URL before url[3] is read.
        if (c == '%' && (i + 2 >= url.size() || !IsHex(url[i + 1]) || !IsHex(url[i + 2]))) {
            return "the URL holds a '%' that is not followed by two hex digits";
        }
    }
    const std::string scheme = LowerScheme(url);
    if (scheme != "http" && scheme != "https" && scheme != "market") {
        return "only http, https and market URLs are opened";
    }
    // An accepted scheme is never empty, so a colon was found and the + 1 skips it.
    const std::string_view rest = url.substr(scheme.size() + 1);
    if (!rest.starts_with("//")) return "the URL has no '//' after its scheme";
    const std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
    if (scheme != "market" && authority.empty()) return "the URL has no host";
    if (scheme == "market" && rest.size() <= 2) return "the market URL is empty";
    return {};
}

bool SpawnDetached(std::span<const std::string> argv) {
    if (argv.empty()) return false;
#if defined(__EMSCRIPTEN__)
    // A browser starts no programs: the system opener's URL (checked by UrlRefusal before it
    // gets here) opens in a new tab instead.
    if (argv.size() == 2 && argv[0] == kSystemOpener) {
        EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, argv[1].c_str());
        return true;
    }
    Log::Error("Cannot start {}: the web build starts no programs", argv[0]);
    return false;
#endif
    // These pointers refer to the strings in argv, which must stay unchanged until posix_spawnp
    // returns. The list has to end in a null pointer, hence the one extra slot.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A session of its own: the opener outlives us and gets no signals meant for our terminal.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

    pid_t child = 0;
    const int error = ::posix_spawnp(&child, args[0], &actions, &attributes, args.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself instead of setting errno.
    if (error != 0) {
        Log::Error("Cannot start {}: {}", argv[0], std::strerror(error));
        return false;
    }
    Children().push_back(child);
    return true;
}

void ReapSpawnedChildren() {
    auto& children = Children();
    // With WNOHANG waitpid gives 0 for a child still running, which stays listed for the next
    // call. ECHILD means there is no such child left to wait for, so keeping its id would retry
    // for ever.
    std::erase_if(children, [](pid_t child) {
        int status = 0;
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        return done == child || (done < 0 && errno == ECHILD);
    });
}

}  // namespace engine
