/*
 * Collects vertices in memory and sends them to OpenGL in as few draw calls as the drawing order
 * permits. GLOpenRun marks where a run begins, the append functions copy vertices in, and
 * GLCloseRun records the range together with the current draw state. GLSubmitBatch joins
 * neighbouring runs of equal state, uploads everything once and issues the calls. It all works on
 * unlocked globals. State is read when a run closes, so it must be changed between runs, not
 * inside one.
 */
#include "framework/graphics/gl_batch.h"

#include <algorithm>
#include <cfloat>
#include <cstring>

#include "framework/graphics/gl_functions.h"
#include "framework/graphics/image.h"

namespace Tavo
{

// Its size is the capacity; GLVertexCount tells how much of it is in use.
std::vector<GLVertex> GLVertexArray;
int GLVertexCount = 0;
std::vector<GLDrawCommand> GLDrawCommandList;
int GLOpenRunMode = -1;
int GLRunFirstVertex = 0;
GLDrawState GLCurrentDrawState;
uint8_t GLLinearFilter = 0;
// Mirrors what was last sent to GL so that repeated state calls can be skipped. Code that changes
// the same GL state elsewhere must invalidate it, or a needed call is left out.
GLAppliedState GLApplied;
GLBatchStats GLStats;
GLProgramState GLProgram;

// Drops whatever is queued without drawing it, and returns the vertex array to its normal size if
// a long run had grown it.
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
    // Opening while a run is open keeps the first run's mode and start.
    if (GLOpenRunMode != -1)
        return;
    GLOpenRunMode = mode;
    GLRunFirstVertex = GLVertexCount;
}

