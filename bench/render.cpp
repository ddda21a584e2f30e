// One frame of a typical screen: a full-screen background, 300 sprites and 2000 glyph-sized quads,
// drawn through the GL batch. A frame is timed until GL has finished drawing it (glFinish), not
// only until its commands are queued. The reference draws the same vertices with one draw call
// per texture, the fewest any batching could issue. Needs a display (Xvfb is enough); skips itself
// without one.
#include <benchmark/benchmark.h>

#include <SDL3/SDL.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "bench/bench_gl_window.h"
#include "framework/graphics/gl_batch.h"
#include "framework/graphics/gl_functions.h"
#include "framework/graphics/gl_image.h"
#include "framework/graphics/gl_interface.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/image_registry.h"

namespace
{


std::unique_ptr<Tavo::GLImage> MakeImage(Tavo::GLInterface* gl, int width, int height, uint32_t seed)
{
    auto image = std::make_unique<Tavo::GLImage>(gl);
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    // Multiplying the index scatters the colours. Seed 0 forces alpha to 255, for the opaque
    // background; any other seed sets just the top alpha bit, so alpha varies from 128 to 255.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint32_t(i * 2654435761u + seed) | (seed != 0 ? 0x80000000u : 0xFF000000u);
    image->SetBits(pixels.data(), width, height, true);
    return image;
}

// A window, the GL interface on it and the frame's three images, uploaded before any timing.
class Scene
{
public:
    // Must succeed before any other method is used. On false the caller returns at once, without
    // entering its timed loop.
    bool Open(benchmark::State& state)
    {
        if (!mRenderer.Open(state))
            return false;
        Tavo::GLInterface* gl = mRenderer.gl.get();
        mBackground = MakeImage(gl, 800, 600, 0);
        mSprite = MakeImage(gl, 80, 80, 7);
        mGlyphs = MakeImage(gl, 256, 256, 11);
        // Textures are made here, then flushed and waited for, so that the first timed frame does
        // not pay for the uploads.
        gl->EnsureTexture(mBackground.get());
        gl->EnsureTexture(mSprite.get());
        gl->EnsureTexture(mGlyphs.get());
        gl->FlushFrame();
        Finish();
        return true;
    }

    // The images were made with a pointer to the GL interface, so they are released before it.
    // After a failed Open they are still null and resetting them does nothing.
    ~Scene()
    {
        mBackground.reset();
        mSprite.reset();
        mGlyphs.reset();
        mRenderer.gl.reset();
    }

    // Queues the frame's drawing; nothing is submitted yet.
    void QueueFrame()
    {
        Tavo::Graphics g(mRenderer.gl->GetScreenImage());
        g.DrawImage(mBackground.get(), 0, 0);
        // The steps scatter the sprites yet keep each 80x80 one on the 800x600 screen: x stays
        // below 720 and y below 520. Sprite 100 lands at (100, 100).
        for (int i = 0; i < 300; ++i)
            g.DrawImageF(mSprite.get(), float((i * 37) % 720), float((i * 53) % 520));
        // Sixty glyphs fill a row, since 60 * 13 = 780 wraps x to 0 just as i / 60 moves down 18
        // pixels. Glyph 61 lands at (13, 18) and reads the sheet cell at (208, 48), as 61 is
        // column 13, row 3 of its 16x16 cells.
        for (int i = 0; i < 2000; ++i)
            g.DrawImageSrc(mGlyphs.get(), (i * 13) % 780, (i / 60) * 18,
                           Tavo::Rect{(i % 16) * 16, ((i / 16) % 16) * 16, 12, 16});
    }

    void Finish() { mRenderer.Finish(); }

