#include "engine/scene/JsonLimits.h"

#include <fstream>

namespace wg {
namespace {

std::string at(const std::string& source, std::string_view text, std::size_t offset) {
    auto [line, column] = JsonLimits::lineColumn(text, offset);
    return source + ":" + std::to_string(line) + ":" + std::to_string(column) + ": ";
}

// nlohmann's message starts with its own id and position; keep only the reason.
std::string reasonOf(const std::string& what) {
    const auto colon = what.find(": ", what.find("column"));
    if (what.find("column") != std::string::npos && colon != std::string::npos) return what.substr(colon + 2);
    const auto bracket = what.find("] ");
    return bracket == std::string::npos ? what : what.substr(bracket + 2);
}

}  // namespace

bool JsonLimits::readFile(const std::string& path, std::string& text, std::string& error, std::size_t maxBytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open file";
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) {
        error = path + ": cannot read file";
        return false;
    }
    if (static_cast<std::size_t>(size) > maxBytes) {
        error = path + ": file is " + std::to_string(size) + " bytes, over the limit of " + std::to_string(maxBytes);
        return false;
    }
    text.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(text.data(), size);
    if (!in) {
        error = path + ": cannot read file";
        return false;
    }
    return true;
}

int JsonLimits::depth(std::string_view text, int limit, std::size_t* exceededAt) {
    int current = 0, deepest = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const auto end = text.find("*/", i + 2);
            i = end == std::string_view::npos ? text.size() : end + 1;
        } else if (c == '[' || c == '{') {
            if (++current > deepest) deepest = current;
            if (current > limit) {
                if (exceededAt) *exceededAt = i;
                return current;
            }
        } else if (c == ']' || c == '}') {
            if (current > 0) --current;
        }
    }
    return deepest;
}

std::pair<int, int> JsonLimits::lineColumn(std::string_view text, std::size_t offset) {
    int line = 1, column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

bool JsonLimits::parse(std::string_view text, const std::string& source, nlohmann::json& out, std::string& error,
                       int maxDepth) {
    std::size_t where = 0;
    if (depth(text, maxDepth, &where) > maxDepth) {
        error = at(source, text, where) + "nested deeper than " + std::to_string(maxDepth) + " levels";
        return false;
    }
    try {
        out = nlohmann::json::parse(text.begin(), text.end(), nullptr, true, true);
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte counts from 1 and points just past the offending character.
        const std::size_t offset = e.byte > 0 ? e.byte - 1 : 0;
        error = at(source, text, offset) + reasonOf(e.what());
        return false;
    }
    return true;
}

bool JsonLimits::load(const std::string& path, nlohmann::json& out, std::string& error) {
    std::string text;
    return readFile(path, text, error) && parse(text, path, out, error);
}

}  // namespace wg
