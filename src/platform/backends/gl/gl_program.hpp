// A linked GLSL program with its uniform locations looked up once.
#pragma once

#include "platform/backends/gl/gl_api.hpp"

#include <string>
#include <unordered_map>

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; false with the driver's log in `error`.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string* error);
    void Use() const { glUseProgram(m_id); }
    GLuint id() const { return m_id; }
    // -1 for a uniform the program does not have (GL then ignores the set).
    GLint Uniform(const char* name);

private:
    GLuint m_id = 0;
    std::unordered_map<std::string, GLint> m_uniforms;
};