    Tavo::GLInterface& GL() { return *mRenderer.gl; }

private:
    BenchGLRenderer mRenderer;
    std::unique_ptr<Tavo::GLImage> mBackground;
    std::unique_ptr<Tavo::GLImage> mSprite;
    std::unique_ptr<Tavo::GLImage> mGlyphs;
};

void ReportPerFrame(benchmark::State& state, const Tavo::GLBatchStats& total, int frames)
{
    // Avoids dividing by zero when no frame was timed.
    if (frames == 0)
        return;
    state.counters["draw_calls_per_frame"] = double(total.drawCalls) / frames;
    state.counters["vertices_per_frame"] = double(total.verticesSubmitted) / frames;
    state.counters["submits_per_frame"] = double(total.submits) / frames;
}

void Accumulate(Tavo::GLBatchStats& total, const Tavo::GLBatchStats& frame)
{
    total.drawCalls += frame.drawCalls;
    total.submits += frame.submits;
    total.verticesSubmitted += frame.verticesSubmitted;
}

void BM_RenderFrame(benchmark::State& state)
{
    Scene scene;
    if (!scene.Open(state))
        return;
    Tavo::GLBatchStats total;
    int frames = 0;
    for (auto _ : state)
    {
        scene.QueueFrame();
        // The statistics are read after the flush, so they belong to the frame just queued.
        scene.GL().FlushFrame();
        scene.Finish();
        Accumulate(total, scene.GL().lastFrameStats);
        ++frames;
    }
    ReportPerFrame(state, total, frames);
}
// Wall-clock time, because waiting in Finish for GL need not show up as CPU time of this thread.
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The frame's vertices regrouped by texture as plain triangles, one command per texture.
struct MergedFrame
{
    std::vector<Tavo::GLVertex> vertices;
    std::vector<Tavo::GLDrawCommand> commands;
};

// Returns copies, so the batch may be reset afterwards. Drawing order between textures is lost:
// this measures the cost of the same vertices, not the same picture.
MergedFrame MergeByTexture(const std::vector<Tavo::GLDrawCommand>& commands, const Tavo::GLVertex* vertices)
{
    std::map<uint32_t, std::vector<Tavo::GLVertex>> byTexture;
    std::map<uint32_t, Tavo::GLDrawState> stateOf;
    for (const Tavo::GLDrawCommand& command : commands)
    {
        std::vector<Tavo::GLVertex>& out = byTexture[command.state.texture];
        // emplace keeps the state of the first command seen for a texture; later commands with
        // that texture are drawn with it too.
        stateOf.emplace(command.state.texture, command.state);
        const Tavo::GLVertex* v = vertices + command.firstVertex;
        // Each i is the last corner of a possible triangle. Four strip vertices give (0,1,2) and
        // (1,2,3), four fan vertices (0,1,2) and (0,2,3); in a plain list just i = 2, 5, 8 and so
        // on end one. Fewer than three vertices give nothing.
        for (int i = 2; i < command.vertexCount; ++i)
        {
            if (command.mode == Tavo::GL_TRIANGLE_STRIP)
                out.insert(out.end(), {v[i - 2], v[i - 1], v[i]});
            else if (command.mode == Tavo::GL_TRIANGLE_FAN)
                out.insert(out.end(), {v[0], v[i - 1], v[i]});
            else if (command.mode == Tavo::GL_TRIANGLES && i % 3 == 2)
                out.insert(out.end(), {v[i - 2], v[i - 1], v[i]});
        }
    }
    MergedFrame merged;
    for (auto& [texture, list] : byTexture)
    {
        Tavo::GLDrawCommand command;
        command.mode = Tavo::GL_TRIANGLES;
        // Taken before this texture's vertices are appended, so it is their start: after a first
        // list of 6 vertices, the second command starts at 6.
        command.firstVertex = int(merged.vertices.size());
        command.vertexCount = int(list.size());
        command.state = stateOf[texture];
        // One quad's sampling bounds would cut every other quad of the texture.
        command.state.clamp = 0;
        merged.commands.push_back(command);
        merged.vertices.insert(merged.vertices.end(), list.begin(), list.end());
    }
    return merged;
}

void BM_RenderFrameReference(benchmark::State& state)
{
    Scene scene;
    if (!scene.Open(state))
        return;
    scene.QueueFrame();
    Tavo::GLCloseRun();
    // Any submit so far means that part of the frame has already left the command list, and
    // merging would cover just the rest.
    if (Tavo::GLTakeBatchStats().submits != 0)
    {
        state.SkipWithError("the frame no longer fits one batch; the reference would miss part of it");
        return;
    }
    // Reads the live batch arrays, so it has to come before the reset below.
    const MergedFrame merged = MergeByTexture(Tavo::GLDrawCommandList, Tavo::GLVertexArray.data());
    Tavo::GLResetBatch();
    // Unrolling adds vertices (a four-vertex strip becomes six), so the merged frame can outgrow
    // the usual limit. The array is sized for the larger of the two, which keeps the copy in the
    // loop within bounds.
    Tavo::GLResizeVertexArray(std::max(int(merged.vertices.size()), Tavo::kGLBatchVertexLimit));

    Tavo::GLBatchStats total;
    int frames = 0;
    for (auto _ : state)
    {
        // The batch is filled by hand, without Graphics, and again for every pass. Copying the
        // vertices and commands is timed, but queueing and merging are not.
        std::copy(merged.vertices.begin(), merged.vertices.end(), Tavo::GLVertexArray.begin());
        Tavo::GLVertexCount = int(merged.vertices.size());
        Tavo::GLDrawCommandList = merged.commands;
        Tavo::GLSubmitBatch();
        scene.Finish();
        Accumulate(total, Tavo::GLTakeBatchStats());
        ++frames;
    }
    ReportPerFrame(state, total, frames);
}
BENCHMARK(BM_RenderFrameReference)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
