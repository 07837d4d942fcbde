/*
 * Keeps recent log lines in one process-wide deque and echoes those at or above a set level to
 * stderr. A count of unread lines marks the tail that takeNew() copies out, so taking lines does
 * not remove them from the history.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace wg {
namespace {

struct LogState {
    std::deque<std::string> lines;
    std::size_t unread = 0;
    bool echo = true;
    LogLevel least = LogLevel::Warning;
};

LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

void Log::write(LogLevel level, std::string_view line) {
    auto& s = state();
    if (s.echo && level >= s.least) {
        const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
    }
    s.lines.emplace_back(line);
    if (s.unread < s.lines.size()) ++s.unread;
    while (s.lines.size() > kMaxKept) {
        s.lines.pop_front();
        // Unread lines can be dropped too: with 10000 kept and none read, one more makes both
        // counts 10001, then both 10000. A larger count would make takeNew() start before the
        // first line.
        if (s.unread > s.lines.size()) s.unread = s.lines.size();
    }
}

std::vector<std::string> Log::takeNew() {
    auto& s = state();
    std::vector<std::string> out(s.lines.end() - static_cast<std::ptrdiff_t>(s.unread), s.lines.end());
    s.unread = 0;
    return out;
}

std::vector<std::string> Log::all() {
    auto& s = state();
    return {s.lines.begin(), s.lines.end()};
}

bool Log::contains(std::string_view needle) {
    for (const auto& l : state().lines)
        if (l.find(needle) != std::string::npos) return true;
    return false;
}

void Log::clear() {
    state().lines.clear();
    state().unread = 0;
}

void Log::setEcho(bool echo) { state().echo = echo; }

void Log::setEchoLevel(LogLevel least) { state().least = least; }

}  // namespace wg
