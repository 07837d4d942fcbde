// Shader: one GL program compiled from vertex and fragment bodies written in the GLSL subset that
// also compiles as GLSL ES 3.00; the version line is added here. Needs a current GL context.
#pragma once

#include <string>

#include "engine/core/Math.h"

namespace wg {

class Shader {
public:
    Shader() = default;
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // False with the compiler's message in `error`.
    bool build(const char* name, const char* vertexBody, const char* fragmentBody, std::string& error);
    void use() const;
    int uniform(const char* name) const;
    void set(const char* name, const Mat4& m) const;
    void set(const char* name, const Vec3& v) const;
    void set(const char* name, float f) const;
    void set(const char* name, int i) const;
    unsigned id() const { return program_; }

private:
    unsigned program_ = 0;
};

}  // namespace wg
