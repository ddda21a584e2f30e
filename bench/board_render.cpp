// The OpenGL renderer's share of a busy board's frame (240 zombies, 45 plants, 120 peas on a day
// level of the sample set), on whatever OpenGL the display offers; on Mesa's software rasteriser
// (llvmpipe under Xvfb) this is what decides whether the game keeps its speed without a graphics
// card. The frame is drawn once by the board into the renderer while its batches are recorded
// (every run's state and vertices, as the submits see them); each iteration then queues the
// recorded runs through the renderer's protocol, flushes and waits for GL to finish (glFinish).
// Beside it runs its reference: the same triangles regrouped by state over the whole frame, the
// fewest draws any renderer could issue, drawn through minimal shaders that neither clamp nor
// branch. The reference's picture differs (its order does not keep the layering); only its cost
// matters. Needs a display; skips itself without one.
#include <benchmark/benchmark.h>

#include <SDL3/SDL.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "bench/bench_gl_window.h"
#include "bench/bench_sample_scene.h"
#include "framework/graphics/gl_batch.h"
#include "framework/graphics/gl_functions.h"
#include "framework/graphics/gl_image.h"
#include "framework/graphics/gl_interface.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/image_registry.h"
#include "game/board/board.h"

namespace
{

constexpr int32_t kZombies = 240;
constexpr int32_t kPeas = 120;
constexpr int32_t kUpdatesBeforeTheFrame = 30;

// One submit of the recorded frame: its commands and the vertices they address.
struct RecordedSubmit
{
    std::vector<Tavo::GLDrawCommand> commands;
    std::vector<Tavo::GLVertex> vertices;
};

std::vector<RecordedSubmit>* gRecording = nullptr;
void (*gRealBufferData)(unsigned int, ptrdiff_t, const void*, unsigned int) = nullptr;

// Every submit uploads its vertices first, while its command list is still whole.
void RecordingBufferData(unsigned int target, ptrdiff_t size, const void* data, unsigned int usage)
{
    if (gRecording != nullptr && !Tavo::GLDrawCommandList.empty())
    {
        RecordedSubmit submit;
        submit.commands = Tavo::GLDrawCommandList;
        submit.vertices.assign(Tavo::GLVertexArray.begin(), Tavo::GLVertexArray.begin() + Tavo::GLVertexCount);
        gRecording->push_back(std::move(submit));
    }
    gRealBufferData(target, size, data, usage);
}

// A day level in play with every cell planted, the zombies spread over its rows and peas in flight;
// the window and the renderer on it; and one frame of the board recorded.
class BusyBoardFrame : public SampleScene
{
public:
    BusyBoardFrame() : SampleScene("tavo_bench_board_render") {}
    ~BusyBoardFrame()
    {
        if (app != nullptr && board != nullptr)
        {
            app->KillBoard();
            app->ProcessSafeDeleteList();
        }
        renderer.gl.reset();
    }

    bool Open(benchmark::State& state)
    {
        if (!renderer.Open(state))
            return false;
        Populate();
        Record();
        int64_t vertices = 0, commands = 0;
        for (const RecordedSubmit& submit : recording)
        {
            vertices += int64_t(submit.vertices.size());
            commands += int64_t(submit.commands.size());
        }
        state.counters["zombies"] = double(board->mZombies.LiveCount());
        state.counters["plants"] = double(board->mPlants.LiveCount());
        state.counters["peas"] = double(board->mProjectiles.LiveCount());
        state.counters["runs"] = double(commands);
        state.counters["vertices"] = double(vertices);
        if (commands == 0)
        {
            state.SkipWithError("the board drew nothing");
            return false;
        }
        return true;
    }

    void Finish() { renderer.Finish(); }