void GLCloseRun()
{
    // A run without vertices leaves no command. One opened at vertex 12 and closed at 18 records 6
    // vertices.
    if (GLOpenRunMode != -1 && GLRunFirstVertex < GLVertexCount)
    {
        GLDrawCommand command;
        command.mode = GLOpenRunMode;
        command.firstVertex = GLRunFirstVertex;
        command.vertexCount = GLVertexCount - GLRunFirstVertex;
        // A copy, so later state changes do not reach runs already queued.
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

namespace
{

// One draw call of a submit: a run, or consecutive runs of equal state joined as triangles.
struct GLDraw
{
    unsigned int mode = 0;
    int firstVertex = 0;
    int vertexCount = 0;
    // Points into GLDrawCommandList, which therefore must stay unchanged until the draw calls are
    // issued.
    const GLDrawState* state = nullptr;
};

// These three are kept between submits to reuse their memory. gDrawVertices only grows, so its
// size says nothing about the current submit.
std::vector<GLDrawVertex> gDrawVertices;
std::vector<GLDraw> gDraws;
std::vector<size_t> gGroupEnds; // per draw, one past its last command

// Lines and points cannot be rewritten as triangles, so they get a draw call of their own.
bool Joinable(int mode)
{
    return mode == GL_TRIANGLES || mode == GL_TRIANGLE_STRIP || mode == GL_TRIANGLE_FAN;
}

// Whether two runs can share one draw call: everything the GL state holds for them is the same.
// Sampling bounds travel with the vertices, and an untextured run ignores the texture fields.
bool SameDrawState(const GLDrawState& a, const GLDrawState& b)
{
    if (a.blendSource != b.blendSource || a.blendDestination != b.blendDestination ||
        a.useTexture != b.useTexture || a.mixedBlend != b.mixedBlend)
        return false;
    return a.useTexture == 0 || (a.texture == b.texture && a.filter == b.filter);
}

void PutVertex(GLDrawVertex*& out, const GLVertex& vertex, const float* bounds)
{
    out->vertex = vertex;
    std::memcpy(out->uvBounds, bounds, sizeof out->uvBounds);
    ++out;
}

// A run's primitives as separate triangles, each with its vertices in the order GL itself gives
// the triangles of a strip or a fan (the last vertex provokes), so that the pixels do not change.
void PutTriangles(GLDrawVertex*& out, const GLDrawCommand& command, const float* bounds)
{
    const GLVertex* v = GLVertexArray.data() + command.firstVertex;
    const int n = command.vertexCount;
    if (command.mode == GL_TRIANGLES)
    {
        // An incomplete last triangle is dropped, as GL does: 7 vertices make 2 triangles.
        for (int i = 0; i + 2 < n; i += 3)
            for (int k = 0; k < 3; ++k)
                PutVertex(out, v[i + k], bounds);
        return;
    }
    for (int i = 2; i < n; ++i)
    {
        if (command.mode == GL_TRIANGLE_STRIP)
        {
            // Swaps the first two vertices of every second triangle to keep the winding: i = 2
            // gives v0, v1, v2 and i = 3 gives v2, v1, v3.
            const int odd = i & 1;
            PutVertex(out, v[i + odd - 2], bounds);
            PutVertex(out, v[i - odd - 1], bounds);
        }
        else
        {
            // Each fan triangle starts at the shared first vertex: i = 3 gives v0, v2, v3.
            PutVertex(out, v[0], bounds);
            PutVertex(out, v[i - 1], bounds);
        }
        PutVertex(out, v[i], bounds);
    }
}

// Must agree exactly with what PutTriangles writes, because the output buffer is sized from it. A
// strip of 5 vertices needs 9, and one of 2 needs none.
int TriangleVertexCount(const GLDrawCommand& command)
{
    if (command.mode == GL_TRIANGLES)
        return command.vertexCount / 3 * 3;
    return command.vertexCount > 2 ? 3 * (command.vertexCount - 2) : 0;
}

// Turns the command list into draw calls and the vertex buffer's contents. Only consecutive runs
// are joined, so every pixel is still blended in the order the runs were queued.
void BuildDraws()
{
    // Bounds no coordinate reaches, for runs that do not clamp (and untextured ones, which ignore them).
    static const float kNoBounds[4] = {-FLT_MAX, -FLT_MAX, FLT_MAX, FLT_MAX};
    gDraws.clear();
    size_t needed = 0;
    const size_t count = GLDrawCommandList.size();
    std::vector<size_t>& groupEnds = gGroupEnds;
    groupEnds.clear();
    // First pass: finds the groups and counts their vertices, so that the buffer is resized before
    // a pointer into it is taken. Runs with states A, A, B, A give groups ending at 2, 3 and 4;
    // the last A stays apart because B must be drawn before it.
    for (size_t i = 0; i < count;)
    {
        size_t j = i + 1;
        const GLDrawCommand& first = GLDrawCommandList[i];
        if (Joinable(first.mode))
            while (j < count && Joinable(GLDrawCommandList[j].mode) &&
                   SameDrawState(first.state, GLDrawCommandList[j].state))
                ++j;
        // A run on its own keeps its mode and vertex count. A strip of 4 vertices stays at 4
        // alone, but takes 6 once joined with another.
        if (j == i + 1)
            needed += size_t(first.vertexCount);
        else
            for (size_t k = i; k < j; ++k)
                needed += size_t(TriangleVertexCount(GLDrawCommandList[k]));
        groupEnds.push_back(j);
        i = j;
    }
    if (gDrawVertices.size() < needed)
        gDrawVertices.resize(needed);

    GLDrawVertex* out = gDrawVertices.data();
    size_t i = 0;
    for (size_t end : groupEnds)
    {
        const GLDrawCommand& first = GLDrawCommandList[i];
        GLDraw draw;
        // The first run's state stands for the whole group; only the sampling bounds may differ,
        // and they are written per run below.
        draw.state = &first.state;
        draw.firstVertex = int(out - gDrawVertices.data());
        if (end == i + 1)
        {
            draw.mode = unsigned(first.mode);
            const float* bounds = first.state.useTexture != 0 && first.state.clamp != 0 ? first.state.uvBounds : kNoBounds;
            const GLVertex* v = GLVertexArray.data() + first.firstVertex;
            for (int k = 0; k < first.vertexCount; ++k)
                PutVertex(out, v[k], bounds);
        }
        else
        {
            draw.mode = GL_TRIANGLES;
            for (size_t k = i; k < end; ++k)
            {
                const GLDrawState& s = GLDrawCommandList[k].state;
                PutTriangles(out, GLDrawCommandList[k], s.useTexture != 0 && s.clamp != 0 ? s.uvBounds : kNoBounds);
            }
        }
        draw.vertexCount = int(out - gDrawVertices.data()) - draw.firstVertex;
        // Skips groups that produce nothing, such as joined strips of two vertices.
        if (draw.vertexCount > 0)
            gDraws.push_back(draw);
        i = end;
    }
}

} // namespace

// Call it with no run open: the vertex count returns to 0 at the end, and an open run's first
// vertex would no longer match. GLFlushBatch and MakeRoom close the run first.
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
    BuildDraws();
    // The draws lie back to back in the buffer, so the end of the last one is the number of
    // vertices to upload.
    const int uploaded = gDraws.empty() ? 0 : gDraws.back().firstVertex + gDraws.back().vertexCount;
    gGL.BindBuffer(GL_ARRAY_BUFFER, GLProgram.vertexBuffer);
    gGL.BufferData(GL_ARRAY_BUFFER, ptrdiff_t(uploaded) * ptrdiff_t(sizeof(GLDrawVertex)), gDrawVertices.data(),
                   GL_DYNAMIC_DRAW);
    // Texture binds below act on the active unit, so unit 0 is selected first.
    gGL.ActiveTexture(GL_TEXTURE0);

    for (const GLDraw& draw : gDraws)
    {
        const GLDrawState& s = *draw.state;
        const int program = GLVariantFor(s.useTexture, s.mixedBlend);
        // blendValid covers the program as well as the blend factors; while it is unset, both are
        // sent whatever the stored values are.
        if (!GLApplied.blendValid || GLApplied.program != program)
            gGL.UseProgram(GLProgram.programs[program]);
        if (!GLApplied.blendValid || GLApplied.blendSource != s.blendSource ||
            GLApplied.blendDestination != s.blendDestination)
            gGL.BlendFunc(s.blendSource, s.blendDestination);

        // An untextured draw leaves the texture record alone, so a textured draw after it can
        // still skip the bind.
        if (s.useTexture != 0)
        {
            bool sameTexture = GLApplied.textureValid && GLApplied.texture == s.texture;
            if (!sameTexture)
                gGL.BindTexture(GL_TEXTURE_2D, s.texture);
            // In GL the filter belongs to the texture object and not to the context, so a newly
            // bound texture gets it set even when the previous texture used the same one.
            if (!sameTexture || GLApplied.filter != s.filter)
            {
                gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, int(s.filter));
                gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, int(s.filter));
            }
            GLApplied.texture = s.texture;
            GLApplied.filter = s.filter;
            GLApplied.textureValid = true;
        }
        GLApplied.blendSource = s.blendSource;
        GLApplied.blendDestination = s.blendDestination;
        GLApplied.program = program;
        GLApplied.blendValid = true;

        gGL.DrawArrays(draw.mode, draw.firstVertex, draw.vertexCount);
        ++GLStats.drawCalls;
    }

    ++GLStats.submits;
    ++GLStats.submitsByReason[reason];
    GLStats.commands += int(GLDrawCommandList.size());
    // Counts vertices as queued, before strips and fans are expanded: two joined strips of 4 add 8
    // here, although 12 are uploaded.
    GLStats.verticesSubmitted += GLVertexCount;
    GLStats.maxVerticesPerSubmit = std::max(GLStats.maxVerticesPerSubmit, GLVertexCount);
    // Only now can the commands go, since the draws above pointed at their states.
    GLDrawCommandList.clear();
    GLVertexCount = 0;
}

