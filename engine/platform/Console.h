// Console: the automation interface — one JSON command a line in, one JSON answer a line out.
// Every answer starts with "ok": true plus its result, or "ok": false with an "error"; a bad line
// never ends the run. The dispatcher is open: modules add their commands with registerCommand.
// Protocol: docs/console.md.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace wg {

class Console {
public:
    using Answer = nlohmann::ordered_json;
    // Gets the whole request (including "cmd"); returns the answer's result fields, or fail(...).
    // "ok": true is added in front when the handler did not set "ok".
    using Handler = std::function<Answer(const nlohmann::json& request)>;

    static constexpr std::size_t kMaxLineBytes = 1u << 20;

    void registerCommand(std::string name, Handler handler);
    bool hasCommand(std::string_view name) const;
    std::vector<std::string> commandNames() const;

    static Answer fail(std::string message);

    Answer handle(const nlohmann::json& request);
    // One input line to one answer line (without the newline).
    std::string handleLine(std::string_view line);

    // Answers each non-blank line of `in` on `out` until the input ends or `stop()` says so.
    void run(std::istream& in, std::ostream& out, const std::function<bool()>& stop = {});

private:
    std::unordered_map<std::string, Handler> handlers_;
};

}  // namespace wg
