#pragma once

#include "framework/graphics/gl_interface.h"
#include "framework/graphics/gl_texture_data.h"

namespace TestSupport
{

// Puts back the process-wide GL limits and context kind that a GL interface's Init (or a test)
// sets, so that no later test in the process runs with another context's values.
class ScopedGLGlobals
{
public:
    ScopedGLGlobals()
        : mTextureSize(Tavo::GLMaxTextureSize), mTileWidth(Tavo::GLMaxTileWidth), mTileHeight(Tavo::GLMaxTileHeight),
          mDesktop(Tavo::GLDesktopContext)
    {
    }
    ~ScopedGLGlobals()
    {
        Tavo::GLMaxTextureSize = mTextureSize;
        Tavo::GLMaxTileWidth = mTileWidth;
        Tavo::GLMaxTileHeight = mTileHeight;
        Tavo::GLDesktopContext = mDesktop;
        Tavo::GLResetTileSizeTable();
    }
    ScopedGLGlobals(const ScopedGLGlobals&) = delete;
    ScopedGLGlobals& operator=(const ScopedGLGlobals&) = delete;

private:
    int mTextureSize;
    int mTileWidth;
    int mTileHeight;
    bool mDesktop;
};

} // namespace TestSupport
