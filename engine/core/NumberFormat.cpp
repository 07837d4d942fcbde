#include "engine/core/NumberFormat.h"

#include <cmath>

#include "engine/core/ToolchainCompat.h"

namespace wg {
namespace {

template <class T>
std::string shortest(T value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return "0";  // also folds -0 into "0"
    // Plain digits across the range players see (no "1e+05" for a hundred thousand coins);
    // scientific only for the extremes, where fixed text would be unreadably long.
    char buf[512];
    const T mag = std::fabs(value);
    const bool plain = mag >= T(1e-5) && mag < T(1e15);
    auto res = plain ? toCharsFixed(buf, buf + sizeof buf, value) : toChars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

}  // namespace

std::string formatNumber(int value) { return std::to_string(value); }
std::string formatNumber(long long value) { return std::to_string(value); }
std::string formatNumber(float value) { return shortest(value); }
std::string formatNumber(double value) { return shortest(value); }

}  // namespace wg
