/*
 * Brings up OpenGL on a context that is already current, keeps image textures up to date for
 * drawing, and takes everything down again. Init releases the old program, loads the entry points,
 * links one program per fragment variant, then sets up the vertex buffer, uniforms and fixed
 * state. Each textured draw passes through EnsureTexture before its geometry goes to the image's
 * texture data. The programs, draw state and tile limits are globals shared with the batch, so
 * pending vertices are flushed before the things they depend on change. Texture work from other
 * threads waits in the registry, under its lock, until ProcessPendingWork runs.
 */
#include "framework/graphics/gl_interface.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <SDL3/SDL_video.h>
#include <fmt/format.h>

#include "framework/graphics/gl_batch.h"
#include "framework/graphics/gl_image.h"
#include "framework/graphics/gl_shader.h"
#include "framework/graphics/gl_texture_data.h"
#include "framework/graphics/image_registry.h"
#include "framework/util/log.h"
#include "framework/util/matrix.h"

namespace Tavo
{

// Read by CompileShader for the prefix and by LoadEntryPoints for the framebuffer check, so it has
// to be set before Init.
bool GLDesktopContext = false;

namespace
{

// The loader Init falls back on when it is given none; the cast only turns SDL's function pointer
// type into the one LoadGLFunctions expects.
GLProcAddress SdlLoader(const char* name)
{
    return reinterpret_cast<GLProcAddress>(SDL_GL_GetProcAddress(name));
}

// The info log of a shader or a program, read through the matching pair of entry points.
std::string InfoLog(unsigned int object, void (*getParameter)(unsigned int, unsigned int, int*),
                    void (*getLog)(unsigned int, int, int*, char*))
{
    int logLength = 0;
    getParameter(object, GL_INFO_LOG_LENGTH, &logLength);
    // At least one byte, so that getLog has a buffer to write to even when the reported length is
    // 0.
    std::string log(size_t(logLength > 0 ? logLength : 1), '\0');
    int written = 0;
    getLog(object, int(log.size()), &written, log.data());
    // GL's length counts the terminating zero but the written count does not: for the log "bad"
    // the buffer is 4 bytes, written is 3, and the string ends up 3 long.
    log.resize(size_t(written > 0 ? written : 0));
    return log;
}

} // namespace

// The viewport starts as the whole logical screen, so mouse mapping has a usable rectangle until
// UpdateViewport computes the real one.
GLInterface::GLInterface(ImageRegistry* imageRegistry, SDL_Window* targetWindow, int logicalWidth,
                         int logicalHeight)
    : registry(imageRegistry), window(targetWindow), width(logicalWidth), height(logicalHeight),
      viewport{0, 0, logicalWidth, logicalHeight}
{
    GLResetBatch();
    if (registry != nullptr)
    {
        std::lock_guard guard(registry->lock);
        registry->glInterface = this;
        registry->display = this;
    }
}

GLInterface::~GLInterface()
{
    // Reset by hand because a member would otherwise be destroyed only after this body, when the
    // registry no longer points here and the programs are gone.
    mScreenImage.reset();
    // Must precede the deletions below, since batched vertices may still use those textures and
    // programs.
    GLFlushBatch();
    if (gGL.loaded)
    {
        if (window != nullptr)
            SDL_GL_SwapWindow(window);
        gGL.Clear(GL_COLOR_BUFFER_BIT);
    }
    if (registry != nullptr)
    {
        std::lock_guard guard(registry->lock);
        for (MemoryImage* image : registry->texturedImages)
        {
            if (image->textureData)
                image->textureData->DeleteTextures();
            // The image can outlive this interface. With no texture data left, a later
            // EnsureTexture starts from nothing instead of using deleted texture names.
            image->textureData.reset();
        }
        registry->texturedImages.clear();
        registry->pendingUploads.clear();
        if (gGL.loaded)
            for (unsigned int texture : registry->pendingTextureDeletes)
                gGL.DeleteTextures(1, &texture);
        registry->pendingTextureDeletes.clear();
        registry->glInterface = nullptr;
        registry->display = nullptr;
    }
    ReleaseProgram();
    GLResetBatch();
}

// Name 0 means never created, so this also cleans up after a LinkPrograms that stopped halfway.
// The reset at the end makes a second call harmless, and it happens even when GL is not loaded.
void GLInterface::ReleaseProgram()
{
    if (gGL.loaded)
    {
        if (GLProgram.vertexBuffer != 0)
            gGL.DeleteBuffers(1, &GLProgram.vertexBuffer);
        for (unsigned int program : GLProgram.programs)
            if (program != 0)
                gGL.DeleteProgram(program);
    }
    GLProgram = GLProgramState{};
}

// Text that cannot be parsed counts as unsupported. "2.1" gives major 2 and passes; "1.5" gives
// major 1 and fails.
bool GLInterface::VersionSupported(const char* versionText)
{
    int major = 0, minor = 0;
    if (!ParseGLVersion(versionText, major, minor))
        return false;
    return major > 2 || (major == 2 && minor >= 0);
}

bool GLInterface::LoadEntryPoints(GLProcLoader loader)
{
    // Drops the pointers of an earlier Init first, so that a failure below does not leave the old
    // context's functions in use.
    gGL = GLFunctions{};
    // Fetched on its own because the version has to be checked before the full table is loaded.
    auto getString = reinterpret_cast<const unsigned char* (*)(unsigned int)>(loader("glGetString"));
    if (getString == nullptr)
    {
        EmitLogLine(1, "OpenGL has no glGetString; no entry point loaded");
        return false;
    }
    const char* version = reinterpret_cast<const char*>(getString(GL_VERSION));
    if (!VersionSupported(version))
    {
        EmitLogLine(1, fmt::format("OpenGL version '{}' is older than 2.0", version != nullptr ? version : ""));
        return false;
    }
    if (!LoadGLFunctions(loader))
        return false;

    int major = 0, minor = 0;
    ParseGLVersion(version, major, minor);
    const char* extensions = reinterpret_cast<const char*>(gGL.GetString(GL_EXTENSIONS));
    bool haveFramebufferEntryPoints = gGL.GenFramebuffers != nullptr && gGL.BindFramebuffer != nullptr &&
                                      gGL.FramebufferTexture2D != nullptr && gGL.CheckFramebufferStatus != nullptr &&
                                      gGL.DeleteFramebuffers != nullptr;
    // Desktop 2.1 has framebuffer objects only through the extension; ES 2.0 always has them.
    bool framebufferSupported = !GLDesktopContext || major >= 3 ||
                                (extensions != nullptr && std::strstr(extensions, "GL_ARB_framebuffer_object"));
    // Both conditions are needed, because a loader may return a non-null address for a function
    // the context does not support. A desktop 2.1 context without the extension gets false even
    // when all the pointers are there.
    gGL.framebufferObjects = haveFramebufferEntryPoints && framebufferSupported;
    return true;
}

// Returns 0 on failure, with the reason logged. The variant matters only for the fragment stage;
// the vertex stage ignores it.
unsigned int GLInterface::CompileShader(unsigned int stage, int variant)
{
    const std::string_view prefix = GLDesktopContext ? kGLShaderPrefixDesktop : kGLShaderPrefixES;
    std::string defines(stage == GL_VERTEX_SHADER ? kGLVertexDefines : kGLFragmentDefines);
    if (stage == GL_FRAGMENT_SHADER)
        defines += kGLVariantDefines[variant];
    // The prefix goes first because GLSL wants the version directive ahead of other code. Lengths
    // are passed explicitly, as a string_view need not end in a zero.
    const char* strings[3] = {prefix.data(), defines.data(), kGLShaderBody.data()};
    const int lengths[3] = {int(prefix.size()), int(defines.size()), int(kGLShaderBody.size())};

    unsigned int shader = gGL.CreateShader(stage);
    if (shader == 0)
    {
        EmitLogLine(1, "Shader error: glCreateShader failed");
        return 0;
    }
    gGL.ShaderSource(shader, 3, strings, lengths);
    gGL.CompileShader(shader);
    int status = 0;
    gGL.GetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status != 0)
        return shader;

