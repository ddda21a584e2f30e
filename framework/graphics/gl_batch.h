#pragma once

#include <cstdint>
#include <vector>

#include "framework/graphics/color.h"
#include "framework/graphics/gl_functions.h"
#include "framework/graphics/gl_shader.h"

namespace Tavo
{

struct TriVertex;

// The vertex buffer's record: 24 bytes, matched by the attribute pointers.
struct GLVertex
{
    float x = 0;
    float y = 0;
    float additive = 0; // 0 or 1; only mixed blending reads it
    uint32_t color = 0; // bytes red, green, blue, alpha
    float u = 0;
    float v = 0;
};
static_assert(sizeof(GLVertex) == 24, "the attribute layout assumes 24-byte vertices");

// The state that the next closed run captures.
struct GLDrawState
{
    uint32_t texture = 0;
    unsigned int blendSource = GL_SRC_ALPHA;
    unsigned int blendDestination = GL_ONE_MINUS_SRC_ALPHA;
    unsigned int filter = GL_NEAREST;
    int useTexture = 0;
    int clamp = 1;
    int mixedBlend = 0;
    float uvBounds[4] = {0, 0, 0, 0}; // u min, v min, u max, v max
};

struct GLDrawCommand
{
    int mode = 0;
    int firstVertex = 0;
    int vertexCount = 0;
    GLDrawState state;
};

// What the last submit sent to GL, in two groups that are invalidated separately.
struct GLAppliedState
{
    bool blendValid = false;
    unsigned int blendSource = 0;
    unsigned int blendDestination = 0;
    int program = -1; // the GLProgramVariant in use

    bool textureValid = false;
    uint32_t texture = 0;
    unsigned int filter = 0;
};

// What the vertex buffer holds at a submit: the queued vertex with the sampling bounds of its run,
// bounds no coordinate reaches where the run does not clamp.
struct GLDrawVertex
{
    GLVertex vertex;
    float uvBounds[4] = {0, 0, 0, 0};
};
static_assert(sizeof(GLDrawVertex) == 40, "the attribute layout assumes 40-byte draw vertices");

enum GLSubmitReason : int
{
    GLSUBMIT_FRAME_END = 0,
    GLSUBMIT_OVERFLOW,
    GLSUBMIT_UPLOAD,
    GLSUBMIT_DELETION,
    GLSUBMIT_READBACK,
    GLSUBMIT_VIEWPORT,
    GLSUBMIT_REASON_COUNT,
};

// Counters since the last GLTakeBatchStats.
struct GLBatchStats
{
    int drawCalls = 0;
    int commands = 0; // closed runs submitted; consecutive runs of equal state share a draw call
    int submits = 0;
    int submitsByReason[GLSUBMIT_REASON_COUNT] = {};
    int verticesSubmitted = 0;
    int maxVerticesPerSubmit = 0;
    int textureUploads = 0;
    int64_t textureUploadBytes = 0;

    double VerticesPerSubmit() const { return submits > 0 ? double(verticesSubmitted) / submits : 0.0; }
};

inline constexpr int kGLBatchVertexLimit = 16384;

// Process-wide batch state; main thread only.
extern std::vector<GLVertex> GLVertexArray;
extern int GLVertexCount;
extern std::vector<GLDrawCommand> GLDrawCommandList;
extern int GLOpenRunMode; // -1 when no run is open
extern int GLRunFirstVertex;
extern GLDrawState GLCurrentDrawState;
extern uint8_t GLLinearFilter;
extern GLAppliedState GLApplied;
extern GLBatchStats GLStats;

// Program objects the submit needs: one program per fragment variant (gl_shader.h).
struct GLProgramState
{
    unsigned int programs[GLPROGRAM_VARIANT_COUNT] = {};
    unsigned int vertexBuffer = 0;
};
extern GLProgramState GLProgram;

// Empties everything: no run, no vertices, no commands, nothing applied, array at 16384.
void GLResetBatch();
void GLFlushBatch(GLSubmitReason reason = GLSUBMIT_FRAME_END);
void GLSubmitBatch(GLSubmitReason reason = GLSUBMIT_FRAME_END);
void GLCloseRun();
void GLOpenRun(int mode);
void GLAppendVertices(const GLVertex* vertices, int count);
void GLEnsureRoom(int count);
// Triangles of caller vertices; a TriVertex colour of 0 takes defaultColor (already packed).
void GLAppendTriangles(const TriVertex (*triangles)[3], int triangleCount, uint32_t defaultColor, float offsetX,
                       float offsetY, float uScale, float vScale, const uint8_t* additiveFlags);
void GLResizeVertexArray(int count);
GLBatchStats GLTakeBatchStats();

// Colour {r, g, b, a} as the vertex's bytes red, green, blue, alpha.
inline uint32_t GLPackColor(const Color& c)
{
    return (uint32_t(c.alpha & 0xFF) << 24) | (uint32_t(c.blue & 0xFF) << 16) | (uint32_t(c.green & 0xFF) << 8) |
           uint32_t(c.red & 0xFF);
}
// 0xAARRGGBB with red and blue exchanged.
inline uint32_t GLSwapRedBlue(uint32_t argb)
{
    return (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFF) | ((argb & 0xFF) << 16);
}

// Blend factors for a draw mode (never mixed): normal pair, or additive onto the destination.
void GLSetBlendForDrawMode(int drawMode);

} // namespace Tavo