    BenchGLRenderer renderer;
    Board* board = nullptr;
    std::vector<RecordedSubmit> recording;

private:
    void Populate()
    {
        board = PlayAdventureLevel(8);
        constexpr int32_t kKinds[] = {ZOMBIE,         FLAG_ZOMBIE,        CONEHEAD_ZOMBIE, BUCKETHEAD_ZOMBIE,
                                      NEWSPAPER_ZOMBIE, SCREEN_DOOR_ZOMBIE, FOOTBALL_ZOMBIE, DANCING_ZOMBIE};
        for (int32_t row = 0; row < 5; ++row)
            for (int32_t col = 0; col < 9; ++col)
                board->AddPlant(col, row, col < 2 ? SUNFLOWER : col < 7 ? PEASHOOTER : WALL_NUT, SEED_NONE);
        for (uint32_t i = 0; int32_t(board->mZombies.LiveCount()) < kZombies && i < 4 * uint32_t(kZombies); ++i)
        {
            Zombie* zombie = board->AddZombieInRow(kKinds[i % std::size(kKinds)], int32_t(i % 5), 1);
            if (zombie == nullptr)
                continue;
            zombie->mPosX = float(300 + (i * 53) % 480);
            zombie->mX = int32_t(zombie->mPosX);
            zombie->mY = int32_t(zombie->mPosY);
        }
        for (int32_t i = 0; int32_t(board->mProjectiles.LiveCount()) < kPeas && i < 4 * kPeas; ++i)
        {
            const int32_t row = i % 5;
            board->AddProjectile(120 + (i * 37) % 560, board->GridToPixelY(0, row) + 20, row * 10000 + 305000, row,
                                 0);
        }
        for (int32_t i = 0; i < kUpdatesBeforeTheFrame; ++i)
            board->Update();
    }

    // A first frame uploads every texture the board draws; the second is the one recorded.
    void Record()
    {
        Tavo::Graphics g(renderer.gl->GetScreenImage());
        board->Draw(&g);
        renderer.gl->FlushFrame();
        Finish();
        gRecording = &recording;
        gRealBufferData = Tavo::gGL.BufferData;
        Tavo::gGL.BufferData = RecordingBufferData;
        board->Draw(&g);
        renderer.gl->FlushFrame();
        Tavo::gGL.BufferData = gRealBufferData;
        gRecording = nullptr;
        Finish();
    }
};

void ReportPerFrame(benchmark::State& state, int64_t drawCalls, int64_t submits, int64_t frames)
{
    if (frames == 0)
        return;
    state.counters["draw_calls_per_frame"] = double(drawCalls) / double(frames);
    state.counters["submits_per_frame"] = double(submits) / double(frames);
}

void BusyBoardFrameRendered(benchmark::State& state)
{
    BusyBoardFrame scene;
    if (!scene.Open(state))
        return;
    int64_t drawCalls = 0, submits = 0, frames = 0;
    for (auto _ : state)
    {
        for (const RecordedSubmit& submit : scene.recording)
        {
            for (const Tavo::GLDrawCommand& command : submit.commands)
            {
                Tavo::GLCurrentDrawState = command.state;
                Tavo::GLOpenRun(command.mode);
                Tavo::GLAppendVertices(submit.vertices.data() + command.firstVertex, command.vertexCount);
                Tavo::GLCloseRun();
            }
        }
        scene.renderer.gl->FlushFrame();
        scene.Finish();
        drawCalls += scene.renderer.gl->lastFrameStats.drawCalls;
        submits += scene.renderer.gl->lastFrameStats.submits;
        ++frames;
    }
    ReportPerFrame(state, drawCalls, submits, frames);
}
BENCHMARK(BusyBoardFrameRendered)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The reference's programs: the plainest shaders that give a textured, an untextured and a
// premultiplied (mixed) picture.
constexpr const char* kReferenceVertex = R"(#version 100
uniform mat4 u_viewProj;
attribute vec3 a_position;
attribute vec4 a_color;
attribute vec2 a_uv;
varying vec4 v_color;
varying vec2 v_uv;
varying float v_additive;
void main()
{
    v_color = a_color;
    v_uv = a_uv;
    v_additive = a_position.z;
    gl_Position = u_viewProj * vec4(a_position.x, a_position.y, 0.0, 1.0);
}
)";

std::string ReferenceFragment(bool textured, bool mixed)
{
    std::string source = "#version 100\nprecision mediump float;\nuniform sampler2D u_texture;\n"
                         "varying vec4 v_color;\nvarying vec2 v_uv;\nvarying float v_additive;\nvoid main()\n{\n";
    source += textured ? "    vec4 color = texture2D(u_texture, v_uv) * v_color;\n" : "    vec4 color = v_color;\n";
    if (mixed)
        source += "    color.rgb *= color.a;\n    color.a *= 1.0 - v_additive;\n";
    source += "    gl_FragColor = color;\n}\n";
    return source;
}

