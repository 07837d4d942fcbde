/*
 * Turns a pair of GLSL bodies into a linked GL program and writes its uniforms by name. Building
 * compiles the vertex stage, then the fragment stage, then links; the first step to fail ends it
 * with the driver's log in the caller's string. The setters write to whichever program is current,
 * so use() has to come before them.
 */
#include "engine/render/Shader.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/GlApi.h"

namespace wg {

namespace {

const char* versionLine() {
    // Desktop GL 3.3 core; the bodies avoid anything GLSL ES 3.00 lacks, so a phone build only
    // swaps this line (and adds a default float precision).
    return wg::glIsDesktop() ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\n";
}

// Returns 0 on failure, a name GL never gives a live shader. The version line goes in as the first
// string because GLSL wants it ahead of the body.
unsigned compile(GLenum stage, const char* body, std::string& error) {
    const unsigned s = glCreateShader(stage);
    const char* parts[] = {versionLine(), body};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

Shader::~Shader() {
    if (program_) glDeleteProgram(program_);
}

bool Shader::build(const char* name, const char* vertexBody, const char* fragmentBody, std::string& error) {
    const unsigned vs = compile(GL_VERTEX_SHADER, vertexBody, error);
    // The right side is built from the old message before the assignment replaces it; the comma
    // then yields false.
    if (!vs) return error = std::string(name) + " vertex shader: " + error, false;
    const unsigned fs = compile(GL_FRAGMENT_SHADER, fragmentBody, error);
    if (!fs) {
        glDeleteShader(vs);
        return error = std::string(name) + " fragment shader: " + error, false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // An attached shader is only flagged here and goes away with the program, so neither outcome
    // below has to clean it up.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        error = std::string(name) + " link: " + log;
        return false;
    }
    return true;
}

void Shader::use() const { glUseProgram(program_); }
// Gives -1 for a name the linked program does not use, which the glUniform calls silently ignore.
int Shader::uniform(const char* name) const { return glGetUniformLocation(program_, name); }
void Shader::set(const char* name, const Mat4& m) const {
    glUniformMatrix4fv(uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}
void Shader::set(const char* name, const Vec3& v) const { glUniform3f(uniform(name), v.x, v.y, v.z); }
void Shader::set(const char* name, float f) const { glUniform1f(uniform(name), f); }
void Shader::set(const char* name, int i) const { glUniform1i(uniform(name), i); }

}  // namespace wg
