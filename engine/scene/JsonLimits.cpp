/*
 * Turns a file or a block of text into a JSON document, or into an error that says where it went
 * wrong. load() chains readFile() and parse(). parse() hands the library's parser a pair of
 * CountingIterators and a LimitedSax, both tied to one byte counter in parse()'s own frame, so a
 * depth refusal can be placed in the text. Parse failures go the same way out: offset to line and
 * column, library message cut to its reason, then printable() over the whole string.
 */
#include "engine/scene/JsonLimits.h"

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace wg {
namespace {

using Json = nlohmann::json;

std::string at(const std::string& source, std::string_view text, std::size_t offset) {
    // Rescans the text from its start, which is acceptable because only failure paths build a
    // prefix.
    auto [line, column] = JsonLimits::lineColumn(text, offset);
    return source + ":" + std::to_string(line) + ":" + std::to_string(column) + ": ";
}

// nlohmann's message starts with its own id and often its own position; keep only the reason.
std::string reasonOf(const std::string& what) {
    const auto column = what.find("column");
    if (column != std::string::npos) {
        const auto colon = what.find(": ", column);
        if (colon != std::string::npos) return what.substr(colon + 2);
    }
    const auto bracket = what.find("] ");
    return bracket == std::string::npos ? what : what.substr(bracket + 2);
}

// Walks the text for the parser and counts what it has read, so that the depth check, which the
// parser reports without a position, can still say where the text went too deep.
struct CountingIterator {
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    const char* at = nullptr;
    // A pointer, not a count of its own: the library copies iterators, and all copies must add to
    // the same total.
    std::size_t* read = nullptr;

    reference operator*() const { return *at; }
    CountingIterator& operator++() {
        ++at;
        ++*read;
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const CountingIterator& other) const { return at == other.at; }
    bool operator!=(const CountingIterator& other) const { return at != other.at; }
};

// Builds the document through the library's own DOM builder, refusing to open an array or object
// past the depth limit, and keeps the first failure instead of throwing it.
class LimitedSax {
public:
    LimitedSax(Json& root, int maxDepth, const std::size_t& read)
        : dom_(root, false), maxDepth_(maxDepth), read_(read) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) { return dom_.number_float(v, s); }
    bool string(Json::string_t& v) { return dom_.string(v); }
    bool binary(Json::binary_t& v) { return dom_.binary(v); }
    // open() comes first, so a container past the limit never reaches the DOM builder. The false
    // it returns makes the parser stop there.
    bool start_object(std::size_t n) { return open() && dom_.start_object(n); }
    bool key(Json::string_t& v) { return dom_.key(v); }
    bool end_object() { return close() && dom_.end_object(); }
    bool start_array(std::size_t n) { return open() && dom_.start_array(n); }
    bool end_array() { return close() && dom_.end_array(); }

    template <class Exception>
    bool parse_error(std::size_t position, const std::string&, const Exception& e) {
        // Keeps the earliest failure, so a later report cannot overwrite its position and reason.
        if (!failed_) {
            failed_ = true;
            // The zero case is tested because the offset is unsigned and would wrap to a huge
            // number.
            offset_ = position > 0 ? position - 1 : 0;  // the library points just past the bad character
            reason_ = reasonOf(e.what());
        }
        return false;
    }

    bool failed() const { return failed_; }
    std::size_t offset() const { return offset_; }
    const std::string& reason() const { return reason_; }

private:
    bool open() {
        // With a limit of 64, the 64th open container passes and the 65th is refused.
        if (++depth_ <= maxDepth_) return true;
        failed_ = true;
        // The parser calls this before reading on, so the last byte counted is the bracket itself.
        // For "[[" with a limit of 1, read_ is 2 and the offset is 1, the second bracket.
        offset_ = read_ > 0 ? read_ - 1 : 0;
        reason_ = "nested deeper than " + std::to_string(maxDepth_) + " levels";
        return false;
    }
    bool close() {
        --depth_;
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    int maxDepth_;
    int depth_ = 0;
    const std::size_t& read_;
    bool failed_ = false;
    std::size_t offset_ = 0;
    std::string reason_;
};

// Length of the UTF-8 sequence starting at text[i], or 0 if it is not a valid one (overlong forms,
// surrogates and code points past U+10FFFF included).
std::size_t utf8Length(std::string_view text, std::size_t i) {
    // Bytes go through unsigned char because plain char may be signed, and then 0xC2 and up would
    // compare as negative. The caller must pass i inside the text.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80) return 1;
    std::size_t n;
    // These bounds apply to the second byte alone; the lead byte narrows them where the full range
    // would let bad code points in.
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF)
        n = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        // E0 A0 starts at U+0800, the first code point that needs three bytes. ED 9F ends at
        // U+D7FF, just below the surrogates.
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        // F0 90 starts at U+10000 and F4 8F ends at U+10FFFF, so the four-byte range is exact at
        // both ends.
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else
        return 0;
    // Must precede the reads below: a sequence cut off by the end of the text would be read past
    // its end.
    if (i + n > text.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return n;
}

}  // namespace

bool JsonLimits::readFile(const std::string& path, std::string& text, std::string& error, std::size_t maxBytes) {
    std::error_code ec;
    // Checked first because on some platforms a directory opens as a stream and fails only later,
    // with a less useful message. If the query itself fails, the open below decides.
    if (std::filesystem::is_directory(path, ec)) {
        error = path + ": is a directory, not a file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open file";
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg() gives -1 when the stream cannot seek or has failed. This has to be ruled out before
    // the cast to an unsigned size.
    if (size < 0) {
        error = path + ": cannot read file";
        return false;
    }
    // Compared before the resize, so an oversized file costs no memory. A file of exactly maxBytes
    // is accepted.
    if (static_cast<std::size_t>(size) > maxBytes) {
        error = path + ": file is " + std::to_string(size) + " bytes, over the limit of " + std::to_string(maxBytes);
        return false;
    }
    text.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(text.data(), size);
    // A file that shrank since it was measured gives a short read, which sets the fail bit. By now
    // text has been resized, so its content means something only when this returns true.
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
            // A backslash skips the byte after it, so an escaped quote does not end the string. An
            // unterminated string runs i to the end or one past it, and both loops then stop.
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n' && text[i] != '\r' && text[i] != '\0') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const auto end = text.find("*/", i + 2);
            i = end == std::string_view::npos ? text.size() : end + 1;
        } else if (c == '[' || c == '{') {
            if (++current > deepest) deepest = current;
            // Returns limit + 1 here, so a result above limit means the scan stopped early and the
            // real depth may be greater.
            if (current > limit) {
                if (exceededAt) *exceededAt = i;
                return current;
            }
        } else if (c == ']' || c == '}') {
            // A stray closing bracket must not drive the count negative, or it would hide a level
            // opened later.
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
    if (const auto nul = text.find('\0'); nul != std::string_view::npos) {
        error = printable(at(source, text, nul) + "NUL byte in the text");
        return false;
    }
    Json doc;
    std::size_t read = 0;
    LimitedSax sax(doc, maxDepth, read);
    bool ok = false;
    try {
        const CountingIterator first{text.data(), &read}, last{text.data() + text.size(), &read};
        // The first true makes anything after the first complete value an error; the second makes
        // the parser skip comments.
        ok = Json::sax_parse(first, last, &sax, nlohmann::detail::input_format_t::json, true, true);
    } catch (const std::exception& e) {
        // The DOM builder may still throw (sizes past what a container holds); the text is bad all the same.
        error = printable(at(source, text, read) + reasonOf(e.what()));
        return false;
    }
    if (!ok || sax.failed()) {
        // The whole message is escaped, since both the source name and the library's quote of the
        // last token can carry raw bytes.
        error = printable(at(source, text, sax.offset()) + (sax.failed() ? sax.reason() : "not JSON"));
        return false;
    }
    // Only a complete document is moved out; each failure above returned before touching it.
    out = std::move(doc);
    return true;
}

bool JsonLimits::load(const std::string& path, nlohmann::json& out, std::string& error) {
    std::string text;
    return readFile(path, text, error) && parse(text, path, out, error);
}

std::string JsonLimits::printable(std::string_view text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t n = utf8Length(text, i);
        // A bad byte is escaped alone and the scan resumes at the next one, so "\xE2(" keeps its
        // parenthesis. Newlines are escaped too, which holds a message to one line.
        if (n == 0 || (c < 0x20 && c != '\t') || c == 0x7F) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
            ++i;
            continue;
        }
        out.append(text.substr(i, n));
        i += n;
    }
    return out;
}

double JsonLimits::finite(double value) {
    if (std::isnan(value)) return 0;
    if (std::isinf(value)) return value > 0 ? DBL_MAX : -DBL_MAX;
    return value;
}

}  // namespace wg
