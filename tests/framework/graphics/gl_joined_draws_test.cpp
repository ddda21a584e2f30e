// The renderer joins consecutive runs of equal state into one draw and picks a straight-line
// shader per state. Here a scene that uses every kind of run is drawn through it and then replayed
// run by run, one draw each, through the single branching shader that sets its state by uniforms
// (the way the renderer drew before); the two pictures must agree in every byte.
#include <gtest/gtest.h>

#include <SDL3/SDL_video.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/graphics/gl_batch.h"
#include "framework/graphics/gl_image.h"
#include "framework/graphics/gl_interface.h"
#include "framework/graphics/gl_shader.h"
#include "framework/graphics/gl_texture_data.h"
#include "framework/graphics/image_registry.h"
#include "framework/util/matrix.h"
#include "tests/support/gl_window.h"
#include "tests/support/platform_required.h"
#include "tests/support/scoped_state.h"

using namespace Tavo;

namespace
{

// The one shader body whose fragment half branches on uniforms for texturing, clamping and mixed
// blending, with the 24-byte vertex and its three attributes.
constexpr std::string_view kUniformStateShaderBody = R"(V2F vec4 v_color;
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

// Compiles one half of the shared body; the defines string chooses which. It needs a current
// context with gGL loaded and GLDesktopContext already set, since that picks the prefix. A failed
// compile is recorded as a test failure, but the shader name is still returned and the caller has
// to delete it.
unsigned int CompileStage(unsigned int stage)
{
    const std::string_view prefix = GLDesktopContext ? kGLShaderPrefixDesktop : kGLShaderPrefixES;
    const std::string_view defines = stage == GL_VERTEX_SHADER ? kGLVertexDefines : kGLFragmentDefines;
    const char* strings[3] = {prefix.data(), defines.data(), kUniformStateShaderBody.data()};
    // The lengths are passed explicitly because a string_view does not promise a terminating zero.
    const int lengths[3] = {int(prefix.size()), int(defines.size()), int(kUniformStateShaderBody.size())};
    const unsigned int shader = gGL.CreateShader(stage);
    gGL.ShaderSource(shader, 3, strings, lengths);
    gGL.CompileShader(shader);
    int status = 0;
    gGL.GetShaderiv(shader, GL_COMPILE_STATUS, &status);
    EXPECT_NE(status, 0);
    return shader;
}

// Draws a recorded batch one command at a time, every piece of state set before every draw.
class RunByRunRenderer
{
public:
    // Takes over the current context: its program and buffer stay bound, and the vertex attribute
    // setup is changed and not put back. The picture of the joined renderer therefore has to be
    // drawn and read before one of these is constructed.
    RunByRunRenderer(int width, int height)
    {
        const unsigned int vertex = CompileStage(GL_VERTEX_SHADER);
        const unsigned int fragment = CompileStage(GL_FRAGMENT_SHADER);
        mProgram = gGL.CreateProgram();
        gGL.AttachShader(mProgram, vertex);
        gGL.AttachShader(mProgram, fragment);
        // Attribute locations take effect at link time, so they are bound before LinkProgram. They
        // match the indexes given to VertexAttribPointer below. Arrays 0 to 2 are not enabled
        // here; the class relies on the context already having them on.
        gGL.BindAttribLocation(mProgram, 0, "a_position");
        gGL.BindAttribLocation(mProgram, 1, "a_color");
        gGL.BindAttribLocation(mProgram, 2, "a_uv");
        gGL.LinkProgram(mProgram);
        // The shaders are still attached, so GL only marks them here and frees them together with
        // the program.
        gGL.DeleteShader(vertex);
        gGL.DeleteShader(fragment);
        int linked = 0;
        gGL.GetProgramiv(mProgram, GL_LINK_STATUS, &linked);
        EXPECT_NE(linked, 0);
        gGL.UseProgram(mProgram);
        const float w = float(width), h = float(height);
        // Column by column, as GL expects without transposing. Pixel (0, 0) goes to (-1, 1) and
        // (800, 600) to (1, -1). The z factor has no effect, because the vertex shader passes 0
        // for z and keeps a_position.z as the additive flag.
        const float projection[16] = {2 / w, 0, 0, 0, 0, -2 / h, 0, 0, 0, 0, -0.1f, 0, -1, 1, -0.0f, 1};
        gGL.UniformMatrix4fv(gGL.GetUniformLocation(mProgram, "u_viewProj"), 1, GL_FALSE, projection);
        // Texture unit 0, the one Draw makes active.
        gGL.Uniform1i(gGL.GetUniformLocation(mProgram, "u_texture"), 0);
        mUseTexture = gGL.GetUniformLocation(mProgram, "u_useTexture");
        mUvBounds = gGL.GetUniformLocation(mProgram, "u_uvBounds");
        mClamp = gGL.GetUniformLocation(mProgram, "u_clampUvEnabled");
        mMixed = gGL.GetUniformLocation(mProgram, "u_mixedBlend");

        gGL.GenBuffers(1, &mBuffer);
        gGL.BindBuffer(GL_ARRAY_BUFFER, mBuffer);
        // This program has no attribute 3. Left enabled, that array would go on referring to the
        // buffer it was set up with, not to mBuffer.
        auto disable = reinterpret_cast<void (*)(unsigned int)>(SDL_GL_GetProcAddress("glDisableVertexAttribArray"));
        EXPECT_NE(disable, nullptr);
        if (disable != nullptr)
            disable(3);
        // The stride is that of the whole vertex, although only its first 24 bytes are read; the
        // sampling bounds come from a uniform instead. Each pointer call remembers the buffer
        // bound at that moment, so mBuffer has to be bound before them.
        const int stride = int(sizeof(GLVertex));
        gGL.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(GLVertex, x)));
        gGL.VertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                reinterpret_cast<const void*>(offsetof(GLVertex, color)));
        gGL.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(GLVertex, u)));
    }
    // Deletes GL objects, so the context must still be current when this runs.
    ~RunByRunRenderer()
    {
        gGL.DeleteBuffers(1, &mBuffer);
        gGL.DeleteProgram(mProgram);
    }
    RunByRunRenderer(const RunByRunRenderer&) = delete;
    RunByRunRenderer& operator=(const RunByRunRenderer&) = delete;

    // Replays the commands in their queued order, which blending depends on. The vertices must be
    // the whole batch from index 0, since each firstVertex counts from there. It uses the program,
    // buffer and attribute pointers that the constructor left bound.
    void Draw(const std::vector<GLDrawCommand>& commands, const std::vector<GLVertex>& vertices)
    {
        gGL.BufferData(GL_ARRAY_BUFFER, ptrdiff_t(vertices.size() * sizeof(GLVertex)), vertices.data(),
                       GL_DYNAMIC_DRAW);
        gGL.ActiveTexture(GL_TEXTURE0);
        for (const GLDrawCommand& command : commands)
        {
            const GLDrawState& s = command.state;
            gGL.BlendFunc(s.blendSource, s.blendDestination);
            gGL.Uniform1i(mUseTexture, s.useTexture);
            gGL.Uniform1i(mMixed, s.mixedBlend);
            // An untextured command leaves the texture, clamp and bounds as they were, because the
            // shader reads them only when u_useTexture is set.
            if (s.useTexture != 0)
            {
                gGL.BindTexture(GL_TEXTURE_2D, s.texture);
                // The filter is kept in the texture object, not in the draw, so a texture used
                // both smoothly and unsmoothed needs it set again for each command.
                gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, int(s.filter));
                gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, int(s.filter));
                gGL.Uniform1i(mClamp, s.clamp);
                gGL.Uniform4fv(mUvBounds, 1, s.uvBounds);
            }
            gGL.DrawArrays(unsigned(command.mode), command.firstVertex, command.vertexCount);
        }
    }

