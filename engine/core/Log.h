// The debug log: every line is kept in memory so tests and the automation console can read what
// the game wrote; the terminal (stderr) gets warnings and errors, and info lines only when asked.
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
    // The least level echoed to stderr (default Warning; `--verbose` asks for Info). Every line
    // is kept in memory whatever it is.
    static void setEchoLevel(LogLevel least);

    static constexpr std::size_t kMaxKept = 10000;
};

}  // namespace wg