unsigned int CompileReferenceShader(unsigned int stage, const std::string& source)
{
    const unsigned int shader = Tavo::gGL.CreateShader(stage);
    const char* text = source.c_str();
    const int length = int(source.size());
    Tavo::gGL.ShaderSource(shader, 1, &text, &length);
    Tavo::gGL.CompileShader(shader);
    int status = 0;
    Tavo::gGL.GetShaderiv(shader, Tavo::GL_COMPILE_STATUS, &status);
    if (status == 0)
        std::abort();
    return shader;
}

unsigned int MakeReferenceProgram(bool textured, bool mixed, const float* projection)
{
    const unsigned int program = Tavo::gGL.CreateProgram();
    const unsigned int vertex = CompileReferenceShader(Tavo::GL_VERTEX_SHADER, kReferenceVertex);
    const unsigned int fragment = CompileReferenceShader(Tavo::GL_FRAGMENT_SHADER, ReferenceFragment(textured, mixed));
    Tavo::gGL.AttachShader(program, vertex);
    Tavo::gGL.AttachShader(program, fragment);
    Tavo::gGL.BindAttribLocation(program, 0, "a_position");
    Tavo::gGL.BindAttribLocation(program, 1, "a_color");
    Tavo::gGL.BindAttribLocation(program, 2, "a_uv");
    Tavo::gGL.LinkProgram(program);
    Tavo::gGL.DeleteShader(vertex);
    Tavo::gGL.DeleteShader(fragment);
    Tavo::gGL.UseProgram(program);
    Tavo::gGL.UniformMatrix4fv(Tavo::gGL.GetUniformLocation(program, "u_viewProj"), 1, Tavo::GL_FALSE, projection);
    Tavo::gGL.Uniform1i(Tavo::gGL.GetUniformLocation(program, "u_texture"), 0);
    return program;
}

// The frame's primitives grouped by the state that needs its own draw, over the whole frame.
struct ReferenceFrame
{
    struct Group
    {
        unsigned int mode = 0;
        int first = 0;
        int count = 0;
        Tavo::GLDrawState state;
    };
    std::vector<Tavo::GLVertex> vertices;
    std::vector<Group> groups;
};

ReferenceFrame GroupByState(const std::vector<RecordedSubmit>& recording)
{
    using Key = std::tuple<bool, int, unsigned, unsigned, int, uint32_t, unsigned>;
    std::map<Key, std::vector<Tavo::GLVertex>> byKey;
    std::map<Key, Tavo::GLDrawState> stateOf;
    for (const RecordedSubmit& submit : recording)
    {
        for (const Tavo::GLDrawCommand& command : submit.commands)
        {
            const Tavo::GLDrawState& s = command.state;
            const bool lines = command.mode == Tavo::GL_LINE_STRIP;
            const Key key{lines,       s.mixedBlend,
                          s.blendSource, s.blendDestination,
                          s.useTexture,  s.useTexture != 0 ? s.texture : 0u,
                          s.useTexture != 0 ? s.filter : 0u};
            stateOf.emplace(key, s);
            std::vector<Tavo::GLVertex>& out = byKey[key];
            const Tavo::GLVertex* v = submit.vertices.data() + command.firstVertex;
            for (int i = 1; i < command.vertexCount; ++i)
            {
                if (lines)
                    out.insert(out.end(), {v[i - 1], v[i]});
                else if (i < 2)
                    continue;
                else if (command.mode == Tavo::GL_TRIANGLE_STRIP)
                    out.insert(out.end(), {v[i - 2], v[i - 1], v[i]});
                else if (command.mode == Tavo::GL_TRIANGLE_FAN)
                    out.insert(out.end(), {v[0], v[i - 1], v[i]});
                else if (i % 3 == 2)
                    out.insert(out.end(), {v[i - 2], v[i - 1], v[i]});
            }
        }
    }
    ReferenceFrame frame;
    for (auto& [key, list] : byKey)
    {
        ReferenceFrame::Group group;
        group.mode = std::get<0>(key) ? 1u /* GL_LINES */ : Tavo::GL_TRIANGLES;
        group.first = int(frame.vertices.size());
        group.count = int(list.size());
        group.state = stateOf[key];
        frame.groups.push_back(group);
        frame.vertices.insert(frame.vertices.end(), list.begin(), list.end());
    }
    return frame;
}

