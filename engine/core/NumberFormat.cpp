#include "engine/core/NumberFormat.h"

#include <charconv>
#include <cmath>

namespace wg {
namespace {

template <class T>
std::string shortest(T value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return "0";  // also folds -0 into "0"
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

}  // namespace

std::string formatNumber(int value) { return std::to_string(value); }
std::string formatNumber(long long value) { return std::to_string(value); }
std::string formatNumber(float value) { return shortest(value); }
std::string formatNumber(double value) { return shortest(value); }

}  // namespace wg
