// The lit program family: one variant per set of feature bits, built on first use, each given
// the camera pass's values the first time it is used in that pass.
#pragma once

#include "platform/backends/gl/gl_program.hpp"
#include "platform/math.hpp"

#include <memory>
#include <string>
#include <unordered_map>

// What every lit draw of one camera pass shares.
struct GlPassValues {
    Matrix4x4 viewProj{1.0f};
    Vector3 eye{0, 0, 0};
    Vector3 sunDirection{0.3f, -1.0f, 0.4f};
    Vector3 sunColor{0, 0, 0};
};

class GlLitPrograms {
public:
    // The variant for a set of feature bits; null with the driver's reason when it does not build.
    GlProgram* Get(int flags, std::string* error);
    // Starts a camera pass: variants pick these values up when first used in it.
    void BeginPass(const GlPassValues& values);
    // Makes the variant current with this pass's values set; null when it does not build.
    GlProgram* Use(int flags);

private:
    struct Variant {
        std::unique_ptr<GlProgram> program;
        int pass = -1;
    };
    std::unordered_map<int, Variant> m_variants;
    GlPassValues m_values;
    int m_pass = 0;
};
