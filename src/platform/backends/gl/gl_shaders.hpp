// GLSL sources of the renderer's programs.
#pragma once

#include <string>

namespace GlShaders {
// The lit family: every scene material, with features switched by flags.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
// The lit fragment source with the defines for a set of feature bits.
std::string LitFragmentFor(int flags);
// Soft blob shadows on the ground.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// Interface quads: flat or textured images with rounded corners, and text from the atlas.
extern const char* const kCanvasVertex;
extern const char* const kCanvasFragment;
// The canvas fragment source for one kind of quad (0 flat, 1 textured, 2 glyph), with or without
// the radial fill.
std::string CanvasFragmentFor(int kind, bool radial);

// The sources are written for desktop GL 3.3 core. On an OpenGL ES 3.0 context (WebGL 2) each
// is compiled as GLSL ES 3.00 instead: the renderer says which at start.
void SetEsContext(bool es);
bool EsContext();
std::string ForContext(const char* source);

// Feature bits of the lit family (uFlags).
inline constexpr int kMainTex = 1;
inline constexpr int kEmission = 2;
inline constexpr int kNormalMap = 4;
inline constexpr int kPaintSweep = 8;
inline constexpr int kUnlit = 16;
inline constexpr int kNoFog = 32;
inline constexpr int kAdditive = 64;
inline constexpr int kAtlasText = 128; // 3D text: the main texture is glyph coverage
inline constexpr int kBlended = 256;   // drawn blended: transparent pixels are dropped
inline constexpr int kSpecular = 512;  // shiny enough for a highlight
} // namespace GlShaders