void BusyBoardFrameReference(benchmark::State& state)
{
    BusyBoardFrame scene;
    if (!scene.Open(state))
        return;
    const ReferenceFrame frame = GroupByState(scene.recording);
    const float w = 800, h = 600;
    const float projection[16] = {2 / w, 0, 0, 0, 0, -2 / h, 0, 0, 0, 0, -0.1f, 0, -1, 1, -0.0f, 1};
    unsigned int programs[2][2];
    for (int textured = 0; textured < 2; ++textured)
        for (int mixed = 0; mixed < 2; ++mixed)
            programs[textured][mixed] = MakeReferenceProgram(textured != 0, mixed != 0, projection);
    unsigned int buffer = 0;
    Tavo::gGL.GenBuffers(1, &buffer);
    Tavo::gGL.BindBuffer(Tavo::GL_ARRAY_BUFFER, buffer);
    // The renderer's own vertex layout may carry more attributes; the reference reads only these.
    auto disable = reinterpret_cast<void (*)(unsigned int)>(SDL_GL_GetProcAddress("glDisableVertexAttribArray"));
    for (unsigned int index = 0; index < 8 && disable != nullptr; ++index)
        disable(index);
    const int stride = int(sizeof(Tavo::GLVertex));
    Tavo::gGL.VertexAttribPointer(0, 3, Tavo::GL_FLOAT, Tavo::GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offsetof(Tavo::GLVertex, x)));
    Tavo::gGL.VertexAttribPointer(1, 4, Tavo::GL_UNSIGNED_BYTE, Tavo::GL_TRUE, stride,
                                  reinterpret_cast<const void*>(offsetof(Tavo::GLVertex, color)));
    Tavo::gGL.VertexAttribPointer(2, 2, Tavo::GL_FLOAT, Tavo::GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offsetof(Tavo::GLVertex, u)));
    for (unsigned int index = 0; index < 3; ++index)
        Tavo::gGL.EnableVertexAttribArray(index);

    int64_t frames = 0;
    for (auto _ : state)
    {
        Tavo::gGL.BufferData(Tavo::GL_ARRAY_BUFFER, ptrdiff_t(frame.vertices.size() * sizeof(Tavo::GLVertex)),
                             frame.vertices.data(), Tavo::GL_DYNAMIC_DRAW);
        Tavo::gGL.ActiveTexture(Tavo::GL_TEXTURE0);
        for (const ReferenceFrame::Group& group : frame.groups)
        {
            const Tavo::GLDrawState& s = group.state;
            Tavo::gGL.UseProgram(programs[s.useTexture != 0 ? 1 : 0][s.mixedBlend != 0 ? 1 : 0]);
            Tavo::gGL.BlendFunc(s.blendSource, s.blendDestination);
            if (s.useTexture != 0)
            {
                Tavo::gGL.BindTexture(Tavo::GL_TEXTURE_2D, s.texture);
                Tavo::gGL.TexParameteri(Tavo::GL_TEXTURE_2D, Tavo::GL_TEXTURE_MAG_FILTER, int(s.filter));
                Tavo::gGL.TexParameteri(Tavo::GL_TEXTURE_2D, Tavo::GL_TEXTURE_MIN_FILTER, int(s.filter));
            }
            Tavo::gGL.DrawArrays(group.mode, group.first, group.count);
        }
        scene.Finish();
        ++frames;
    }
    ReportPerFrame(state, int64_t(frame.groups.size()) * frames, frames, frames);
    for (auto& row : programs)
        for (unsigned int program : row)
            Tavo::gGL.DeleteProgram(program);
    Tavo::gGL.DeleteBuffers(1, &buffer);
}
BENCHMARK(BusyBoardFrameReference)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