private:
    unsigned int mProgram = 0;
    unsigned int mBuffer = 0;
    // GL ignores a uniform set at location -1, so a name missing from the program would change
    // nothing and raise no error.
    int mUseTexture = -1;
    int mUvBounds = -1;
    int mClamp = -1;
    int mMixed = -1;
};

// Fits an image of 300 by 200: red reaches 255 at x = 299 and green at y = 199, and a much larger
// image would carry into the next channel. Alpha stays between 55 and 254; at (299, 199) it is
// 1892 % 200 + 55 = 147.
uint32_t Gradient(int x, int y)
{
    // Alpha varies too, so that the tiles are 8888 and blending shows every channel.
    return uint32_t(((x * 3 + y * 5) % 200 + 55) << 24) | uint32_t((x * 255 / 299) << 16) |
           uint32_t((y * 255 / 199) << 8) | uint32_t((x * 7 + y * 3) & 0xFF);
}

uint32_t Noise(int x, int y)
{
    // The products are unsigned, so overflow wraps and the pattern is the same on every run.
    // Neighbouring texels are unrelated, which makes sampling one texel too far visible.
    return uint32_t(x * 73856093u ^ y * 19349663u) * 2654435761u;
}

uint32_t Checker(int x, int y)
{
    // Opaque squares of four texels: (0, 0) is dark and (4, 0) is light. A 16 by 16 image holds
    // four squares each way, an even number, so the pattern continues without a seam when it
    // repeats.
    return ((x / 4 + y / 4) % 2) ? 0xFFF0E0D0u : 0xFF203040u;
}

