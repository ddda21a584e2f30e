#pragma once

#include <string_view>

namespace Tavo
{

// One shader body for both stages; the stage defines select each half, and the variant defines
// below select what a fragment does. Each variant is its own program, chosen per draw, because
// software rasterisers (Mesa's llvmpipe) run a fragment shader with branches on uniforms several
// times slower than straight-line code.
inline constexpr std::string_view kGLShaderPrefixES = "#version 100\nprecision mediump float;\n";
inline constexpr std::string_view kGLShaderPrefixDesktop = "#version 120\n";
inline constexpr std::string_view kGLVertexDefines = "#define VERT_IN attribute\n#define V2F varying\n#define VERTEX\n";
inline constexpr std::string_view kGLFragmentDefines =
    "#define V2F varying\n#define FRAG_OUT gl_FragColor\n#define TEX2D texture2D\n#define FRAGMENT\n";

// The uv bounds travel with the vertices, so that quads of one texture with different sampling
// bounds still share a draw; a constant attribute interpolates to exactly itself. Runs that do not
// clamp carry bounds no coordinate reaches. They still go through clamp(): under ES, Mesa samples
// a coordinate taken straight from a mediump varying at a lower precision, which moves texel
// borders by a pixel here and there. In mixed blending
// the output is premultiplied, and additive fragments clear alpha so that the destination is kept
// whole under GL_ONE, GL_ONE_MINUS_SRC_ALPHA; step() keeps that free of branches.
inline constexpr std::string_view kGLShaderBody = R"(V2F vec4 v_color;
V2F vec2 v_uv;
V2F vec4 v_uvBounds;
V2F float v_additive;
#ifdef VERTEX
uniform mat4 u_viewProj;
VERT_IN vec3 a_position;
VERT_IN vec4 a_color;
VERT_IN vec2 a_uv;
VERT_IN vec4 a_uvBounds;
void main()
{
    v_color = a_color;
    v_uv = a_uv;
    v_uvBounds = a_uvBounds;
    v_additive = a_position.z;
    gl_Position = u_viewProj * vec4(a_position.x, a_position.y, 0.0, 1.0);
}
#endif
#ifdef FRAGMENT
uniform sampler2D u_texture;
void main()
{
#ifdef TEXTURED
    vec4 color = TEX2D(u_texture, clamp(v_uv, v_uvBounds.xy, v_uvBounds.zw)) * v_color;
#else
    vec4 color = v_color;
#endif
#ifdef MIXED_BLEND
    color.rgb *= color.a;
    color.a *= step(v_additive, 0.0);
#endif
    FRAG_OUT = color;
}
#endif
)";

// The fragment variants, indexed by GLProgramVariant.
enum GLProgramVariant : int
{
    GLPROGRAM_PLAIN = 0,
    GLPROGRAM_PLAIN_MIXED,
    GLPROGRAM_TEXTURED,
    GLPROGRAM_TEXTURED_MIXED,
    GLPROGRAM_VARIANT_COUNT,
};

inline constexpr std::string_view kGLVariantDefines[GLPROGRAM_VARIANT_COUNT] = {
    "",
    "#define MIXED_BLEND\n",
    "#define TEXTURED\n",
    "#define TEXTURED\n#define MIXED_BLEND\n",
};

inline GLProgramVariant GLVariantFor(int useTexture, int mixedBlend)
{
    return GLProgramVariant((useTexture != 0 ? GLPROGRAM_TEXTURED : GLPROGRAM_PLAIN) + (mixedBlend != 0 ? 1 : 0));
}

} // namespace Tavo
