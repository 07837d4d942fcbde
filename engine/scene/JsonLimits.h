// JsonLimits: the one way text from outside the program — content, prefs, save records, console
// lines — becomes JSON. Files over kMaxFileBytes are refused before they are read; nesting deeper
// than kMaxDepth is refused by the parser itself as it opens each array or object (the JSON
// library recurses when it copies and prints, and so do our loaders, so depth is a stack hazard).
// NUL bytes are refused (the parser would take one for the end of the text and ignore the rest).
// Nothing the library throws leaves here: every failure is a message with source:line:column whose
// text is valid UTF-8, whatever bytes the input held. Comments are allowed.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

namespace wg {

class JsonLimits {
public:
    static constexpr std::size_t kMaxFileBytes = 8u << 20;
    static constexpr int kMaxDepth = 64;

    // Reads a whole file, refusing one over the size cap. On failure `error` names the file.
    static bool readFile(const std::string& path, std::string& text, std::string& error,
                         std::size_t maxBytes = kMaxFileBytes);
    // Parses `text`; `source` names it in errors ("content/scenes/a.json:3:14: ..."). On failure
    // `out` is left as it was.
    static bool parse(std::string_view text, const std::string& source, nlohmann::json& out, std::string& error,
                      int maxDepth = kMaxDepth);
    // Both of the above.
    static bool load(const std::string& path, nlohmann::json& out, std::string& error);

    // The deepest nesting of arrays and objects in `text`, skipping strings and comments by the
    // parser's own rules (a line comment also ends at a carriage return or a NUL). Stops counting
    // past `limit` and reports the byte offset where it was exceeded. For messages and tools only:
    // parse() enforces the limit itself.
    static int depth(std::string_view text, int limit, std::size_t* exceededAt = nullptr);
    // 1-based line and column of a byte offset.
    static std::pair<int, int> lineColumn(std::string_view text, std::size_t offset);

    // `text` with every byte that is not part of valid UTF-8, and every control character but tab,
    // shown as \xNN: safe to put in a log line or a JSON answer.
    static std::string printable(std::string_view text);
    // A double that JSON can hold: NaN becomes 0 and infinities the largest finite value of the
    // sign, so that what is written is always a number (the library writes null for the others).
    static double finite(double value);
    // Text of `j` that never throws: invalid UTF-8 in strings is replaced (U+FFFD).
    template <class Json>
    static std::string dump(const Json& j, int indent = -1) {
        return j.dump(indent, ' ', false, Json::error_handler_t::replace);
    }
};

}  // namespace wg
