// The debug log: every line goes to stderr (unless muted) and is kept in memory so tests and the
// automation console can read what the game wrote.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace wg {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    static void info(std::string_view line) { write(LogLevel::Info, line); }
    static void warning(std::string_view line) { write(LogLevel::Warning, line); }
    static void error(std::string_view line) { write(LogLevel::Error, line); }
    static void write(LogLevel level, std::string_view line);

    // Lines written since the last call (the console's `log` command), oldest first.
    static std::vector<std::string> takeNew();
    // Every kept line, oldest first (bounded: the oldest are dropped past kMaxKept).
    static std::vector<std::string> all();
    static bool contains(std::string_view needle);
    static void clear();

    // Keeps stderr quiet (tests, the console's stdout contract is unaffected either way).
    static void setEcho(bool echo);

    static constexpr std::size_t kMaxKept = 10000;
};

}  // namespace wg
