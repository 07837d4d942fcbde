#include "engine/core/ToolchainCompat.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace wg::compat {
namespace {

// A finite, non-zero magnitude as decimal digits d1 d2 ... dn (no trailing zeros) times
// 10^(exponent - n + 1): "1.25e-3" is digits "125", exponent -3.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

template <class T>
T readBack(const std::string& text) {
    if constexpr (std::is_same_v<T, float>)
        return std::strtof(text.c_str(), nullptr);
    else
        return std::strtod(text.c_str(), nullptr);
}

std::string scientificText(const Decimal& d) {
    std::string s(1, d.digits[0]);
    if (d.digits.size() > 1) s += "." + d.digits.substr(1);
    return s + "e" + std::to_string(d.exponent);
}

void stripTrailingZeros(Decimal& d) {
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
}

// The digits one unit of the last place up or down, carried into the exponent when the length changes.
Decimal neighbour(const Decimal& d, int step) {
    Decimal n = d;
    std::string& s = n.digits;
    int i = static_cast<int>(s.size()) - 1;
    if (step > 0) {
        while (i >= 0 && s[i] == '9') s[i--] = '0';
        if (i < 0) {
            s.insert(s.begin(), '1');
            s.pop_back();
            ++n.exponent;
        } else {
            ++s[i];
        }
    } else {
        while (i >= 0 && s[i] == '0') s[i--] = '9';
        if (i >= 0) --s[i];
        if (s[0] == '0') {
            s.erase(s.begin());
            if (s.empty()) s = "0";
            --n.exponent;
        }
    }
    return n;
}

// The decimal with the fewest digits that reads back as `value`; among those, the nearest
// (printf rounds correctly, so its text is the nearest with that many digits; a neighbour can only
// win where the value's rounding interval is lopsided, just above a power of two).
template <class T>
Decimal shortestDecimal(T magnitude) {
    constexpr int kMaxDigits = std::numeric_limits<T>::max_digits10;
    char buf[64];
    Decimal last;
    for (int digits = 1; digits <= kMaxDigits; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(magnitude));
        Decimal d;
        const char* e = std::strchr(buf, 'e');
        for (const char* p = buf; p < e; ++p)
            if (*p != '.') d.digits += *p;
        d.exponent = std::atoi(e + 1);
        last = d;
        if (readBack<T>(scientificText(d)) == magnitude) return stripTrailingZeros(d), d;
        for (int step : {-1, 1}) {
            Decimal n = neighbour(d, step);
            if (n.digits.size() == d.digits.size() && readBack<T>(scientificText(n)) == magnitude)
                return stripTrailingZeros(n), n;
        }
    }
    stripTrailingZeros(last);
    return last;  // max_digits10 always reads back; kept for the compiler's sake
}

std::string exponentText(int exponent) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    return buf;
}

std::string scientificForm(const Decimal& d) {
    std::string s(1, d.digits[0]);
    if (d.digits.size() > 1) s += "." + d.digits.substr(1);
    return s + exponentText(d.exponent);
}

// Plain notation. Where the shortest digits end before the point, every candidate has as many
// characters, and the nearest is the value's own integer, which printf writes exactly.
template <class T>
std::string fixedForm(const Decimal& d, T magnitude) {
    const int n = static_cast<int>(d.digits.size());
    if (d.exponent >= n - 1) {
        char buf[400];
        std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(magnitude));
        return buf;
    }
    if (d.exponent >= 0) return d.digits.substr(0, d.exponent + 1) + "." + d.digits.substr(d.exponent + 1);
    return "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
}

std::to_chars_result put(char* first, char* last, const std::string& text) {
    if (last - first < static_cast<std::ptrdiff_t>(text.size())) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

template <class T>
std::string specialText(T value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    return std::signbit(value) ? "-0" : "0";
}

template <class T>
std::to_chars_result format(char* first, char* last, T value, bool fixedOnly) {
    if (!std::isfinite(value) || value == 0) return put(first, last, specialText(value));
    const std::string sign = value < 0 ? "-" : "";
    const T magnitude = std::fabs(value);
    const Decimal d = shortestDecimal(magnitude);
    const std::string plain = fixedForm(d, magnitude);
    if (fixedOnly) return put(first, last, sign + plain);
    const std::string scientific = scientificForm(d);
    return put(first, last, sign + (scientific.size() < plain.size() ? scientific : plain));
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool startsWithWord(const char* p, const char* last, const char* word) {
    const std::size_t n = std::strlen(word);
    if (static_cast<std::size_t>(last - p) < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if ((p[i] | 0x20) != word[i]) return false;
    return true;
}

// Where the longest number the general format accepts at `p` ends, or p itself when there is none.
const char* numberEnd(const char* p, const char* last) {
    if (startsWithWord(p, last, "infinity")) return p + 8;
    if (startsWithWord(p, last, "inf")) return p + 3;
    if (startsWithWord(p, last, "nan")) {
        const char* q = p + 3;
        if (q < last && *q == '(') {
            const char* r = q + 1;
            while (r < last && (isDigit(*r) || *r == '_' || ((*r | 0x20) >= 'a' && (*r | 0x20) <= 'z'))) ++r;
            if (r < last && *r == ')') return r + 1;
        }
        return q;
    }
    const char* q = p;
    bool digits = false;
    while (q < last && isDigit(*q)) ++q, digits = true;
    if (q < last && *q == '.') {
        ++q;
        while (q < last && isDigit(*q)) ++q, digits = true;
    }
    if (!digits) return p;
    if (q < last && (*q == 'e' || *q == 'E')) {
        const char* r = q + 1;
        if (r < last && (*r == '+' || *r == '-')) ++r;
        if (r < last && isDigit(*r)) {
            while (r < last && isDigit(*r)) ++r;
            q = r;
        }
    }
    return q;
}

template <class T>
std::from_chars_result read(const char* first, const char* last, T& value) {
    const char* p = first;
    if (p < last && *p == '-') ++p;
    const char* end = numberEnd(p, last);
    if (end == p) return {first, std::errc::invalid_argument};
    const std::string text(first, end);
    errno = 0;
    char* stop = nullptr;
    T result;
    if constexpr (std::is_same_v<T, float>)
        result = std::strtof(text.c_str(), &stop);
    else
        result = std::strtod(text.c_str(), &stop);
    // Underflow to a subnormal still reads a value; only overflow and underflow to zero are out of range.
    if (errno == ERANGE && (std::isinf(result) || result == 0)) return {end, std::errc::result_out_of_range};
    value = result;
    return {end, std::errc()};
}

}  // namespace

std::to_chars_result toCharsShortest(char* first, char* last, double value) {
    return format(first, last, value, false);
}
std::to_chars_result toCharsShortest(char* first, char* last, float value) { return format(first, last, value, false); }
std::to_chars_result toCharsFixed(char* first, char* last, double value) { return format(first, last, value, true); }
std::to_chars_result toCharsFixed(char* first, char* last, float value) { return format(first, last, value, true); }
std::from_chars_result fromChars(const char* first, const char* last, double& value) {
    return read(first, last, value);
}
std::from_chars_result fromChars(const char* first, const char* last, float& value) { return read(first, last, value); }

}  // namespace wg::compat