    const std::string log = InfoLog(shader, gGL.GetShaderiv, gGL.GetShaderInfoLog);
    EmitLogLine(0, fmt::format("Shader error: {}\n{}{}{}", log, prefix, defines, kGLShaderBody));
    gGL.DeleteShader(shader);
    return 0;
}

// All variants share one vertex shader. On failure, programs already linked stay in GLProgram, and
// the caller must run ReleaseProgram to delete them, as Init does.
bool GLInterface::LinkPrograms()
{
    unsigned int vertexShader = CompileShader(GL_VERTEX_SHADER, 0);
    unsigned int fragmentShaders[GLPROGRAM_VARIANT_COUNT] = {};
    bool compiled = vertexShader != 0;
    // Every stage is compiled even after a failure, so that each failing variant is logged.
    for (int variant = 0; variant < GLPROGRAM_VARIANT_COUNT; ++variant)
    {
        fragmentShaders[variant] = CompileShader(GL_FRAGMENT_SHADER, variant);
        compiled = compiled && fragmentShaders[variant] != 0;
    }
    bool linked = compiled;
    for (int variant = 0; variant < GLPROGRAM_VARIANT_COUNT && linked; ++variant)
    {
        unsigned int program = gGL.CreateProgram();
        if (program == 0)
        {
            EmitLogLine(1, "Shader error: glCreateProgram failed");
            linked = false;
            break;
        }
        gGL.AttachShader(program, vertexShader);
        gGL.AttachShader(program, fragmentShaders[variant]);
        // Locations take effect only at the next link, so they are bound before LinkProgram. The
        // numbers match the VertexAttribPointer calls in Init, and using them for every variant
        // lets one attribute setup serve all programs.
        gGL.BindAttribLocation(program, 0, "a_position");
        gGL.BindAttribLocation(program, 1, "a_color");
        gGL.BindAttribLocation(program, 2, "a_uv");
        gGL.BindAttribLocation(program, 3, "a_uvBounds");
        gGL.LinkProgram(program);
        // A program that does not link would draw nothing at all, silently.
        int status = 0;
        gGL.GetProgramiv(program, GL_LINK_STATUS, &status);
        if (status == 0)
        {
            EmitLogLine(1, fmt::format("Shader error: link failed: {}",
                                       InfoLog(program, gGL.GetProgramiv, gGL.GetProgramInfoLog)));
            // Not yet stored in GLProgram, so ReleaseProgram would not find it.
            gGL.DeleteProgram(program);
            linked = false;
            break;
        }
        GLProgram.programs[variant] = program;
    }
    // Reached on success and failure alike. GL keeps a deleted shader alive while a program has it
    // attached, so the linked programs go on working.
    if (vertexShader != 0)
        gGL.DeleteShader(vertexShader);
    for (unsigned int shader : fragmentShaders)
        if (shader != 0)
            gGL.DeleteShader(shader);
    return linked;
}