namespace
{

// Submits mid-draw when n more vertices would not fit, and reopens the run from vertex 0.
void MakeRoom(int count)
{
    // Filling the batch exactly to the limit is still allowed.
    if (GLVertexCount + count <= kGLBatchVertexLimit)
        return;
    // Saved because closing the run resets the mode to -1.
    int mode = GLOpenRunMode;
    GLCloseRun();
    GLSubmitBatch(GLSUBMIT_OVERFLOW);
    GLOpenRun(mode);
}

// Where count more vertices go. A single run longer than the batch limit grows the array.
GLVertex* ReserveVertices(int count)
{
    // May submit the batch and move the array, so the returned pointer is good only until the next
    // reservation or resize. The count is not advanced here; the caller does that after writing.
    MakeRoom(count);
    // Reached when the request alone exceeds the limit: MakeRoom has emptied the batch, but the
    // array is still too short.
    if (size_t(GLVertexCount) + size_t(count) > GLVertexArray.size())
        GLResizeVertexArray(GLVertexCount + count);
    return GLVertexArray.data() + GLVertexCount;
}

} // namespace

void GLAppendVertices(const GLVertex* vertices, int count)
{
    if (GLOpenRunMode == -1 || count < 1)
        return;
    // The source must not lie inside GLVertexArray, which can be reallocated by the reservation.
    std::copy(vertices, vertices + count, ReserveVertices(count));
    GLVertexCount += count;
}

// Meant for a primitive appended in several calls: asking for its full count first makes a submit
// happen before it. A submit in the middle of a strip or fan would restart it without the vertices
// it had shared.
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
    // Three vertices per triangle with nothing shared, which fits an open run of GL_TRIANGLES.
    const int needed = 3 * triangleCount;
    GLVertex* out = ReserveVertices(needed);
    for (int t = 0; t < triangleCount; ++t)
    {
        // Carried on each vertex, so triangles with and without the flag can sit in one run. Only
        // the value 1 counts as set.
        float additive = (additiveFlags != nullptr && additiveFlags[t] == 1) ? 1.0f : 0.0f;
        for (int k = 0; k < 3; ++k)
        {
            const TriVertex& in = triangles[t][k];
            GLVertex& v = *out++;
            v.x = in.x + offsetX;
            v.y = in.y + offsetY;
            v.additive = additive;
            // Colour 0 means the vertex has none of its own. The default is used as given, so it
            // must already be in the swapped channel order, whereas a vertex's own colour is
            // swapped here.
            v.color = in.color == 0 ? defaultColor : GLSwapRedBlue(in.color);
            v.u = in.u * uScale;
            v.v = in.v * vScale;
        }
    }
    GLVertexCount += needed;
}

// Reading also resets, so each result covers the time since the previous call.
GLBatchStats GLTakeBatchStats()
{
    GLBatchStats taken = GLStats;
    GLStats = GLBatchStats{};
    return taken;
}

// Affects the run that closes next, even if it is already open. Modes other than normal are drawn
// additively, adding to the destination without dimming it.
void GLSetBlendForDrawMode(int drawMode)
{
    GLCurrentDrawState.mixedBlend = 0;
    GLCurrentDrawState.blendSource = GL_SRC_ALPHA;
    GLCurrentDrawState.blendDestination = drawMode == DRAWMODE_NORMAL ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE;
}

} // namespace Tavo
