#pragma once

#include <string_view>

namespace Tavo
{

// The one shader program, one body for both stages; the stage defines select each half.
inline constexpr std::string_view kGLShaderPrefixES = "#version 100\nprecision mediump float;\n";
inline constexpr std::string_view kGLShaderPrefixDesktop = "#version 120\n";
inline constexpr std::string_view kGLVertexDefines = "#define VERT_IN attribute\n#define V2F varying\n#define VERTEX\n";
inline constexpr std::string_view kGLFragmentDefines =
    "#define V2F varying\n#define FRAG_OUT gl_FragColor\n#define TEX2D texture2D\n#define FRAGMENT\n";

// In mixed blending the output is premultiplied, and additive fragments clear alpha so that the
// destination is kept whole under GL_ONE, GL_ONE_MINUS_SRC_ALPHA.
inline constexpr std::string_view kGLShaderBody = R"(V2F vec4 v_color;
V2F vec2 v_uv;
V2F float v_additive;
#ifdef VERTEX
uniform mat4 u_viewProj;
VERT_IN vec3 a_position;
VERT_IN vec4 a_color;
VERT_IN vec2 a_uv;
void main()
{
    v_color = a_color;
    v_uv = a_uv;
    v_additive = a_position.z;
    gl_Position = u_viewProj * vec4(a_position.x, a_position.y, 0.0, 1.0);
}
#endif
#ifdef FRAGMENT
uniform sampler2D u_texture;
uniform int u_useTexture;
uniform vec4 u_uvBounds;
uniform int u_clampUvEnabled;
uniform int u_mixedBlend;
void main()
{
    vec4 color = v_color;
    if (u_useTexture != 0)
    {
        vec2 uv = v_uv;
        if (u_clampUvEnabled != 0)
            uv = clamp(v_uv, u_uvBounds.xy, u_uvBounds.zw);
        color = TEX2D(u_texture, uv) * v_color;
    }
    if (u_mixedBlend != 0)
    {
        color.rgb *= color.a;
        if (v_additive != 0.0)
            color.a = 0.0;
    }
    FRAG_OUT = color;
}
#endif
)";

} // namespace Tavo
