/*
 * Builds shader variants on demand by feature bits and feeds them the camera pass's values lazily.
 * BeginPass only stores the values and advances a counter; Use makes a variant current and uploads
 * them if its own counter is behind. BeginPass therefore has to come before the pass's first Use.
 */
#include "platform/backends/gl/gl_lit_programs.hpp"

#include "platform/backends/gl/gl_shaders.hpp"
#include "platform/render/render_settings.hpp"

#include <glm/gtc/type_ptr.hpp>

namespace {
void SetColor3(GLint loc, const Color& c) {
    glUniform3f(loc, c.r, c.g, c.b);
}
} // namespace

GlProgram* GlLitPrograms::Get(int flags, std::string* error) {
    auto& slot = m_variants[flags];
    if (!slot.program) {
        auto program = std::make_unique<GlProgram>();
        std::string why;
        if (!program->Build(GlShaders::kLitVertex, GlShaders::LitFragmentFor(flags).c_str(),
                            &why)) {
            if (error) *error = why;
            return nullptr;
        }
        // glUniform calls act on the current program, so it must be in use here. Sampler units
        // stay with the program, so once is enough.
        program->Use();
        glUniform1i(program->Uniform("uMainTex"), 0);
        glUniform1i(program->Uniform("uBumpMap"), 1);
        slot.program = std::move(program);
    }
    return slot.program.get();
}

void GlLitPrograms::BeginPass(const GlPassValues& values) {
    m_values = values;
    ++m_pass;
}

GlProgram* GlLitPrograms::Use(int flags) {
    GlProgram* p = Get(flags, nullptr);
    if (!p) return nullptr;
    p->Use();
    auto& slot = m_variants[flags];
    // Uniforms belong to each program object, so every variant needs its own upload per pass. A
    // new variant starts at -1, which no pass number equals, and so is filled on first use.
    if (slot.pass != m_pass) {
        slot.pass = m_pass;
        const GlPassValues& v = m_values;
        glUniformMatrix4fv(p->Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(v.viewProj));
        glUniform3f(p->Uniform("uCameraPos"), v.eye.x, v.eye.y, v.eye.z);
        glUniform3f(p->Uniform("uSunDir"), v.sunDirection.x, v.sunDirection.y, v.sunDirection.z);
        glUniform3f(p->Uniform("uSunColor"), v.sunColor.x, v.sunColor.y, v.sunColor.z);
        // Ambient and fog are read here, not in BeginPass, so they must not change during a pass
        // or variants would disagree.
        SetColor3(p->Uniform("uAmbient"), RenderSettings::ambientLight);
        SetColor3(p->Uniform("uFogColor"), RenderSettings::fogColor);
        glUniform3f(p->Uniform("uFog"), RenderSettings::fogStartDistance,
                    RenderSettings::fogEndDistance, RenderSettings::fog ? 1.0f : 0.0f);
    }
    return p;
}