bool GLInterface::Init(GLProcLoader loader)
{
    GLFlushBatch();
    // Has to come before LoadEntryPoints, which empties gGL; after that the old buffer and
    // programs could no longer be deleted.
    ReleaseProgram();
    if (!LoadEntryPoints(loader != nullptr ? loader : SdlLoader))
        return false;
    if (!LinkPrograms())
    {
        ReleaseProgram();
        return false;
    }

    gGL.GenBuffers(1, &GLProgram.vertexBuffer);
    gGL.BindBuffer(GL_ARRAY_BUFFER, GLProgram.vertexBuffer);
    // Null data reserves the storage without filling it. The casts make the multiplication in
    // ptrdiff_t rather than int.
    gGL.BufferData(GL_ARRAY_BUFFER, ptrdiff_t(kGLBatchVertexLimit) * ptrdiff_t(sizeof(GLDrawVertex)), nullptr,
                   GL_DYNAMIC_DRAW);
    const int stride = int(sizeof(GLDrawVertex));
    // With a buffer bound, the last argument is a byte offset into it, and each attribute
    // remembers the buffer bound at the time of the call. BindBuffer must therefore stay above
    // these calls.
    gGL.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(GLDrawVertex, vertex) + offsetof(GLVertex, x)));
    // GL_TRUE scales the colour bytes to the range 0 to 1, so 255 reaches the shader as 1.0 and 51
    // as 0.2.
    gGL.VertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                            reinterpret_cast<const void*>(offsetof(GLDrawVertex, vertex) + offsetof(GLVertex, color)));
    gGL.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(GLDrawVertex, vertex) + offsetof(GLVertex, u)));
    gGL.VertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(GLDrawVertex, uvBounds)));
    for (unsigned int index = 0; index < 4; ++index)
        gGL.EnableVertexAttribArray(index);

    int maxTextureSize = 0;
    gGL.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    // If the query yields nothing, assume 64, the smallest maximum that the GL 2 standards allow.
    GLMaxTextureSize = maxTextureSize > 0 ? maxTextureSize : 64;
    gGL.ClearColor(0, 0, 0, 1);
    gGL.Clear(GL_COLOR_BUFFER_BIT);

    GLMaxTileWidth = GLMaxTextureSize;
    GLMaxTileHeight = GLMaxTextureSize;
    GLMinTileWidth = 8;
    GLMinTileHeight = 8;
    GLTextureFormatMask = 15;
    GLLinearFilter = 0;
    GLResetTileSizeTable();

    const float w = float(width), h = float(height);
    // Column by column, maps logical coordinates with y pointing down to GL's -1 to 1 range. On a
    // screen 800 by 600, x = 800 gives 2 / 800 * 800 - 1 = 1, and y = 600 gives -2 / 600 * 600 + 1
    // = -1, the bottom edge.
    const float projection[16] = {2 / w, 0, 0, 0, 0, -2 / h, 0, 0, 0, 0, -0.1f, 0, -1, 1, -0.0f, 1};
    // Uniforms belong to a program and are written to the one in use, so every variant has to be
    // selected and set in turn.
    for (unsigned int program : GLProgram.programs)
    {
        gGL.UseProgram(program);
        gGL.UniformMatrix4fv(gGL.GetUniformLocation(program, "u_viewProj"), 1, GL_FALSE, projection);
        gGL.Uniform1i(gGL.GetUniformLocation(program, "u_texture"), 0);
    }

    // The loop above switched programs without going through the batch, so its record of the
    // applied state starts afresh.
    GLCurrentDrawState = GLDrawState{};
    GLApplied = GLAppliedState{};

    gGL.Enable(GL_BLEND);
    gGL.Disable(GL_DITHER);
    gGL.Disable(GL_DEPTH_TEST);
    gGL.Disable(GL_CULL_FACE);
    gGL.Disable(GL_FRAMEBUFFER_SRGB);
    // GL_FRAMEBUFFER_SRGB is not a capability in plain ES 2.0, and disabling it there records an
    // error. This reads that error off so that a later check does not meet it.
    gGL.GetError();

    SetStandardFormat();
    CreateScreenImage();
    return true;
}

