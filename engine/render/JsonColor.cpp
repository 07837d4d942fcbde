/*
 * Parses colours and vectors from JSON by checking type, length and elements, and reports a
 * mismatch by returning false.
 */
#include "engine/render/JsonColor.h"

#include <cctype>
#include <string>

namespace wg {

// out is assigned only after the whole value has parsed, so a caller's default survives a false
// return.
bool JsonColor::read(const nlohmann::json& j, Color& out) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        // Checked up front because stoi throws when it finds no digits and would accept a sign or
        // a space.
        for (std::size_t i = 1; i < s.size(); ++i)
            if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
        // In "#4a8f3a", byte(1) reads "4a", which is 74 / 255, about 0.29.
        auto byte = [&](std::size_t at) { return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f; };
        out = Color{byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        return true;
    }
    if (!j.is_array() || j.size() < 3 || j.size() > 4) return false;
    // The fourth value stays 1 for a three-element array, making it opaque.
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        c[i] = j[i].get<float>();
    }
    out = Color{c[0], c[1], c[2], c[3]};
    return true;
}

bool JsonColor::readVec3(const nlohmann::json& j, Vec3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    for (std::size_t i = 0; i < 3; ++i) {
        if (!j[i].is_number()) return false;
        out[static_cast<int>(i)] = j[i].get<float>();
    }
    return true;
}

}  // namespace wg
