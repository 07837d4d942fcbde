#include "engine/platform/OpenLink.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

extern char** environ;

namespace wg {

namespace {

constexpr std::string_view kScheme = "https://";
constexpr std::size_t kLoggedLength = 200;

struct State {
    bool launching = false;
    std::string opener = "xdg-open";
    std::vector<pid_t> started;  // openers not yet reaped
};

State& state() {
    static State s;
    return s;
}

bool printableAscii(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u > 0x20 && u < 0x7f;
}

bool startsWithScheme(std::string_view url) {
    if (url.size() < kScheme.size()) return false;
    for (std::size_t i = 0; i < kScheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
    return true;
}

// What a log line may show of an address that came from anywhere: no control characters, bounded.
std::string loggable(std::string_view url) {
    std::string out(url.substr(0, kLoggedLength));
    for (char& c : out)
        if (!printableAscii(c) && c != ' ') c = '?';
    if (url.size() > kLoggedLength) out += "...";
    return out;
}

// Openers that have finished are collected here so they do not linger as zombies.
void reapFinished() {
    auto& started = state().started;
    std::erase_if(started, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

#ifdef __EMSCRIPTEN__
// In a browser page the link opens in a new tab (the address was checked by acceptable()).
// clang-format off
EM_JS(void, wg_open_in_tab, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
});
// clang-format on

OpenLink::Result spawn(const std::string&, const std::string& url) {
    // noopener gives no window back even when the tab opened, so only a thrown error means failure.
    wg_open_in_tab(url.c_str());
    Log::info("open link: " + loggable(url));
    return {OpenLink::Outcome::Started, -1};
}
#else
// Runs `program url` with stdin and stdout on /dev/null: the automation console owns both, and a
// browser's chatter must not end up in its answers.
OpenLink::Result spawn(const std::string& program, const std::string& url) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::string arg0 = program, arg1 = url;
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    pid_t pid = -1;
    const int err = posix_spawnp(&pid, program.c_str(), &files, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&files);
    if (err != 0) {
        Log::error("open link: cannot start " + program + ": " + std::strerror(err));
        return {OpenLink::Outcome::Failed, -1};
    }
    state().started.push_back(pid);
    Log::info("open link: " + loggable(url));
    return {OpenLink::Outcome::Started, static_cast<int>(pid)};
}
#endif

}  // namespace

bool OpenLink::acceptable(std::string_view url) {
    if (url.size() > kMaxLength || !startsWithScheme(url)) return false;
    if (!std::all_of(url.begin(), url.end(), printableAscii)) return false;
    const std::string_view rest = url.substr(kScheme.size());
    return !rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#';
}

OpenLink::Result OpenLink::open(std::string_view url) {
    reapFinished();
    if (!acceptable(url)) {
        Log::warning("open link: refused \"" + loggable(url) + "\": only https:// addresses are opened");
        return {Outcome::Refused, -1};
    }
    if (!state().launching) {
        Log::info("open link (not started in a headless run): " + loggable(url));
        return {Outcome::Logged, -1};
    }
    return spawn(state().opener, std::string(url));
}

void OpenLink::setLaunching(bool launching) { state().launching = launching; }
bool OpenLink::launching() { return state().launching; }
void OpenLink::setOpener(std::string program) { state().opener = std::move(program); }
const std::string& OpenLink::opener() { return state().opener; }

}  // namespace wg