// Sized in logical units, not window pixels; the projection and viewport do the scaling. A
// repeated call destroys the previous image, so pointers from GetScreenImage must be fetched again
// after another Init.
void GLInterface::CreateScreenImage()
{
    mScreenImage = std::make_unique<GLImage>(this);
    mScreenImage->Create(width, height);
    mScreenImage->SetAlphaFlags(false, false);
}

Rect GLInterface::ComputeLetterbox(int windowWidth, int windowHeight)
{
    // 64-bit products: a very large window must not overflow 3W or 4H.
    const int64_t W = windowWidth, H = windowHeight;
    // Wider than 4:3, tested by cross-multiplying to avoid fractions: bars go left and right. 1920
    // by 1080 compares 4320 with 5760, giving a width of 1440 at x = 240.
    if (4 * H < 3 * W)
    {
        int w = int(4 * H / 3);
        return Rect{int((W - w) / 2), 0, w, windowHeight};
    }
    // Taller than 4:3: bars go above and below. 1000 by 1000 gives a height of 750 at y = 125. An
    // exact 4:3 window fails both tests and is used whole.
    if (3 * W < 4 * H)
    {
        int h = int(3 * W / 4);
        return Rect{0, int((H - h) / 2), windowWidth, h};
    }
    return Rect{0, 0, windowWidth, windowHeight};
}

