/*
 * Runs the GL renderer against recorded entry points, so that tests can read the commands and
 * vertices it queues from the process-wide batch. A test draws, calls Commands() and then looks up
 * a command's firstVertex through Vertex().
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/graphics/gl_batch.h"
#include "framework/graphics/gl_image.h"
#include "framework/graphics/gl_interface.h"
#include "framework/graphics/gl_texture_data.h"
#include "framework/graphics/image_registry.h"
#include "tests/support/scoped_state.h"
#include "tests/support/gl_recorder.h"

// Sets the process-wide tile limits for its lifetime.
class TileLimits
{
public:
    explicit TileLimits(int maximum)
    {
        // mRestore is constructed before this body runs, so it is already in place when the limits
        // change.
        Tavo::GLMaxTextureSize = Tavo::GLMaxTileWidth = Tavo::GLMaxTileHeight = maximum;
        Tavo::GLResetTileSizeTable();
    }
    TileLimits(const TileLimits&) = delete;
    TileLimits& operator=(const TileLimits&) = delete;

private:
    TestSupport::ScopedGLGlobals mRestore;
};

// A GL interface over the recording stand-in: exact GL traffic, no display.
class RecordedGL : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gl = std::make_unique<Tavo::GLInterface>(&registry, nullptr, 800, 600);
        ASSERT_TRUE(gl->Init(TestSupport::GLRecorder::Loader));
        // Drops the calls and batch counts left by Init, so that a test sees its own traffic.
        recorder.Clear();
        Tavo::GLTakeBatchStats();
    }

    void TearDown() override { gl.reset(); }

    // An image of the given size filled with one colour.
    std::unique_ptr<Tavo::GLImage> MakeImage(int width, int height, uint32_t argb = 0xFF336699)
    {
        auto image = std::make_unique<Tavo::GLImage>(gl.get());
        std::vector<uint32_t> pixels(size_t(width) * size_t(height), argb);
        image->SetBits(pixels.data(), width, height, true);
        return image;
    }

    std::vector<Tavo::GLDrawCommand> Commands()
    {
        // Closes the open run first, or the latest draw could be absent from the list. The
        // returned copy outlives a later reset.
        Tavo::GLCloseRun();
        return Tavo::GLDrawCommandList;
    }

    const Tavo::GLVertex& Vertex(int index) { return Tavo::GLVertexArray[size_t(index)]; }

    TestSupport::ScopedGLGlobals globals;
    Tavo::ImageRegistry registry;
    TestSupport::GLRecorder recorder;
    std::unique_ptr<Tavo::GLInterface> gl;
};
