#pragma once

#include <memory>

#include "framework/graphics/color.h"
#include "framework/graphics/gl_batch.h"
#include "framework/graphics/gl_functions.h"
#include "framework/graphics/native_display.h"
#include "framework/graphics/rect.h"
#include "framework/graphics/screen_size.h"

struct SDL_Window;

namespace Tavo
{

class GLImage;
class Image;
class ImageRegistry;
class MemoryImage;
struct Matrix3;
struct TriVertex;

// Set by the platform layer when the context is desktop OpenGL 2.1 rather than ES 2.0; it only
// changes the shader's version prefix.
extern bool GLDesktopContext;

// The one display: the shader program, the vertex buffer, the batch and the screen image. It works
// on a context that the platform layer made current; it never creates windows or contexts.
class GLInterface : public NativeDisplay
{
public:
    // window may be null (no viewport or swap calls then); width and height are the logical screen.
    GLInterface(ImageRegistry* registry, SDL_Window* window, int width = kScreenWidth,
                int height = kScreenHeight);
    GLInterface(const GLInterface&) = delete;
    GLInterface& operator=(const GLInterface&) = delete;
    ~GLInterface() override;

    // Loads the entry points through loader (SDL_GL_GetProcAddress when null), compiles and links
    // the shader, sets up the buffer and state, and creates the screen image. False on any failure,
    // with one log line naming it.
    bool Init(GLProcLoader loader = nullptr);
    void CreateScreenImage();
    // Recomputes the 4:3 letterboxed viewport after a window resize.
    void UpdateViewport();

    // Makes the image's textures current; false when it cannot have any (empty image, no GL, or
    // asked off the main thread, in which case the upload is queued for the main thread).
    bool EnsureTexture(MemoryImage* image);
    void DrawImageMatrix(MemoryImage* image, const Rect* clipRect, const Color& color, int drawMode,
                         const Rect& srcRect, const Matrix3& matrix, bool filtering, float offsetX, float offsetY,
                         bool centered);
    void DrawTrianglesTex(const TriVertex (*triangles)[3], int triangleCount, const Color& color, int drawMode,
                          MemoryImage* image, float offsetX, float offsetY, bool filtering);

    // Ends a frame's drawing: submits the batch, runs texture work queued by other threads, and
    // moves the frame's counters into lastFrameStats.
    void FlushFrame();
    // Texture deletions and uploads that other threads asked for. Main thread only.
    void ProcessPendingWork();
    // Clears the colour buffer, so that the next frame and the letterbox bars start black.
    void ClearScreen();

    GLImage* GetScreenImage() const { return mScreenImage.get(); }

    // The 4:3 area of a window of W by H pixels.
    static Rect ComputeLetterbox(int windowWidth, int windowHeight);
    // The 4:3 area of a window of pixelWidth x pixelHeight pixels (unitWidth x unitHeight in window
    // units), in pixels and in window units. False, and nothing computed, when any size is not
    // positive.
    static bool FitViewport(int pixelWidth, int pixelHeight, int unitWidth, int unitHeight, Rect& pixels,
                            Rect& windowUnits);
    // Whether a GL_VERSION string names 2.0 or later.
    static bool VersionSupported(const char* versionText);

    ImageRegistry* registry;
    SDL_Window* window;
    int width;
    int height;
    // In window units, for mapping the mouse.
    Rect viewport;
    int refreshRate = 60;
    GLBatchStats lastFrameStats;

private:
    bool LoadEntryPoints(GLProcLoader loader);
    // variant (a GLProgramVariant) selects the fragment stage's defines.
    unsigned int CompileShader(unsigned int stage, int variant);
    // The vertex stage and every fragment variant, linked into GLProgram; false with a log line.
    bool LinkPrograms();
    void ReleaseProgram();

    std::unique_ptr<GLImage> mScreenImage;
};

} // namespace Tavo
