#include "engine/platform/Console.h"

#include <algorithm>
#include <exception>
#include <istream>
#include <ostream>

#include "engine/scene/JsonLimits.h"

namespace wg {

void Console::registerCommand(std::string name, Handler handler) { handlers_[std::move(name)] = std::move(handler); }

bool Console::hasCommand(std::string_view name) const { return handlers_.count(std::string(name)) > 0; }

std::vector<std::string> Console::commandNames() const {
    std::vector<std::string> out;
    for (const auto& [name, h] : handlers_) out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

Console::Answer Console::fail(std::string message) {
    Answer a;
    a["ok"] = false;
    a["error"] = std::move(message);
    return a;
}

Console::Answer Console::handle(const nlohmann::json& request) {
    if (!request.is_object()) return fail("a command is a JSON object with \"cmd\"");
    auto cmd = request.find("cmd");
    if (cmd == request.end() || !cmd->is_string()) return fail("missing \"cmd\"");
    auto it = handlers_.find(cmd->get_ref<const std::string&>());
    if (it == handlers_.end()) return fail("unknown command \"" + cmd->get<std::string>() + "\"");
    Answer result;
    try {
        result = it->second(request);
    } catch (const nlohmann::json::exception& e) {
        // A handler read an argument of an unexpected JSON type; the line is bad, the run goes on.
        return fail(std::string("bad argument: ") + e.what());
    } catch (const std::exception& e) {
        // Commands come from other modules too; one failing must not end an automated run.
        return fail("command \"" + cmd->get<std::string>() + "\" failed: " + e.what());
    }
    if (!result.is_object()) return fail("command \"" + cmd->get<std::string>() + "\" gave no answer");
    if (result.contains("ok")) return result;
    Answer answer;
    answer["ok"] = true;
    for (auto& [k, v] : result.items()) answer[k] = std::move(v);
    return answer;
}

std::string Console::handleLine(std::string_view line) {
    if (line.size() > kMaxLineBytes)
        return fail("line is " + std::to_string(line.size()) + " bytes, over the limit of " +
                    std::to_string(kMaxLineBytes))
            .dump();
    // The parser's message quotes the bad bytes; JsonLimits makes them printable, and every answer
    // is written with replacement characters, so no byte of a line can end the run.
    nlohmann::json request;
    std::string error;
    if (!JsonLimits::parse(line, "input", request, error)) return JsonLimits::dump(fail("not JSON: " + error));
    return JsonLimits::dump(handle(request));
}

namespace {

// Reads one line, keeping at most `cap` bytes of it in memory (the rest is skipped, `tooLong` set).
bool readLine(std::istream& in, std::string& line, std::size_t cap, bool& tooLong) {
    line.clear();
    tooLong = false;
    std::streambuf* buf = in.rdbuf();
    bool any = false;
    for (;;) {
        const int c = buf->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            return any;
        }
        any = true;
        if (c == '\n') return true;
        if (line.size() < cap)
            line.push_back(static_cast<char>(c));
        else
            tooLong = true;
    }
}

}  // namespace

void Console::run(std::istream& in, std::ostream& out, const std::function<bool()>& stop) {
    std::string line;
    bool tooLong = false;
    while ((!stop || !stop()) && readLine(in, line, kMaxLineBytes, tooLong)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (tooLong) {
            out << JsonLimits::dump(fail("line is over the limit of " + std::to_string(kMaxLineBytes) + " bytes"))
                << '\n';
            out.flush();
            continue;
        }
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        out << handleLine(line) << '\n';
        out.flush();
    }
}

}  // namespace wg