bool GLInterface::FitViewport(int pixelWidth, int pixelHeight, int unitWidth, int unitHeight, Rect& pixels,
                              Rect& windowUnits)
{
    // The sizes are divisors below, so a window with no area has to stop here.
    if (pixelWidth <= 0 || pixelHeight <= 0 || unitWidth <= 0 || unitHeight <= 0)
        return false;
    const int64_t W = pixelWidth, H = pixelHeight;
    pixels = ComputeLetterbox(pixelWidth, pixelHeight);
    // Scales the pixel rectangle to window units, rounding down. With 2880 by 1800 pixels and 1440
    // by 900 units, the pixel area is 2400 by 1800 at x = 240, which becomes 1200 by 900 at x =
    // 120.
    windowUnits = Rect{int(int64_t(pixels.x) * unitWidth / W), int(int64_t(pixels.y) * unitHeight / H),
                       int(int64_t(pixels.width) * unitWidth / W), int(int64_t(pixels.height) * unitHeight / H)};
    return true;
}

void GLInterface::UpdateViewport()
{
    // Vertices already batched belong to the old viewport, so they are submitted before it
    // changes.
    GLFlushBatch(GLSUBMIT_VIEWPORT);
    if (window == nullptr || !gGL.loaded)
        return;
    int W = 0, H = 0, windowW = 0, windowH = 0;
    SDL_GetWindowSizeInPixels(window, &W, &H);
    SDL_GetWindowSize(window, &windowW, &windowH);
    Rect pixels, units;
    if (!FitViewport(W, H, windowW, windowH, pixels, units))
        return;
    // GL counts y from the bottom, while the rectangle is the same either way up to within a
    // pixel, because the bars are centred. When no fit was possible, the previous viewport stays
    // in force.
    gGL.Viewport(pixels.x, pixels.y, pixels.width, pixels.height);
    viewport = units;
}

bool GLInterface::EnsureTexture(MemoryImage* image)
{
    if (image == nullptr || image->width <= 0 || image->height <= 0 || !gGL.loaded)
        return false;
    // Without a registry there is no thread check, and the caller must already be on the thread
    // that owns the context. A queued image returns false, so the draw that asked for it is
    // skipped.
    if (registry != nullptr && !registry->IsMainThread())
    {
        // Only an image of this registry takes itself off the queue when it is destroyed.
        if (image->registry == registry)
        {
            std::lock_guard guard(registry->lock);
            registry->pendingUploads.insert(image);
        }
        return false;
    }
    if (!image->textureData)
    {
        // Listed with this interface, not with the image's own registry (which may be none): the
        // interface's destruction and the image's must both find the textures to free them.
        image->textureData = std::make_unique<GLTextureData>();
        image->textureData->registry = registry;
        if (registry != nullptr)
        {
            std::lock_guard guard(registry->lock);
            registry->texturedImages.insert(image);
        }
    }
    GLTextureData& data = *image->textureData;
    // The textures are reused only if size, change count and the relevant storage flags all match
    // the last upload. Code that alters pixels without moving changeCount would keep drawing the
    // old picture.
    bool current = data.format != GLTEXFMT_NONE && data.uploadedWidth == image->width &&
                   data.uploadedHeight == image->height && data.changeCount == uint32_t(image->changeCount) &&
                   data.flags == int(image->storageFlags & kGLTextureImageFlags);
    if (!current)
        data.Upload(image);
    // Comes after the upload, which needs the pixels. The second test avoids purging again on
    // every draw once the textures are current and the pixels are gone.
    if (image->purgeWanted && (!current || image->pixels))
        image->PurgeBits();
    return true;
}

