#include "framework/graphics/gl_batch.h"

#include <algorithm>
#include <cstring>

#include "framework/graphics/gl_functions.h"
#include "framework/graphics/image.h"

namespace Tavo
{

std::vector<GLVertex> GLVertexArray;
int GLVertexCount = 0;
std::vector<GLDrawCommand> GLDrawCommandList;
int GLOpenRunMode = -1;
int GLRunFirstVertex = 0;
GLDrawState GLCurrentDrawState;
uint8_t GLLinearFilter = 0;
GLAppliedState GLApplied;
GLBatchStats GLStats;
GLProgramState GLProgram;

void GLResetBatch()
{
    GLOpenRunMode = -1;
    GLRunFirstVertex = 0;
    GLVertexCount = 0;
    GLDrawCommandList.clear();
    GLApplied = GLAppliedState{};
    GLCurrentDrawState = GLDrawState{};
    GLResizeVertexArray(kGLBatchVertexLimit);
}

void GLResizeVertexArray(int count)
{
    GLVertexArray.resize(size_t(std::max(count, 0)));
}

void GLOpenRun(int mode)
{
    if (GLOpenRunMode != -1)
        return;
    GLOpenRunMode = mode;
    GLRunFirstVertex = GLVertexCount;
}

void GLCloseRun()
{
    if (GLOpenRunMode != -1 && GLRunFirstVertex < GLVertexCount)
    {
        GLDrawCommand command;
        command.mode = GLOpenRunMode;
        command.firstVertex = GLRunFirstVertex;
        command.vertexCount = GLVertexCount - GLRunFirstVertex;
        command.state = GLCurrentDrawState;
        GLDrawCommandList.push_back(command);
    }
    GLOpenRunMode = -1;
}

void GLFlushBatch(GLSubmitReason reason)
{
    GLCloseRun();
    GLSubmitBatch(reason);
}

void GLSubmitBatch(GLSubmitReason reason)
{
    if (GLDrawCommandList.empty())
        return;
    if (!gGL.loaded)
    {
        // Without a context there is nothing to draw into; keep the batch from growing.
        GLDrawCommandList.clear();
        GLVertexCount = 0;
        return;
    }
    gGL.BindBuffer(GL_ARRAY_BUFFER, GLProgram.vertexBuffer);
    gGL.BufferData(GL_ARRAY_BUFFER, ptrdiff_t(GLVertexCount) * ptrdiff_t(sizeof(GLVertex)), GLVertexArray.data(),
                   GL_DYNAMIC_DRAW);
    gGL.ActiveTexture(GL_TEXTURE0);

    for (const GLDrawCommand& command : GLDrawCommandList)
    {
        const GLDrawState& s = command.state;
        if (!GLApplied.blendValid || GLApplied.blendSource != s.blendSource ||
            GLApplied.blendDestination != s.blendDestination)
            gGL.BlendFunc(s.blendSource, s.blendDestination);
        if (!GLApplied.blendValid || GLApplied.useTexture != s.useTexture)
            gGL.Uniform1i(GLProgram.uUseTexture, s.useTexture);
        if (!GLApplied.blendValid || GLApplied.mixedBlend != s.mixedBlend)
            gGL.Uniform1i(GLProgram.uMixedBlend, s.mixedBlend);

        if (s.useTexture != 0)
        {
            bool sameTexture = GLApplied.textureValid && GLApplied.texture == s.texture;
            if (!sameTexture)
                gGL.BindTexture(GL_TEXTURE_2D, s.texture);
            if (!sameTexture || GLApplied.filter != s.filter)
            {
                gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, int(s.filter));
                gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, int(s.filter));
            }
            if (!GLApplied.textureValid || GLApplied.clamp != s.clamp)
                gGL.Uniform1i(GLProgram.uClampUvEnabled, s.clamp);
            if (!GLApplied.textureValid || std::memcmp(GLApplied.uvBounds, s.uvBounds, sizeof s.uvBounds) != 0)
                gGL.Uniform4fv(GLProgram.uUvBounds, 1, s.uvBounds);
            GLApplied.texture = s.texture;
            GLApplied.filter = s.filter;
            GLApplied.clamp = s.clamp;
            std::memcpy(GLApplied.uvBounds, s.uvBounds, sizeof s.uvBounds);
            GLApplied.textureValid = true;
        }
        GLApplied.blendSource = s.blendSource;
        GLApplied.blendDestination = s.blendDestination;
        GLApplied.useTexture = s.useTexture;
        GLApplied.mixedBlend = s.mixedBlend;
        GLApplied.blendValid = true;

        gGL.DrawArrays(unsigned(command.mode), command.firstVertex, command.vertexCount);
        ++GLStats.drawCalls;
    }

    ++GLStats.submits;
    ++GLStats.submitsByReason[reason];
    GLStats.verticesSubmitted += GLVertexCount;
    GLStats.maxVerticesPerSubmit = std::max(GLStats.maxVerticesPerSubmit, GLVertexCount);
    GLDrawCommandList.clear();
    GLVertexCount = 0;
}

namespace
{

// Submits mid-draw when n more vertices would not fit, and reopens the run from vertex 0.
void MakeRoom(int count)
{
    if (GLVertexCount + count <= kGLBatchVertexLimit)
        return;
    int mode = GLOpenRunMode;
    GLCloseRun();
    GLSubmitBatch(GLSUBMIT_OVERFLOW);
    GLOpenRun(mode);
}

// Where count more vertices go. A single run longer than the batch limit grows the array.
GLVertex* ReserveVertices(int count)
{
    MakeRoom(count);
    if (size_t(GLVertexCount) + size_t(count) > GLVertexArray.size())
        GLResizeVertexArray(GLVertexCount + count);
    return GLVertexArray.data() + GLVertexCount;
}

} // namespace

void GLAppendVertices(const GLVertex* vertices, int count)
{
    if (GLOpenRunMode == -1 || count < 1)
        return;
    std::copy(vertices, vertices + count, ReserveVertices(count));
    GLVertexCount += count;
}

void GLEnsureRoom(int count)
{
    if (GLOpenRunMode == -1)
        return;
    MakeRoom(count);
}

void GLAppendTriangles(const TriVertex (*triangles)[3], int triangleCount, uint32_t defaultColor, float offsetX,
                       float offsetY, float uScale, float vScale, const uint8_t* additiveFlags)
{
    if (GLOpenRunMode == -1 || triangleCount <= 0)
        return;
    const int needed = 3 * triangleCount;
    GLVertex* out = ReserveVertices(needed);
    for (int t = 0; t < triangleCount; ++t)
    {
        float additive = (additiveFlags != nullptr && additiveFlags[t] == 1) ? 1.0f : 0.0f;
        for (int k = 0; k < 3; ++k)
        {
            const TriVertex& in = triangles[t][k];
            GLVertex& v = *out++;
            v.x = in.x + offsetX;
            v.y = in.y + offsetY;
            v.additive = additive;
            v.color = in.color == 0 ? defaultColor : GLSwapRedBlue(in.color);
            v.u = in.u * uScale;
            v.v = in.v * vScale;
        }
    }
    GLVertexCount += needed;
}

GLBatchStats GLTakeBatchStats()
{
    GLBatchStats taken = GLStats;
    GLStats = GLBatchStats{};
    return taken;
}

void GLSetBlendForDrawMode(int drawMode)
{
    GLCurrentDrawState.mixedBlend = 0;
    GLCurrentDrawState.blendSource = GL_SRC_ALPHA;
    GLCurrentDrawState.blendDestination = drawMode == DRAWMODE_NORMAL ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE;
}

} // namespace Tavo
