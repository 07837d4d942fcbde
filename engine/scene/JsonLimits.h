// JsonLimits: the one way content, prefs and save files become JSON. Files over kMaxFileBytes and
// text nested deeper than kMaxDepth are refused before the parser sees them (the JSON library
// recurses when it copies and prints, so depth is a stack hazard); parse errors carry line:column.
// Comments are allowed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace wg {

class JsonLimits {
public:
    static constexpr std::size_t kMaxFileBytes = 8u << 20;
    static constexpr int kMaxDepth = 64;

    // Reads a whole file, refusing one over the size cap. On failure `error` names the file.
    static bool readFile(const std::string& path, std::string& text, std::string& error,
                         std::size_t maxBytes = kMaxFileBytes);
    // Parses `text`; `source` names it in errors ("content/scenes/a.json:3:14: ...").
    static bool parse(std::string_view text, const std::string& source, nlohmann::json& out, std::string& error,
                      int maxDepth = kMaxDepth);
    // Both of the above.
    static bool load(const std::string& path, nlohmann::json& out, std::string& error);

    // The deepest nesting of arrays and objects in `text` (strings and comments skipped). Stops
    // counting past `limit` and reports the byte offset where it was exceeded.
    static int depth(std::string_view text, int limit, std::size_t* exceededAt = nullptr);
    // 1-based line and column of a byte offset.
    static std::pair<int, int> lineColumn(std::string_view text, std::size_t offset);
};

}  // namespace wg