void GLInterface::DrawImageMatrix(MemoryImage* image, const Rect* clipRect, const Color& color, int drawMode,
                                  const Rect& srcRect, const Matrix3& matrix, bool filtering, float offsetX,
                                  float offsetY, bool centered)
{
    GLSetBlendForDrawMode(DRAWMODE_NORMAL);
    if (!EnsureTexture(image))
        return;
    // The requested mode is set only once the textures are ready, so a draw that EnsureTexture
    // refuses leaves the normal mode selected.
    GLSetBlendForDrawMode(drawMode);
    GLLinearFilter = filtering ? 1 : 0;
    image->textureData->DrawMatrix(matrix, srcRect, GLPackColor(color), clipRect, offsetX, offsetY, centered);
}

void GLInterface::DrawTrianglesTex(const TriVertex (*triangles)[3], int triangleCount, const Color& color,
                                   int drawMode, MemoryImage* image, float offsetX, float offsetY, bool filtering)
{
    GLSetBlendForDrawMode(DRAWMODE_NORMAL);
    if (!EnsureTexture(image))
        return;
    GLSetBlendForDrawMode(drawMode);
    GLLinearFilter = filtering ? 1 : 0;
    // The flag is true for images without IMAGEFLAG_REPEAT. The filter is a global, not an
    // argument, so it is set before this call.
    image->textureData->DrawTriangles(triangles, triangleCount, GLPackColor(color), offsetX, offsetY,
                                      (image->storageFlags & IMAGEFLAG_REPEAT) == 0, nullptr);
}

// The counters are taken last, so a flush caused by pending deletions still counts towards this
// frame. Swapping the window is left to the caller.
void GLInterface::FlushFrame()
{
    GLFlushBatch(GLSUBMIT_FRAME_END);
    ProcessPendingWork();
    lastFrameStats = GLTakeBatchStats();
}

void GLInterface::ClearScreen()
{
    // A clear is not limited by the viewport, which is why it reaches the letterbox bars too.
    if (gGL.loaded)
        gGL.Clear(GL_COLOR_BUFFER_BIT);
}

void GLInterface::ProcessPendingWork()
{
    if (registry == nullptr || !registry->IsMainThread() || !gGL.loaded)
        return;
    std::lock_guard guard(registry->lock);
    if (!registry->pendingTextureDeletes.empty())
    {
        // The batch may hold vertices that use a texture about to be deleted, so it is drawn
        // first.
        GLFlushBatch(GLSUBMIT_DELETION);
        // Deleting a bound texture unbinds it, and GL may hand out the same name again, so the
        // remembered binding can no longer be relied on.
        GLApplied.textureValid = false;
        for (unsigned int texture : registry->pendingTextureDeletes)
            gGL.DeleteTextures(1, &texture);
        registry->pendingTextureDeletes.clear();
    }
    std::set<MemoryImage*> uploads;
    uploads.swap(registry->pendingUploads);
    // The registry's lock is still held here, and EnsureTexture takes it again when it lists a
    // newly textured image, so the lock has to allow the same thread to enter twice.
    for (MemoryImage* image : uploads)
        EnsureTexture(image);
}

} // namespace Tavo
