#pragma once

#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace Tavo
{

class MemoryImage;
class GLImage;
class GLInterface;
class NativeDisplay;

// Reloads an image's pixels from its file when nothing else holds them. The application supplies
// one that goes through the image loaders.
class ImageReloader
{
public:
    virtual ~ImageReloader() = default;
    // Fills width * height pixels, an image made only from an alpha file in alphaColour; false
    // when the file does not load or has another size.
    virtual bool Reload(const std::string& path, uint32_t alphaColour, int width, int height, uint32_t* pixels) = 0;
};

// The sets of live images and the lock that guards them. It belongs to the application and exists
// before (and without) any OpenGL context, so tools and tests can make images freely; the GL
// interface is attached to it once a context exists.
class ImageRegistry
{
public:
    ImageRegistry() : mainThread(std::this_thread::get_id()) {}
    ImageRegistry(const ImageRegistry&) = delete;
    ImageRegistry& operator=(const ImageRegistry&) = delete;

    bool IsMainThread() const { return std::this_thread::get_id() == mainThread; }

    // Guards every member below except the three plain pointers, which are set once at start-up.
    std::recursive_mutex lock;
    std::set<MemoryImage*> memoryImages;
    std::set<MemoryImage*> texturedImages;
    std::set<GLImage*> glImages;
    // Texture names released by other threads; only the main thread may call GL.
    std::vector<uint32_t> pendingTextureDeletes;
    // Images whose upload was asked for off the main thread.
    std::set<MemoryImage*> pendingUploads;

    std::thread::id mainThread;
    GLInterface* glInterface = nullptr;
    const NativeDisplay* display = nullptr;
    ImageReloader* reloader = nullptr;
};

// The application's registry; images made without an explicit one use it. May be null, in which
// case images are simply not registered.
extern ImageRegistry* gImageRegistry;

} // namespace Tavo
