// OpenLink: opens a web address with the desktop's opener (xdg-open). The opener is started
// directly with the address as its one argument — no shell ever reads the address, so quotes,
// `;` or `$(...)` in it mean nothing. Only https:// addresses are opened; anything else is
// refused with a log line. Until a windowed run turns launching on, the address is only logged,
// so headless runs, tests and tools never start a browser.
#pragma once

#include <string>
#include <string_view>

namespace wg {

class OpenLink {
public:
    enum class Outcome { Refused, Logged, Started, Failed };
    struct Result {
        Outcome outcome = Outcome::Refused;
        int pid = -1;  // the opener's process id when Started (reaped by later calls, or the caller)
    };

    static Result open(std::string_view url);

    // An https:// address with a host, in printable ASCII without spaces, at most kMaxLength long.
    static bool acceptable(std::string_view url);
    static constexpr std::size_t kMaxLength = 2048;

    // Off (log only) by default; the app turns it on when a person is in front of a window.
    static void setLaunching(bool launching);
    static bool launching();
    // The program started; "xdg-open" (looked up in PATH) unless a test puts its own in.
    static void setOpener(std::string program);
    static const std::string& opener();
};

}  // namespace wg