uint32_t SoftDisc(int x, int y)
{
    // 23.5 is the middle of texels 0 to 47. Alpha falls evenly from there to 0 at a radius of 24:
    // texel (23, 23) gets 247 and the corners get 0. Red reaches 47 * 5 = 235, so it stays within
    // its byte.
    const float dx = float(x) - 23.5f, dy = float(y) - 23.5f;
    const float d = std::sqrt(dx * dx + dy * dy) / 24;
    const int alpha = d >= 1 ? 0 : int(255 * (1 - d));
    return uint32_t(alpha) << 24 | uint32_t(x * 5) << 16 | 0xA040u;
}

// The parameter chooses the context: false asks the window for an ES context, true for a desktop
// one.
class JoinedDraws : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        if (!window.Open(800, 600, GetParam()))
            TAVO_PLATFORM_MISSING("no OpenGL window can be made here");
        gl = std::make_unique<GLInterface>(&registry, window.window, 800, 600);
        ASSERT_TRUE(gl->Init());
        gl->UpdateViewport();
    }

    void TearDown() override
    {
        // The images were made from gl, so they go first, while it and the window's context still
        // exist.
        images.clear();
        gl.reset();
    }

    // The image belongs to the images vector and the returned pointer stays valid until TearDown.
    // Growing the vector moves only the owning pointers, not the images themselves.
    GLImage* MakeImage(int width, int height, uint32_t (*pattern)(int x, int y), int flags = 0)
    {
        auto image = std::make_unique<GLImage>(gl.get());
        std::vector<uint32_t> pixels(size_t(width) * size_t(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[size_t(y * width + x)] = pattern(x, y);
        image->SetBits(pixels.data(), width, height, true);
        // The flags have to be in place before EnsureTexture, which builds the tiles.
        image->storageFlags |= flags;
        EXPECT_TRUE(gl->EnsureTexture(image.get()));
        images.push_back(std::move(image));
        return images.back().get();
    }

    // Every kind of run the renderer queues, with runs of equal state next to each other.
    void QueueScene()
    {
        GLImage* screen = gl->GetScreenImage();
        GLImage* tiled = MakeImage(300, 200, Gradient, IMAGEFLAG_TILES_64);
        GLImage* sheet = MakeImage(96, 96, Noise);
        GLImage* disc = MakeImage(48, 48, SoftDisc);
        GLImage* repeat = MakeImage(16, 16, Checker, IMAGEFLAG_REPEAT);
        GLImage* opaque = MakeImage(100, 60, Checker);
        // Flushing after the images are made starts the scene on an empty batch, so that its
        // commands and vertices can be copied whole and replayed.
        gl->FlushFrame();

        // Untextured strips of one state, then a line strip between two of them.
        for (int i = 0; i < 6; ++i)
            screen->FillRect(Rect{i * 130, 0, 120, 590}, Color{40 + 30 * i, 60, 200 - 20 * i, 255}, DRAWMODE_NORMAL);
        screen->DrawLine(5, 5, 790, 580, Color{255, 255, 0, 255}, DRAWMODE_NORMAL);
        screen->DrawLine(790, 5, 5, 580, Color{0, 255, 255, 200}, DRAWMODE_NORMAL);
        screen->FillRect(Rect{700, 500, 80, 80}, Color{255, 0, 0, 100}, DRAWMODE_ADDITIVE);
        // The two squares share an area of 60 by 60, where the additive colours sum up.
        screen->FillRect(Rect{720, 520, 80, 80}, Color{0, 255, 0, 100}, DRAWMODE_ADDITIVE);

        // A many-tiled image: one quad per 64x64 tile, each tile its own texture.
        screen->DrawImage(tiled, 10, 10, Rect{0, 0, 300, 200}, Color{255, 255, 255, 255}, DRAWMODE_NORMAL, false);
        // Glyph-like cells of one sheet: one texture, different sampling bounds per quad.
        for (int i = 0; i < 40; ++i)
            screen->DrawImage(sheet, 330 + (i % 10) * 14, 10 + (i / 10) * 18, Rect{(i * 7) % 84, (i * 11) % 80, 11, 15},
                              Color{255, 255 - i * 4, 200, 255}, DRAWMODE_NORMAL, false);
        // The same sprite many times, filtered at fractional places, and additively.
        for (int i = 0; i < 12; ++i)
            screen->DrawImageF(disc, 480.25f + float(i) * 21.5f, 100.75f + float(i % 3) * 13.3f, Rect{0, 0, 48, 48},
                               Rect{0, 0, 800, 600}, Color{255, 255, 255, 255}, DRAWMODE_NORMAL);
        // Sprites 48 wide at steps of 30 overlap by 18 pixels, so the blending result depends on
        // each one being drawn exactly once.
        for (int i = 0; i < 5; ++i)
            screen->DrawImage(disc, 500 + i * 30, 170, Rect{0, 0, 48, 48}, Color{255, 128, 64, 200}, DRAWMODE_ADDITIVE,
                              true);
        // Partly outside the clip rectangle: clipped fans beside whole quads.
        const Rect clip{60, 230, 250, 150};
        // The image covers 20.5 to 320.5 across and 210.25 to 410.25 down, past the clip on all
        // four sides. Inner tiles stay whole while those at the border are cut.
        screen->DrawImageF(tiled, 20.5f, 210.25f, Rect{0, 0, 300, 200}, clip, Color{255, 255, 255, 255},
                           DRAWMODE_NORMAL);
        // Turned by 0.7, the corners reach about 34 pixels from the centre (274, 324) along each
        // axis. The right side ends near 308, just inside the clip's 310, so this one is not cut.
        screen->DrawImageRotated(disc, 250, 300, Rect{0, 0, 48, 48}, clip, Color{255, 255, 255, 255}, DRAWMODE_NORMAL,
                                 0.7, 24, 24);
        // The centre of rotation is at y = 330 + 50 = 380, exactly on the clip's bottom edge, so
        // the clip cuts through the middle.
        screen->DrawImageRotated(tiled, 120, 330, Rect{10, 10, 150, 100}, clip, Color{200, 255, 255, 180},
                                 DRAWMODE_ADDITIVE, -0.3, 75, 50);
        // Stretched with and without filtering, and mirrored.
        screen->DrawImageStretched(sheet, Rect{330, 100, 140, 90}, Rect{5, 5, 30, 20}, Rect{0, 0, 800, 600},
                                   Color{255, 255, 255, 255}, DRAWMODE_NORMAL, false);
        // The same texture and source as the draw above, but unfiltered. The filter has to change
        // between the two, or one would be drawn with the other's.
        screen->DrawImageStretched(sheet, Rect{330, 200, 140, 90}, Rect{5, 5, 30, 20}, Rect{0, 0, 800, 600},
                                   Color{255, 255, 255, 255}, DRAWMODE_NORMAL, true);
        screen->DrawImageMirror(opaque, 640, 220, Rect{0, 0, 100, 60}, Color{255, 255, 255, 255}, DRAWMODE_NORMAL,
                                false);
        // Polygons: clipped into a fan, and whole.
        const Point star[5] = {{400, 300}, {470, 330}, {440, 410}, {360, 410}, {330, 330}};
        const Rect polygonClip{340, 310, 120, 80};
        // The five points form a convex outline, which a fan from one vertex can fill correctly.
        // The clip cuts it on more than one side.
        screen->FillPolygon(star, 5, &polygonClip, Color{255, 200, 0, 160}, DRAWMODE_NORMAL, 0, 0);
        screen->FillPolygon(star, 5, nullptr, Color{0, 100, 255, 90}, DRAWMODE_ADDITIVE, 100, 20);

        // Textured triangles: unclamped and wrapping on a repeating image, clamped on one tile,
        // and cut at the tile borders of the tiled image.
        const TriVertex wrap[2][3] = {{{500, 300, -0.5f, -0.5f, 0}, {700, 300, 3.5f, -0.5f, 0}, {500, 420, -0.5f, 2.5f, 0}},
                                      {{700, 300, 3.5f, -0.5f, 0}, {700, 420, 3.5f, 2.5f, 0xC0FF8080}, {500, 420, -0.5f, 2.5f, 0}}};
        // u runs from -0.5 to 3.5 over 200 pixels and v from -0.5 to 2.5 over 120: four repeats of
        // 50 pixels across and three of 40 down. Starting below 0 tests wrapping on the negative
        // side too.
        screen->DrawTrianglesTex(repeat, wrap, 2, Rect{0, 0, 800, 600}, Color{255, 255, 255, 255}, DRAWMODE_NORMAL, 0,
                                 0, false);
        screen->DrawTrianglesTex(repeat, wrap, 2, Rect{0, 0, 800, 600}, Color{255, 255, 255, 128}, DRAWMODE_NORMAL,
                                 20.5f, 30.5f, true);
        const TriVertex fan[2][3] = {{{20, 420, 0, 0, 0}, {300, 430, 1, 0, 0}, {40, 590, 0, 1, 0}},
                                     {{300, 430, 1, 0, 0}, {290, 595, 1, 1, 0x80FFFFFF}, {40, 590, 0, 1, 0}}};
        screen->DrawTrianglesTex(tiled, fan, 2, Rect{0, 0, 800, 600}, Color{255, 255, 255, 255}, DRAWMODE_NORMAL, 0, 0,
                                 true);
        screen->DrawTrianglesTex(disc, fan, 2, Rect{0, 0, 800, 600}, Color{255, 255, 255, 255}, DRAWMODE_NORMAL, 300,
                                 0, false);

        // Mixed blending as the effects' triangle batch queues it: normal and additive triangles in
        // one run, twice in a row.
        const uint8_t modes[2] = {DRAWMODE_NORMAL, DRAWMODE_ADDITIVE};
        for (float offset : {0.0f, 60.0f})
        {
            // The mode call comes first and the fields are then overridden by hand. With these
            // factors one blend function serves both kinds: the shader multiplies the colour by
            // its alpha, and for an additive triangle it outputs alpha 0, so the destination is
            // kept in full. That lets both modes share one run.
            GLSetBlendForDrawMode(DRAWMODE_NORMAL);
            GLCurrentDrawState.blendSource = GL_ONE;
            GLCurrentDrawState.blendDestination = GL_ONE_MINUS_SRC_ALPHA;
            GLCurrentDrawState.mixedBlend = 1;
            GLLinearFilter = 1;
            disc->textureData->DrawTriangles(fan, 2, GLPackColor(Color{255, 255, 255, 220}), 450 + offset, 150, true,
                                             modes);
        }
        GLSetBlendForDrawMode(DRAWMODE_NORMAL);
        screen->DrawLine(600, 590, 790, 430, Color{255, 255, 255, 255}, DRAWMODE_ADDITIVE);
    }

    // A real context sets the texture limits and the context kind for the whole process.
    TestSupport::ScopedGLGlobals globals;
    ImageRegistry registry;
    TestSupport::GLWindow window;
    std::unique_ptr<GLInterface> gl;
    std::vector<std::unique_ptr<GLImage>> images;
};

// Keeps a copy of the queued scene, lets the renderer draw it with joining and reads the picture,
// then clears the screen and replays the copy without joining. The copy has to be taken before the
// flush, which uses up the batch.
TEST_P(JoinedDraws, GiveThePicturesOfOneDrawPerRun)
{
    QueueScene();
    GLCloseRun();
    const std::vector<GLDrawCommand> commands = GLDrawCommandList;
    // Only the first GLVertexCount entries of the array belong to the batch.
    const std::vector<GLVertex> vertices(GLVertexArray.begin(), GLVertexArray.begin() + GLVertexCount);
    // An earlier submit would have taken commands out of the list, and the copy would then lack
    // part of the scene.
    GLBatchStats queued = GLTakeBatchStats();
    ASSERT_EQ(queued.submits, 0) << "the scene must reach GL in one submit for the replay to match it";

    // Clears while the scene is still queued, so that the flush draws it onto an empty screen.
    gl->ClearScreen();
    GLFlushBatch();
    const GLBatchStats joined = GLTakeBatchStats();
    const std::vector<uint32_t> picture = window.ReadScreen();

    gl->ClearScreen();
    {
        // The block ends the renderer's life while the context is still current. What it drew
        // stays on the screen for the read below.
        RunByRunRenderer reference(800, 600);
        reference.Draw(commands, vertices);
    }
    const std::vector<uint32_t> expected = window.ReadScreen();

    // The scene joined runs, and it drew a picture worth comparing.
    EXPECT_LT(joined.drawCalls, joined.commands);
    EXPECT_EQ(joined.commands, int(commands.size()));
    int differing = 0;
    std::vector<uint32_t> colours;
    for (size_t i = 0; i < picture.size(); ++i)
    {
        // Each differing pixel is counted, but only the first five are reported, which keeps a
        // wholly wrong picture from flooding the output.
        if (picture[i] != expected[i] && ++differing <= 5)
            ADD_FAILURE() << "pixel " << i % 800 << "," << i / 800 << ": " << std::hex << picture[i] << " instead of "
                          << expected[i];
        // Counts changes of colour along the pixels, not distinct colours: A A B A adds three
        // entries. A blank screen would give one, so reaching 1000 shows that there was a real
        // picture to compare. The cap keeps the list short.
        if (colours.size() < 1000 && (colours.empty() || colours.back() != picture[i]))
            colours.push_back(picture[i]);
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GE(colours.size(), 1000u);
}

INSTANTIATE_TEST_SUITE_P(Contexts, JoinedDraws, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // Names the two instances, so that a failure shows which kind of
                             // context it came from.
                             return info.param ? std::string("Desktop") : std::string("ES");
                         });

} // namespace
